// Where-predicates as the attribute model keeps them, for the `bound` key of
// containers, variants and fields.
#pragma once

#include <span>
#include <vector>

#include "syntax/generics.h"
#include "syntax/optional.h"

namespace internals::attr {

// A list of where-predicates as the model keeps it: the values without the
// separators, so that generators can take a slice.
using Predicates = std::vector<syntax::WherePredicate>;

// The accessors' view of an optional predicate list.
inline syntax::Optional<std::span<const syntax::WherePredicate>> view_of(
    const syntax::Optional<Predicates>& predicates) {
  if (!predicates) return std::nullopt;
  return std::span<const syntax::WherePredicate>(*predicates);
}

}  // namespace internals::attr
