// The pair of case-conversion rules that `rename_all` and `rename_all_fields`
// give, one per side.
#pragma once

#include "internals/case.h"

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

}  // namespace internals::attr
