// The pair of case-conversion rules that `rename_all` and `rename_all_fields`
// give, one per side, and the renaming of a variant's or field's names by
// such a pair.
#pragma once

#include <string>
#include <string_view>

#include "internals/case.h"
#include "internals/derive_kind.h"
#include "internals/name.h"

namespace internals::attr {

struct RenameAllRules {
  case_::RenameRule serialize = case_::RenameRule::None;
  case_::RenameRule deserialize = case_::RenameRule::None;

  // Side by side, this pair's rule unless it is `None`. (`or` is an operator
  // token in C++.)
  constexpr RenameAllRules or_(RenameAllRules other) const {
    return RenameAllRules{serialize.or_(other.serialize), deserialize.or_(other.deserialize)};
  }
};

// How a rule converts a name: variants and fields convert differently.
using RenameRuleApply = std::string (case_::RenameRule::*)(std::string_view) const;

// Converts each name of `name` that no attribute gave by its side's rule,
// then, for a Deserialize, makes the final deserialize name one of the
// aliases. Only the deserializer reads the alias sets, and a Serialize of a
// wide struct would hold a set node per field for nothing.
inline void apply_rename_rules(name::MultiName& name, RenameAllRules rules, RenameRuleApply apply,
                               DeriveKind derive) {
  if (!name.serialize_renamed()) {
    name.set_serialize_text((rules.serialize.*apply)(name.serialize_name().value()));
  }
  if (!name.deserialize_renamed()) {
    name.set_deserialize_text((rules.deserialize.*apply)(name.deserialize_name().value()));
  }
  if (derive == DeriveKind::Deserialize) name.insert_alias(name.deserialize_name());
}

}  // namespace internals::attr
