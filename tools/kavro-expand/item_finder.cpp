#include "item_finder.h"

namespace kavro_expand {
namespace {

using syntax::Delimiter;
using syntax::TokenStream;
using syntax::TokenTree;
using Trees = std::vector<TokenTree>;

Trees trees_of(syntax::TokenView view) { return Trees(view.begin(), view.end()); }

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

// The derives named by an attribute's bracket contents, if it is
// `derive(...)`: the last identifier before each top-level comma.
bool read_derive_attribute(const syntax::GroupRef& brackets, std::vector<std::string>& derives) {
  const Trees inner = trees_of(brackets.stream);
  if (inner.size() != 2 || !inner[0].is_ident("derive")) return false;
  auto list = inner[1].group();
  if (!list || list->delimiter != Delimiter::Parenthesis) return false;
  std::string last;
  for (TokenTree tree : list->stream) {
    if (tree.is_punct(',')) {
      if (!last.empty()) derives.push_back(last);
      last.clear();
    } else if (auto ident = tree.ident()) {
      last = std::string(ident->text);
    }
  }
  if (!last.empty()) derives.push_back(last);
  return true;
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

void scan(syntax::TokenView view, int depth, std::vector<FoundItem>& out) {
  const Trees tokens = trees_of(view);
  size_t attrs_start = 0;
  bool in_attrs = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    TokenTree tree = tokens[i];
    if (tree.is_punct('#') && i + 1 < tokens.size() && is_bracket_group(tokens[i + 1])) {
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
      if (depth < kMaxModuleDepth) scan(tokens[keyword + 2].group()->stream, depth + 1, out);
      i = keyword + 2;
      continue;
    }
    if (!is_item) continue;

    FoundItem item;
    item.ident = tokens[keyword + 1].ident()->to_string();
    size_t end = item_end(tokens, keyword);
    for (size_t j = item_start; j < end; ++j) {
      if (j < i && tokens[j].is_punct('#') && j + 1 < i &&
          read_derive_attribute(*tokens[j + 1].group(), item.derives)) {
        ++j;  // drop the derive attribute, as the compiler does
        continue;
      }
      item.tokens.push(tokens[j]);
    }
    out.push_back(std::move(item));
    i = end - 1;
  }
}

}  // namespace

std::vector<FoundItem> find_items(const TokenStream& file) {
  std::vector<FoundItem> out;
  scan(file, 0, out);
  return out;
}

}  // namespace kavro_expand
