// Entry points that parse a whole token stream (the compiler's tokens, or
// tokens the engine built) as one syntax node, rejecting leftovers with
// "unexpected token". The end of the input is the call site in messages.
#pragma once

#include <string_view>

#include "syntax/derive_input.h"
#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {

Result<DeriveInput> parse_derive_input(const TokenStream& tokens);
Result<Type> parse_type(const TokenStream& tokens);
// A type that must be a path type: `Node<'a, T, N>`, `<T as Tr>::X`.
Result<TypePath> parse_type_path(const TokenStream& tokens);
// With generic arguments as in type position: `_kavro::Deserialize<'de>`.
Result<Path> parse_path(const TokenStream& tokens);
Result<ExprPath> parse_expr_path(const TokenStream& tokens);
Result<Expr> parse_expr(const TokenStream& tokens);
Result<WherePredicates> parse_where_predicates(const TokenStream& tokens);
// A lifetime from its text, "'a", every token at `span`.
Result<Lifetime> parse_lifetime(std::string_view text, Span span = Span::call_site());

}  // namespace syntax
