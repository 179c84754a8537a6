// The `kavro` attributes of one enum variant: its names and aliases, the case
// rule for its fields, bounds, skipping, the catch-all role, custom
// functions, borrowing for a newtype variant, and untagged handling. The
// renaming pass later applies the container's case rule to its names.
#pragma once

#include <set>
#include <span>

#include "internals/attr/predicates.h"
#include "internals/attr/rename_all_rules.h"
#include "internals/model_fwd.h"
#include "internals/name.h"
#include "syntax/expr.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/path.h"

namespace syntax {
struct Variant;
}  // namespace syntax

namespace internals::attr {

// `borrow` on a newtype variant, applied to its single field by the field
// reader. The key path is kept so that the field's lifetime cell is spanned
// by this key.
struct BorrowAttribute {
  syntax::Path path;
  // Absent for the bare key: the field's borrowable lifetimes are taken.
  syntax::Optional<std::set<syntax::Lifetime>> lifetimes;
};

class Variant {
 public:
  // Never fails: every user error is recorded in `cx`.
  static Variant from_ast(const ctxt::Ctxt& cx, const syntax::Variant& variant);

  // Converts the names no attribute gave, then, for a Deserialize, makes the
  // final deserialize name one of the aliases.
  void rename_by_rules(RenameAllRules rules, DeriveKind derive);

  const name::MultiName& name() const { return name_; }
  const std::set<name::Name>& aliases() const { return name_.deserialize_aliases(); }
  RenameAllRules rename_all_rules() const { return rename_all_rules_; }
  syntax::Optional<std::span<const syntax::WherePredicate>> ser_bound() const { return view_of(ser_bound_); }
  syntax::Optional<std::span<const syntax::WherePredicate>> de_bound() const { return view_of(de_bound_); }
  bool skip_deserializing() const { return skip_deserializing_; }
  bool skip_serializing() const { return skip_serializing_; }
  bool other() const { return other_; }
  const syntax::ExprPath* serialize_with() const { return serialize_with_ ? &*serialize_with_ : nullptr; }
  const syntax::ExprPath* deserialize_with() const { return deserialize_with_ ? &*deserialize_with_ : nullptr; }
  bool untagged() const { return untagged_; }

 private:
  // The field reader alone reads the borrow setting.
  friend class Field;

  explicit Variant(name::MultiName name) : name_(std::move(name)) {}

  name::MultiName name_;
  RenameAllRules rename_all_rules_;
  syntax::Optional<Predicates> ser_bound_;
  syntax::Optional<Predicates> de_bound_;
  bool skip_deserializing_ = false;
  bool skip_serializing_ = false;
  bool other_ = false;
  syntax::Optional<syntax::ExprPath> serialize_with_;
  syntax::Optional<syntax::ExprPath> deserialize_with_;
  syntax::Optional<BorrowAttribute> borrow_;
  bool untagged_ = false;
};

}  // namespace internals::attr
