// The body of `Deserialize` for a unit struct: a visitor that accepts the
// unit value.
#pragma once

#include "fragment.h"
#include "internals/model_fwd.h"

namespace de {
struct Parameters;
}  // namespace de

namespace de::unit {

fragment::Fragment deserialize(const Parameters& params, const internals::attr::Container& container_attrs);

}  // namespace de::unit
