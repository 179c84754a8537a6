// The `kavro` attributes of one field of a struct or enum variant: names and
// aliases, defaults, skipping, custom functions, bounds, borrowing, getters
// and flattening. Beyond the keys, the reader settles what later stages rely
// on: the default of a field skipped when deserializing, the borrowing
// function of a borrowed `Cow` text or byte field, and the lifetimes that
// `&str` and `&[u8]` fields borrow without being asked. One mark is set after
// construction, by the transparent check.
#pragma once

#include <cstddef>
#include <set>
#include <span>

#include "internals/attr/default.h"
#include "internals/attr/predicates.h"
#include "internals/attr/rename_all_rules.h"
#include "internals/model_fwd.h"
#include "internals/name.h"
#include "syntax/box.h"
#include "syntax/expr.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {
struct Field;
}  // namespace syntax

namespace internals::attr {

// What few fields set, which a field keeps out of line: one that sets none of
// it, as most do, holds no box and so no room for any of it.
struct RareFieldValues {
  syntax::Optional<syntax::ExprPath> skip_serializing_if;
  Default default_value = Default::none();
  syntax::Optional<syntax::ExprPath> serialize_with;
  syntax::Optional<syntax::ExprPath> deserialize_with;
  syntax::Optional<Predicates> ser_bound;
  syntax::Optional<Predicates> de_bound;
  std::set<syntax::Lifetime> borrowed_lifetimes;
  syntax::Optional<syntax::ExprPath> getter;
};
KAVRO_DECLARE_BOXED(RareFieldValues);

class Field {
 public:
  // `index` counts every field of the list from 0; `variant` is the
  // enclosing variant's attributes, null for a struct field. Never fails:
  // every user error is recorded in `cx`.
  static Field from_ast(const ctxt::Ctxt& cx, size_t index, const syntax::Field& field, const Variant* variant,
                        const Default& container_default, const syntax::Ident& private_ident);

  // Converts the names no attribute gave, then, for a Deserialize, makes the
  // final deserialize name one of the aliases.
  void rename_by_rules(RenameAllRules rules, DeriveKind derive);
  // Only the transparent check calls this, for at most one field.
  void mark_transparent() { transparent_ = true; }

  const name::MultiName& name() const { return name_; }
  const std::set<name::Name>& aliases() const { return name_.deserialize_aliases(); }
  bool skip_serializing() const { return skip_serializing_; }
  bool skip_deserializing() const { return skip_deserializing_; }
  const syntax::ExprPath* skip_serializing_if() const { return ptr(rare().skip_serializing_if); }
  // `default` is a keyword in C++, hence the underscore.
  const Default& default_() const { return rare().default_value; }
  const syntax::ExprPath* serialize_with() const { return ptr(rare().serialize_with); }
  const syntax::ExprPath* deserialize_with() const { return ptr(rare().deserialize_with); }
  syntax::Optional<std::span<const syntax::WherePredicate>> ser_bound() const { return view_of(rare().ser_bound); }
  syntax::Optional<std::span<const syntax::WherePredicate>> de_bound() const { return view_of(rare().de_bound); }
  const std::set<syntax::Lifetime>& borrowed_lifetimes() const { return rare().borrowed_lifetimes; }
  const syntax::ExprPath* getter() const { return ptr(rare().getter); }
  bool flatten() const { return flatten_; }
  bool transparent() const { return transparent_; }

 private:
  explicit Field(name::MultiName name) : name_(std::move(name)) {}

  template <class T>
  static const T* ptr(const syntax::Optional<T>& value) {
    return value ? &*value : nullptr;
  }

  // The field's values, or the shared empty ones when it set none.
  const RareFieldValues& rare() const { return rare_ ? **rare_ : no_rare_values(); }
  static const RareFieldValues& no_rare_values();

  name::MultiName name_;
  syntax::Optional<syntax::Box<RareFieldValues>> rare_;
  bool skip_serializing_ = false;
  bool skip_deserializing_ = false;
  bool flatten_ = false;
  bool transparent_ = false;
};

}  // namespace internals::attr
