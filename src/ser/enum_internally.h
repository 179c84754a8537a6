// The match-arm bodies of internally tagged enums: the tag is the first
// entry of the variant's own struct, or is added by the runtime's tagging
// serializer for newtype content.
#pragma once

#include <string>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace ser {
struct Parameters;
}  // namespace ser

namespace ser::enum_internally {

fragment::Fragment serialize_internally_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant,
                                                       const internals::attr::Container& container_attrs,
                                                       const std::string& tag);

}  // namespace ser::enum_internally
