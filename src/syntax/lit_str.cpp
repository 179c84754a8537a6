/*
 * A literal is classified and decoded once, in `from`, and the parse methods then each pass one
 * grammar to `parse_with`, which works on the stored value.
 */
#include "syntax/lit_str.h"

#include "syntax/literal.h"

namespace syntax {

Optional<LitStr> LitStr::from(const Literal& literal) {
  auto shape = classify_literal(literal.text());
  // Byte strings and numbers stop here, before decoding. A string that fails to decode also gives
  // nullopt, so callers cannot tell the two cases apart.
  if (!shape || (shape->kind != LiteralKind::String && shape->kind != LiteralKind::RawString)) return std::nullopt;
  auto decoded = decode_string(literal);
  if (!decoded.ok()) return std::nullopt;
  LitStr lit;
  lit.literal_ = literal;
  lit.value_ = std::move(decoded->value);
  lit.suffix_ = std::move(decoded->suffix);
  return lit;
}

Result<Type> LitStr::parse_type() const {
  return parse_with([](Parser& input) { return syntax::parse_type(input); });
}

Result<Path> LitStr::parse_path() const {
  return parse_with([](Parser& input) { return syntax::parse_path(input, PathStyle::Type); });
}

Result<ExprPath> LitStr::parse_expr_path() const {
  return parse_with([](Parser& input) { return syntax::parse_expr_path(input); });
}

Result<WherePredicates> LitStr::parse_where_predicates() const {
  return parse_with([](Parser& input) { return parse_where_predicates_terminated(input); });
}

}  // namespace syntax
