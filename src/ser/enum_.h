// The `serialize` body of an enum: one `match` arm per variant, its pattern
// binding the fields by reference and its body chosen by the enum's
// representation.
#pragma once

#include <cstdint>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace ser {

struct Parameters;

fragment::Fragment serialize_enum(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                                  const internals::attr::Container& container_attrs);

// One complete match arm.
syntax::TokenStream serialize_variant(const Parameters& params, const internals::ast::Variant& variant,
                                      uint32_t variant_index, const internals::attr::Container& container_attrs);

}  // namespace ser
