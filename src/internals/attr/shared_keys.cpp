// The key effects shared by the three readers.
#include "internals/attr/shared_keys.h"

#include <variant>

#include "internals/attr/cells.h"
#include "internals/attr/value_readers.h"
#include "internals/case.h"
#include "internals/ctxt.h"
#include "internals/name.h"
#include "syntax/expr.h"
#include "syntax/lit_str.h"
#include "syntax/nested_meta.h"
#include "syntax/path.h"
#include "syntax/to_tokens.h"

namespace internals::attr {

name::Name name_of(const syntax::LitStr& literal) { return name::Name(literal.value(), literal.span()); }

syntax::Status set_rename_rules(const ctxt::Ctxt& cx, symbol::Symbol key, syntax::NestedMeta& meta,
                                Attr<case_::RenameRule>& ser_rule, Attr<case_::RenameRule>& de_rule) {
  // Must come before get_renames, which consumes the value: afterwards the `=` that tells `key =
  // "..."` from the list form is no longer next in the input.
  bool one_literal = meta.input.peek_punct("=");
  auto [ser, de] = KAVRO_TRY(get_renames(cx, key, meta));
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
      de_rule.set(meta.path, *found);
    } else if (!one_literal) {
      // For `rename_all = "foo"` this branch is skipped, as the serialize side has already
      // reported that literal. For `rename_all(serialize = "foo", deserialize = "bar")` both
      // literals are reported.
      cx.error_spanned_by(*de, std::get<case_::ParseError>(rule));
    }
  }
  // An unknown rule still ends in ok, because it is already recorded in `cx`. Returning it as a
  // failure would end the attribute and leave its later keys unread.
  return syntax::ok_status();
}

// With deserialize literals `x` and `y`, the name becomes `x` if nothing set it before, and both
// join the aliases. The serialize literal is never added to the aliases here.
void set_multiple_renames(const syntax::NestedMeta& meta,
                          std::pair<syntax::Optional<syntax::LitStr>, std::vector<syntax::LitStr>> sides,
                          Attr<name::Name>& ser_name, Attr<name::Name>& de_name, VecAttr<name::Name>& aliases) {
  auto& [ser, de] = sides;
  if (ser) ser_name.set(meta.path, name_of(*ser));
  for (const syntax::LitStr& literal : de) {
    de_name.set_if_none(name_of(literal));
    aliases.insert(meta.path, name_of(literal));
  }
}

namespace {

// The predicates of a `bound` side without their separators.
syntax::Optional<Predicates> predicates_of(syntax::Optional<syntax::WherePredicates> list) {
  // Keeps a side that was not given apart from one given with no predicates, which yields an empty
  // vector.
  if (!list) return std::nullopt;
  Predicates out;
  out.reserve(list->size());
  for (auto& pair : list->pairs()) out.push_back(std::move(pair.value));
  return out;
}

syntax::ExprPath with_function(syntax::ExprPath module, std::string_view function) {
  // The span is taken before the new segment is pushed, so it comes from the path the user wrote,
  // and errors about the generated function name point there.
  syntax::Span span = syntax::first_span(syntax::to_token_stream(module));
  module.path.segments.push(syntax::PathSegment::from(syntax::Ident::make(function, span)));
  return module;
}

}  // namespace

syntax::Status set_bounds(const ctxt::Ctxt& cx, syntax::NestedMeta& meta, Attr<Predicates>& ser_bound,
                          Attr<Predicates>& de_bound) {
  auto [ser, de] = KAVRO_TRY(get_where_predicates(cx, meta));
  ser_bound.set_opt(meta.path, predicates_of(std::move(ser)));
  de_bound.set_opt(meta.path, predicates_of(std::move(de)));
  return syntax::ok_status();
}

// Must list the same keys as the branches of set_with. A key accepted here but not handled there
// would return ok with its value unread and no cell set.
bool is_with_key(const syntax::Path& key) {
  return key == symbol::WITH || key == symbol::SERIALIZE_WITH || key == symbol::DESERIALIZE_WITH;
}

syntax::Status set_with(const ctxt::Ctxt& cx, syntax::NestedMeta& meta, Attr<syntax::ExprPath>& serialize_with,
                        Attr<syntax::ExprPath>& deserialize_with) {
  const syntax::Path& key = meta.path;
  if (key == symbol::WITH) {
    // An empty result sets neither cell, yet the method still returns ok, so the attribute's
    // remaining keys are read.
    if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::WITH, meta))) {
      // The first call copies the path and the second moves it. Moving in the first call would
      // leave the second with a moved-from path to extend.
      serialize_with.set(key, with_function(*path, "serialize"));
      deserialize_with.set(key, with_function(std::move(*path), "deserialize"));
    }
  } else if (key == symbol::SERIALIZE_WITH) {
    if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::SERIALIZE_WITH, meta))) {
      serialize_with.set(key, std::move(*path));
    }
  } else if (key == symbol::DESERIALIZE_WITH) {
    if (auto path = KAVRO_TRY(parse_lit_into_expr_path(cx, symbol::DESERIALIZE_WITH, meta))) {
      deserialize_with.set(key, std::move(*path));
    }
  }
  return syntax::ok_status();
}

}  // namespace internals::attr
