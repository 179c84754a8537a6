// A string literal whose contents are syntax: `bound = "T: Clone"`,
// `from = "Vec<u8>"`, `borrow = "'a + 'b"`. The value is lexed with every
// token at the literal's span and must parse whole; a literal with a suffix
// is refused with "unexpected suffix `{}` on string literal".
#pragma once

#include <string>
#include <utility>

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lexer.h"
#include "syntax/optional.h"
#include "syntax/parser.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {

class LitStr {
 public:
  // A plain or raw string literal; nullopt for any other literal.
  static Optional<LitStr> from(const Literal& literal);

  const Literal& token() const { return literal_; }
  Span span() const { return literal_.span; }
  // The value with every escape applied.
  const std::string& value() const { return value_; }
  // Empty when there is none.
  const std::string& suffix() const { return suffix_; }

  // Lexes the value and parses it whole with `parse` (any parser of this
  // layer, or a grammar of the caller's own).
  template <class Parse>
  auto parse_with(Parse&& parse) const -> decltype(parse(std::declval<Parser&>())) {
    if (!suffix_.empty()) return Error(span(), "unexpected suffix `" + suffix_ + "` on string literal");
    auto tokens = lex(value_, span());
    if (!tokens.ok()) return Error(span(), tokens.error().message());
    return parse_all(*tokens, span(), std::forward<Parse>(parse));
  }

  Result<Type> parse_type() const;
  // Generic arguments written as in type position: `a::B<T>`.
  Result<Path> parse_path() const;
  // As in expression position: `a::B::<T>::f`, `<T as Tr>::f`.
  Result<ExprPath> parse_expr_path() const;
  // Comma-separated, trailing comma and the empty text allowed.
  Result<WherePredicates> parse_where_predicates() const;

  void write_tokens(TokenStream& out) const { out.push(literal_); }

 private:
  Literal literal_;
  std::string value_;
  std::string suffix_;
};

}  // namespace syntax
