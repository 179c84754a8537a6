// The match-arm bodies of externally tagged enums, the default
// representation: the serializer receives the variant's name and index
// together with its content.
#pragma once

#include <cstdint>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace ser {
struct Parameters;
}  // namespace ser

namespace ser::enum_externally {

fragment::Fragment serialize_externally_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant, uint32_t variant_index,
                                                       const internals::attr::Container& container_attrs);

}  // namespace ser::enum_externally
