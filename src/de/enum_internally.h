// Internally tagged enums: the tag key stands inside the variant's content.
// The runtime reads the tag and buffers the rest; each arm then reads its
// variant from the buffer.
#pragma once

#include <string>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace de {
struct Parameters;
}  // namespace de

namespace de::enum_internally {

fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                               const internals::attr::Container& container_attrs, const std::string& tag);

// One arm body; reads the content deserializer bound as `__deserializer`.
fragment::Fragment deserialize_internally_tagged_variant(const Parameters& params,
                                                         const internals::ast::Variant& variant,
                                                         const internals::attr::Container& container_attrs);

}  // namespace de::enum_internally
