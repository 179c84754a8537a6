// A lifetime as written: the apostrophe's span and the name. Lifetimes are
// compared and ordered by their text (`'a` < `'b`), which fixes the order of
// the ordered lifetime sets built from them.
#pragma once

#include <string>
#include <string_view>

#include "syntax/parser.h"
#include "syntax/token.h"

namespace syntax {

struct Lifetime {
  Span apostrophe;
  Ident ident;

  // From text such as "'de" (the apostrophe included), every token at `span`.
  static Lifetime make(std::string_view text, Span span = Span::call_site());

  // "'a"
  std::string to_string() const { return "'" + ident.to_string(); }
  Span span() const { return apostrophe; }
  void write_tokens(TokenStream& out) const;

  friend bool operator==(const Lifetime& a, const Lifetime& b) { return a.ident == b.ident; }
  friend bool operator<(const Lifetime& a, const Lifetime& b) { return a.to_string() < b.to_string(); }
};

Result<Lifetime> parse_lifetime(Parser& input);

}  // namespace syntax
