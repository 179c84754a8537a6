// The `kavro` attributes of one field of a struct or enum variant: names and
// aliases, defaults, skipping, custom functions, bounds, borrowing, getters
// and flattening. Beyond the keys, the reader settles what later stages rely
// on: the default of a field skipped when deserializing, the borrowing
// function of a borrowed `Cow` text or byte field, and the lifetimes that
// `&str` and `&[u8]` fields borrow without being asked. One mark is set after
// construction, by the transparent check.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>

#include "internals/attr/default.h"
#include "internals/attr/predicates.h"
#include "internals/attr/rename_all_rules.h"
#include "internals/model_fwd.h"
#include "internals/name.h"
#include "syntax/expr.h"
#include "syntax/lifetime.h"
#include "syntax/token.h"

namespace syntax {
struct Field;
}  // namespace syntax

namespace internals::attr {

class Field {
 public:
  // `index` counts every field of the list from 0; `variant` is the
  // enclosing variant's attributes, null for a struct field. Never fails:
  // every user error is recorded in `cx`.
  static Field from_ast(const ctxt::Ctxt& cx, size_t index, const syntax::Field& field, const Variant* variant,
                        const Default& container_default, const syntax::Ident& private_ident);

  // Converts the names no attribute gave, then makes the final deserialize
  // name one of the aliases.
  void rename_by_rules(RenameAllRules rules);
  // Only the transparent check calls this, for at most one field.
  void mark_transparent() { transparent_ = true; }

  const name::MultiName& name() const { return name_; }
  const std::set<name::Name>& aliases() const { return name_.deserialize_aliases(); }
  bool skip_serializing() const { return skip_serializing_; }
  bool skip_deserializing() const { return skip_deserializing_; }
  const syntax::ExprPath* skip_serializing_if() const { return ptr(skip_serializing_if_); }
  // `default` is a keyword in C++, hence the underscore.
  const Default& default_() const { return default_value_; }
  const syntax::ExprPath* serialize_with() const { return ptr(serialize_with_); }
  const syntax::ExprPath* deserialize_with() const { return ptr(deserialize_with_); }
  std::optional<std::span<const syntax::WherePredicate>> ser_bound() const { return view_of(ser_bound_); }
  std::optional<std::span<const syntax::WherePredicate>> de_bound() const { return view_of(de_bound_); }
  const std::set<syntax::Lifetime>& borrowed_lifetimes() const { return borrowed_lifetimes_; }
  const syntax::ExprPath* getter() const { return ptr(getter_); }
  bool flatten() const { return flatten_; }
  bool transparent() const { return transparent_; }

 private:
  explicit Field(name::MultiName name) : name_(std::move(name)) {}

  template <class T>
  static const T* ptr(const std::optional<T>& value) {
    return value ? &*value : nullptr;
  }

  name::MultiName name_;
  bool skip_serializing_ = false;
  bool skip_deserializing_ = false;
  std::optional<syntax::ExprPath> skip_serializing_if_;
  Default default_value_ = Default::none();
  std::optional<syntax::ExprPath> serialize_with_;
  std::optional<syntax::ExprPath> deserialize_with_;
  std::optional<Predicates> ser_bound_;
  std::optional<Predicates> de_bound_;
  std::set<syntax::Lifetime> borrowed_lifetimes_;
  std::optional<syntax::ExprPath> getter_;
  bool flatten_ = false;
  bool transparent_ = false;
};

}  // namespace internals::attr
