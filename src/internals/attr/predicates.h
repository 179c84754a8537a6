// Where-predicates as the attribute model keeps them, for the `bound` key of
// containers, variants and fields.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "syntax/generics.h"

namespace internals::attr {

// A list of where-predicates as the model keeps it: the values without the
// separators, so that generators can take a slice.
using Predicates = std::vector<syntax::WherePredicate>;

// The accessors' view of an optional predicate list.
inline std::optional<std::span<const syntax::WherePredicate>> view_of(const std::optional<Predicates>& predicates) {
  if (!predicates) return std::nullopt;
  return std::span<const syntax::WherePredicate>(*predicates);
}

}  // namespace internals::attr
