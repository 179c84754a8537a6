// The attribute walk and the key effects shared by the three readers.
#include "internals/attr/reading.h"

#include <variant>

#include "syntax/to_tokens.h"

namespace internals::attr {

void for_each_kavro_key(const ctxt::Ctxt& cx, const std::vector<syntax::Attribute>& attrs,
                        const syntax::NestedMetaHandler& handler) {
  for (const syntax::Attribute& attr : attrs) {
    if (!(attr.path() == symbol::KAVRO)) continue;
    if (const syntax::MetaList* list = attr.meta.as_list(); list && list->tokens.empty()) continue;
    syntax::Status status = syntax::parse_nested_meta(attr, handler);
    if (!status.ok()) cx.syntax_error(std::move(status).error());
  }
}

std::string key_text(const syntax::Path& path) {
  std::string text = syntax::to_string(syntax::to_token_stream(path));
  std::erase(text, ' ');
  return text;
}

name::Name name_of(const syntax::LitStr& literal) { return name::Name(literal.value(), literal.span()); }

// `one_literal` must be true only when both sides come from the same literal, because it silences
// the deserialize side's error. The sides are handled independently: an absent one leaves its cell
// alone, and a bad rule on one does not stop the other from being set.
void set_rename_rules(const ctxt::Ctxt& cx, const syntax::NestedMeta& meta, bool one_literal,
                      const std::pair<std::optional<syntax::LitStr>, std::optional<syntax::LitStr>>& sides,
                      Attr<case_::RenameRule>& ser_rule, Attr<case_::RenameRule>& de_rule) {
  const auto& [ser, de] = sides;
  if (ser) {
    auto rule = case_::RenameRule::from_str(ser->value());
    if (auto* found = std::get_if<case_::RenameRule>(&rule)) {
      ser_rule.set(meta.path, *found);
    } else {
      cx.error_spanned_by(*ser, std::get<case_::ParseError>(rule));
    }
  }
  if (de) {
    auto rule = case_::RenameRule::from_str(de->value());
    if (auto* found = std::get_if<case_::RenameRule>(&rule)) {
      // With `"foo"` as the one literal, the serialize branch has already recorded the unknown
      // rule. With separate literals, each bad one gets its own error.
      de_rule.set(meta.path, *found);
    } else if (!one_literal) {
      cx.error_spanned_by(*de, std::get<case_::ParseError>(rule));
    }
  }
}

// For deserialize literals `a` then `b`, `de_name` is offered both and keeps `a`, while `aliases`
// receives both. With no deserialize literal, neither cell is touched.
void set_multiple_renames(const syntax::NestedMeta& meta,
                          std::pair<std::optional<syntax::LitStr>, std::vector<syntax::LitStr>> sides,
                          Attr<name::Name>& ser_name, Attr<name::Name>& de_name, VecAttr<name::Name>& aliases) {
  auto& [ser, de] = sides;
  if (ser) ser_name.set(meta.path, name_of(*ser));
  for (const syntax::LitStr& literal : de) {
    de_name.set_if_none(name_of(literal));
    aliases.insert(meta.path, name_of(literal));
  }
}

// An absent list stays nullopt, while a list that is present but empty becomes an empty vector, so
// the two remain distinguishable.
std::optional<Predicates> predicates_of(std::optional<syntax::WherePredicates> list) {
  if (!list) return std::nullopt;
  Predicates out;
  out.reserve(list->size());
  for (auto& pair : list->pairs()) out.push_back(std::move(pair.value));
  return out;
}

// `module` is taken by value and extended in place, so `a::b` with `serialize` becomes
// `a::b::serialize` and the caller's path changes only if it was moved in.
syntax::ExprPath with_function(syntax::ExprPath module, std::string_view function) {
  syntax::Span span = syntax::first_span(syntax::to_token_stream(module));
  module.path.segments.push(syntax::PathSegment::from(syntax::Ident::make(function, span)));
  return module;
}

}  // namespace internals::attr
