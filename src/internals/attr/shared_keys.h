// The keys that read alike on several of the container, variant and field
// readers (names, case rules, multiple renames, `bound`, `with`): each
// reads its value and sets the cells it was given.
#pragma once

#include <utility>
#include <vector>

#include "internals/attr/predicates.h"
#include "internals/model_fwd.h"
#include "internals/symbol.h"
#include "syntax/optional.h"
#include "syntax/result.h"

namespace syntax {
struct ExprPath;
class LitStr;
class NestedMeta;
}  // namespace syntax

namespace internals::case_ {
class RenameRule;
}  // namespace internals::case_

namespace internals::attr {

template <class T>
class Attr;
template <class T>
class VecAttr;

// The name a string literal gives: its decoded text at its span.
name::Name name_of(const syntax::LitStr& literal);

// Reads the two-sided value of `rename_all` (or `rename_all_fields`, as
// `key` says), looks up the rule of each side and sets it into that side's
// cell with the key path as object. An unknown rule is recorded at its
// literal; in the one-literal form `key = "..."` the deserialize side is the
// same literal and is not reported a second time.
syntax::Status set_rename_rules(const ctxt::Ctxt& cx, symbol::Symbol key, syntax::NestedMeta& meta,
                                Attr<case_::RenameRule>& ser_rule, Attr<case_::RenameRule>& de_rule);

// The `rename` of a variant or field: the serialize side sets the serialize
// name; every deserialize literal, in written order, offers itself as the
// deserialize name (the first one wins, silently) and joins the aliases.
void set_multiple_renames(const syntax::NestedMeta& meta,
                          std::pair<syntax::Optional<syntax::LitStr>, std::vector<syntax::LitStr>> sides,
                          Attr<name::Name>& ser_name, Attr<name::Name>& de_name, VecAttr<name::Name>& aliases);

// `bound = "..."` or `bound(serialize = "...", deserialize = "...")` of a
// container, variant or field: each side given sets that side's
// predicates, with the key path as object.
syntax::Status set_bounds(const ctxt::Ctxt& cx, syntax::NestedMeta& meta, Attr<Predicates>& ser_bound,
                          Attr<Predicates>& de_bound);

// Whether `key` is one of the keys set_with reads.
bool is_with_key(const syntax::Path& key);

// `serialize_with = "f"` or `deserialize_with = "f"` of a variant or field
// sets that side's function; `with = "m"` names a module and sets both, to
// `m::serialize` and `m::deserialize` (the new segment at the span of the
// parsed path).
syntax::Status set_with(const ctxt::Ctxt& cx, syntax::NestedMeta& meta, Attr<syntax::ExprPath>& serialize_with,
                        Attr<syntax::ExprPath>& deserialize_with);

}  // namespace internals::attr
