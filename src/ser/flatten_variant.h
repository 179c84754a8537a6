// Struct variants with a flattened field: the flattened value adds entries of
// its own, so the variant is written as a map without a length, and when
// externally tagged the map goes through a hidden `__EnumFlatten` value
// passed as newtype content.
#pragma once

#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace ser {

struct Parameters;
struct StructVariantContext;

fragment::Fragment serialize_struct_variant_with_flatten(const StructVariantContext& context,
                                                         const Parameters& params,
                                                         const std::vector<internals::ast::Field>& fields,
                                                         const internals::name::Name& name);

}  // namespace ser
