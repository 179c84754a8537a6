#include "item_finder.h"

#include <algorithm>

#include "syntax/optional.h"

namespace kavro_expand {
namespace {

using syntax::Delimiter;
using syntax::GroupRef;
using syntax::TokenStream;
using syntax::TokenTree;
using syntax::TokenView;
// One level of a stream, indexable.
using Trees = std::vector<TokenTree>;

Trees trees_of(TokenView view) { return Trees(view.begin(), view.end()); }

// Inline modules nest; files that nest them deeper than this are not ours to
// expand, and the bound keeps the walk off the stack's edge.
constexpr int kMaxModuleDepth = 128;

bool is_bracket_group(TokenTree tree) {
  auto g = tree.group();
  return g && g->delimiter == Delimiter::Bracket;
}

bool is_brace_group(TokenTree tree) {
  auto g = tree.group();
  return g && g->delimiter == Delimiter::Brace;
}

bool is_attribute_at(const Trees& tokens, size_t i) {
  return tokens[i].is_punct('#') && i + 1 < tokens.size() && is_bracket_group(tokens[i + 1]);
}

// The paths an attribute's bracket contents name, if it is `derive(...)`:
// the tokens between its top-level commas, empty ones left out.
syntax::Optional<std::vector<TokenStream>> derive_paths(const GroupRef& brackets) {
  const Trees inner = trees_of(brackets.stream);
  if (inner.size() != 2 || !inner[0].is_ident("derive")) return std::nullopt;
  auto list = inner[1].group();
  if (!list || list->delimiter != Delimiter::Parenthesis) return std::nullopt;
  std::vector<TokenStream> paths(1);
  for (TokenTree tree : list->stream) {
    if (tree.is_punct(',')) {
      if (!paths.back().empty()) paths.emplace_back();
    } else {
      paths.back().push(tree);
    }
  }
  if (paths.back().empty()) paths.pop_back();
  return paths;
}

// The name a derive goes by: the last identifier of its path.
std::string derive_name(const TokenStream& path) {
  std::string last;
  for (TokenTree tree : path) {
    if (auto ident = tree.ident()) last = std::string(ident->text);
  }
  return last;
}

// Index one past the end of the item whose keyword is at `keyword`: the brace
// body, or the `;` of a unit or tuple struct. Angle brackets are counted so
// that a brace group in a const generic default is not taken for the body.
size_t item_end(const Trees& tokens, size_t keyword) {
  int angle_depth = 0;
  for (size_t i = keyword + 1; i < tokens.size(); ++i) {
    TokenTree tree = tokens[i];
    if (auto p = tree.punct()) {
      bool arrow = p->ch == '>' && i > 0 && tokens[i - 1].is_punct('-') && tokens[i - 1].punct()->is_joint();
      if (p->ch == '<') ++angle_depth;
      if (p->ch == '>' && !arrow && angle_depth > 0) --angle_depth;
      if (p->ch == ';' && angle_depth == 0) return i + 1;
    } else if (is_brace_group(tree) && angle_depth == 0) {
      return i + 1;
    }
  }
  return tokens.size();
}

// What one level of a stream holds that the walk cares about: an item
// spanning [start, end), or, without `item`, an inline module's body at
// `start`.
struct Found {
  size_t start;
  size_t end;
  syntax::Optional<FoundItem> item;
};

std::vector<Found> scan_level(const Trees& tokens) {
  std::vector<Found> out;
  size_t attrs_start = 0;
  bool in_attrs = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    TokenTree tree = tokens[i];
    if (is_attribute_at(tokens, i)) {
      if (!in_attrs) attrs_start = i;
      in_attrs = true;
      ++i;
      continue;
    }
    size_t keyword = i;
    if (tree.is_ident("pub")) {
      keyword = i + 1;
      if (keyword < tokens.size() && tokens[keyword].group() &&
          tokens[keyword].group()->delimiter == Delimiter::Parenthesis) {
        ++keyword;
      }
    }
    size_t item_start = in_attrs ? attrs_start : i;
    in_attrs = false;
    if (keyword + 1 >= tokens.size()) continue;
    TokenTree kw = tokens[keyword];
    bool is_item = (kw.is_ident("struct") || kw.is_ident("enum") || kw.is_ident("union")) &&
                   tokens[keyword + 1].is_ident();
    if (kw.is_ident("mod") && tokens[keyword + 1].is_ident() && keyword + 2 < tokens.size() &&
        is_brace_group(tokens[keyword + 2])) {
      out.push_back({keyword + 2, keyword + 3, std::nullopt});
      i = keyword + 2;
      continue;
    }
    if (!is_item) continue;

    FoundItem item;
    item.ident = tokens[keyword + 1].ident()->to_string();
    size_t end = item_end(tokens, keyword);
    for (size_t j = item_start; j < end; ++j) {
      syntax::Optional<std::vector<TokenStream>> paths;
      if (j < i && is_attribute_at(tokens, j) && (paths = derive_paths(*tokens[j + 1].group()))) {
        for (const auto& path : *paths) {
          if (auto name = derive_name(path); !name.empty()) item.derives.push_back(name);
        }
        ++j;  // drop the derive attribute, as the compiler does
        continue;
      }
      item.tokens.push(tokens[j]);
    }
    out.push_back({item_start, end, std::move(item)});
    i = end - 1;
  }
  return out;
}

void collect(TokenView view, int depth, std::vector<FoundItem>& out) {
  const Trees tokens = trees_of(view);
  for (auto& found : scan_level(tokens)) {
    if (found.item) {
      out.push_back(std::move(*found.item));
    } else if (depth < kMaxModuleDepth) {
      collect(tokens[found.start].group()->stream, depth + 1, out);
    }
  }
}

// A group like `group`, delimiters and spans, holding `stream` instead.
syntax::Group with_stream(const GroupRef& group, TokenStream stream) {
  return syntax::Group{group.delimiter, std::move(stream), group.span, group.open_span, group.close_span};
}

TokenStream slice(const Trees& tokens, size_t start, size_t end) {
  TokenStream out;
  for (size_t i = start; i < end; ++i) out.push(tokens[i]);
  return out;
}

TokenStream replace_within(TokenView view, int depth, const ItemReplacer& replace) {
  const Trees tokens = trees_of(view);
  TokenStream out;
  size_t copied = 0;
  for (const auto& found : scan_level(tokens)) {
    out.extend(slice(tokens, copied, found.start));
    if (found.item) {
      out.extend(replace(*found.item, slice(tokens, found.start, found.end)));
    } else if (depth < kMaxModuleDepth) {
      GroupRef body = *tokens[found.start].group();
      out.push(with_stream(body, replace_within(body.stream, depth + 1, replace)));
    } else {
      out.push(tokens[found.start]);
    }
    copied = found.end;
  }
  out.extend(slice(tokens, copied, tokens.size()));
  return out;
}

// The derive attribute in `brackets` without its paths named in `derives`;
// nothing when none remain.
syntax::Optional<syntax::Group> derive_without(const GroupRef& brackets, const std::vector<TokenStream>& paths,
                                               const std::vector<std::string>& derives) {
  TokenStream kept;
  for (const auto& path : paths) {
    if (std::find(derives.begin(), derives.end(), derive_name(path)) != derives.end()) continue;
    if (!kept.empty()) kept.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
    kept.extend(path);
  }
  if (kept.empty()) return std::nullopt;
  TokenStream attribute;
  attribute.push(brackets.stream[0]);
  attribute.push(with_stream(*brackets.stream[1].group(), std::move(kept)));
  return with_stream(brackets, std::move(attribute));
}

// Groups nest no deeper than the lexer allows, which bounds the recursion.
TokenStream strip_attributes(TokenView view, const std::vector<std::string>& derives, std::string_view helper,
                             bool item_level) {
  const Trees tokens = trees_of(view);
  TokenStream out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (is_attribute_at(tokens, i)) {
      GroupRef brackets = *tokens[i + 1].group();
      syntax::Optional<std::vector<TokenStream>> paths;
      if (!brackets.stream.empty() && brackets.stream[0].is_ident(helper)) {
        ++i;
      } else if (item_level && (paths = derive_paths(brackets))) {
        if (auto kept = derive_without(brackets, *paths, derives)) {
          out.push(tokens[i]);
          out.push(*kept);
        }
        ++i;
      } else {
        out.push(tokens[i]);
        out.push(tokens[++i]);
      }
    } else if (auto g = tokens[i].group()) {
      out.push(with_stream(*g, strip_attributes(g->stream, derives, helper, false)));
    } else {
      out.push(tokens[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<FoundItem> find_items(const TokenStream& file) {
  std::vector<FoundItem> out;
  collect(file, 0, out);
  return out;
}

TokenStream replace_items(const TokenStream& file, const ItemReplacer& replace) {
  return replace_within(file, 0, replace);
}

TokenStream without_derives(const TokenStream& as_written, const std::vector<std::string>& derives,
                            std::string_view helper) {
  return strip_attributes(as_written, derives, helper, true);
}

}  // namespace kavro_expand
