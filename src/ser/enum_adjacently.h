// The match-arm bodies of adjacently tagged enums: a struct of two entries,
// the tag and the content, the content written through a hidden wrapper
// that reaches the arm's bindings.
#pragma once

#include <cstdint>
#include <string>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace ser {
struct Parameters;
}  // namespace ser

namespace ser::enum_adjacently {

fragment::Fragment serialize_adjacently_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant,
                                                       const internals::attr::Container& container_attrs,
                                                       uint32_t variant_index, const std::string& tag,
                                                       const std::string& content);

}  // namespace ser::enum_adjacently
