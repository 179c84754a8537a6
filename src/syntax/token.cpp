#include "syntax/token.h"

#include <iterator>

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(Group, Ident, Punct, Literal);

Ident Ident::make(std::string_view text, Span span) {
  if (text.size() > 2 && text[0] == 'r' && text[1] == '#') return make_raw(text.substr(2), span);
  return Ident{std::string(text), false, span};
}

Ident Ident::make_raw(std::string_view text, Span span) { return Ident{std::string(text), true, span}; }

bool Ident::operator==(std::string_view written) const {
  if (!raw) return text == written;
  return written.size() == text.size() + 2 && written.substr(0, 2) == "r#" && written.substr(2) == text;
}

Literal Literal::from_source(std::string text, Span span) {
  Literal lit;
  lit.text = std::move(text);
  lit.span = span;
  return lit;
}

Group Group::make(Delimiter delimiter, TokenStream stream, Span span) {
  return Group{delimiter, std::move(stream), span, span, span};
}

void TokenStream::push(TokenTree tree) { trees_.push_back(std::move(tree)); }

void TokenStream::extend(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::extend(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
    return;
  }
  // A range insert grows the vector geometrically, so that appending piece
  // by piece stays linear (an exact reserve here would not).
  trees_.insert(trees_.end(), std::make_move_iterator(other.trees_.begin()),
                std::make_move_iterator(other.trees_.end()));
}

Span TokenTree::span() const {
  return visit([](const auto& t) { return t.span; });
}

void TokenTree::set_span(Span s) {
  if (auto g = group()) {
    g->set_span(s);
    return;
  }
  visit([s](auto& t) { t.span = s; });
}

namespace {

void append(std::string& out, const TokenStream& tokens);

// Appends one tree; `glue` says the previous token was joint punctuation, so
// no space goes in front of this one.
void append_tree(std::string& out, const TokenTree& tree) {
  if (auto g = tree.group()) {
    static constexpr const char* open[] = {"(", "{", "[", ""};
    static constexpr const char* close[] = {")", "}", "]", ""};
    auto d = static_cast<size_t>(g->delimiter);
    out += open[d];
    append(out, g->stream);
    out += close[d];
  } else if (auto i = tree.ident()) {
    out += i->to_string();
  } else if (auto p = tree.punct()) {
    out += p->ch;
  } else if (auto l = tree.literal()) {
    out += l->text;
  }
}

void append(std::string& out, const TokenStream& tokens) {
  bool glue = true;  // no space before the first token
  for (const auto& tree : tokens) {
    if (!glue) out += ' ';
    append_tree(out, tree);
    auto p = tree.punct();
    glue = p && p->is_joint();
  }
}

}  // namespace

std::string to_string(const TokenStream& tokens) {
  std::string out;
  append(out, tokens);
  return out;
}

std::string to_string(const TokenTree& tree) {
  std::string out;
  append_tree(out, tree);
  return out;
}

Span first_span(const TokenStream& tokens) {
  return tokens.empty() ? Span::call_site() : tokens[0].span();
}

Span last_span(const TokenStream& tokens) {
  return tokens.empty() ? Span::call_site() : tokens.back().span();
}

}  // namespace syntax
