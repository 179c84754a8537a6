/*
 * Turns a whole token stream into one syntax node by handing `parse_all` a small callback that
 * calls the overload taking a `Parser&`. `parse_all` owns the buffer and the recursion budget for
 * the length of the call and rejects leftover tokens. Text for a lifetime is lexed first and then
 * takes the same path.
 */
#include "syntax/parse.h"

#include "syntax/lexer.h"

namespace syntax {

Result<DeriveInput> parse_derive_input(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_derive_input(input); });
}

Result<Type> parse_type(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_type(input); });
}

Result<TypePath> parse_type_path(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) -> Result<TypePath> {
    // Taken before the type is parsed, because the cursor then moves past it: `&T` is reported at
    // its `&`.
    Span start = input.span();
    Type ty = KAVRO_TRY(parse_type(input));
    if (auto* path = ty.as<TypePath>()) return std::move(*path);
    return Error(start, "expected a type path");
  });
}

Result<Path> parse_path(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_path(input, PathStyle::Type); });
}

Result<ExprPath> parse_expr_path(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_expr_path(input); });
}

Result<Expr> parse_expr(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_expr(input); });
}

Result<WherePredicates> parse_where_predicates(const TokenStream& tokens) {
  return parse_all(tokens, Span::call_site(), [](Parser& input) { return parse_where_predicates_terminated(input); });
}

Result<Lifetime> parse_lifetime(std::string_view text, Span span) {
  // A lexing error returns from here, before any parsing.
  TokenStream tokens = KAVRO_TRY(lex(text, span));
  return parse_all(tokens, span, [](Parser& input) { return parse_lifetime(input); });
}

}  // namespace syntax
