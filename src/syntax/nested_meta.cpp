/*
 * Walks a comma-separated attribute list: the loop reads a key, then a handler consumes what
 * follows it from the same parser. Attributes without an argument list are refused before the loop
 * starts, and a parenthesized value re-enters it on the group's contents. A handler must stop
 * right after its item, because the loop then accepts only a comma or the end.
 */
#include "syntax/nested_meta.h"

namespace syntax {

namespace {

// A key: a path whose segments may be keywords. What stands where a key
// should be decides the message.
Result<Path> parse_key(Parser& input) {
  if (input.is_empty()) return input.error("expected nested attribute");
  // Looks past a minus sign, so `-1` is reported as a literal.
  bool literal = input.peek_literal() || (input.peek_punct("-") && at_literal(input.ahead(1)));
  if (!input.peek_punct("::") && !input.peek_ident_any()) {
    if (literal) return input.error("unexpected literal in nested attribute, expected ident");
    return input.error("unexpected token in nested attribute, expected ident");
  }
  return parse_path_any_ident(input);
}

}  // namespace

Result<Parser*> NestedMeta::value() {
  KAVRO_TRY(input.parse_punct<"=">());
  return &input;
}

Status NestedMeta::parse_nested_meta(const NestedMetaHandler& handler) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  // Qualified because the member of the same name hides the free function.
  return syntax::parse_nested_meta(group.content, handler);
}

Error NestedMeta::error(std::string message) const {
  // The end depends on when this is called: after reading `late = "x"` it covers the value too.
  return Error(path.segments[0].ident.span, input.prev_span(), std::move(message));
}

Status parse_nested_meta(Parser& input, const NestedMetaHandler& handler) {
  while (true) {
    Path key = KAVRO_TRY(parse_key(input));
    NestedMeta item(std::move(key), input);
    KAVRO_TRY(handler(item));
    if (input.is_empty()) return ok_status();
    KAVRO_TRY(input.parse_punct<",">());
    // Ends on a trailing comma; in `flag,,` the second comma reaches parse_key and fails there.
    if (input.is_empty()) return ok_status();
  }
}

Status parse_attribute_args(const Attribute& attr, FunctionRef<Status(Parser&)> parse) {
  if (const Path* path = attr.meta.as_path()) {
    return Error::spanned_by(*path, "expected attribute arguments in parentheses: " + attribute_style_text(attr) +
                                        "[" + path_text(*path) + "(...)]");
  }
  if (const MetaNameValue* nv = attr.meta.as_name_value()) {
    return Error(nv->eq.span(), "expected parentheses: " + attribute_style_text(attr) + "[" + path_text(nv->path) +
                                    "(...)]");
  }
  // Non-null because the other two forms have returned above.
  const MetaList& list = *attr.meta.as_list();
  return parse_all(list.tokens, list.delimiter.spans.close, [&](Parser& input) { return parse(input); });
}

Status parse_nested_meta(const Attribute& attr, const NestedMetaHandler& handler) {
  return parse_attribute_args(attr, [&](Parser& input) { return parse_nested_meta(input, handler); });
}

}  // namespace syntax
