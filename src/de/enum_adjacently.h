// Adjacently tagged enums: a struct-like map (or a two-element sequence)
// holding the tag key, whose value names the variant, and the content key,
// whose value is the variant's content, in either order.
#pragma once

#include <string>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"

namespace de {
struct Parameters;
}  // namespace de

namespace de::enum_adjacently {

fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                               const internals::attr::Container& container_attrs, const std::string& tag,
                               const std::string& content);

}  // namespace de::enum_adjacently
