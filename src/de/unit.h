// The body of `Deserialize` for a unit struct: a visitor that accepts the
// unit value.
#pragma once

#include "de/parameters.h"
#include "fragment.h"
#include "internals/attr/container.h"

namespace de::unit {

fragment::Fragment deserialize(const Parameters& params, const internals::attr::Container& container_attrs);

}  // namespace de::unit
