// Enums that are not identifier enums: the choice of representation, the
// split of an enum whose trailing variants are untagged, and the two items
// every tagged representation shares (the `VARIANTS` list and the hidden
// variant identifier `__Field`).
#pragma once

#include <utility>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace de {
struct Parameters;
}  // namespace de

namespace de::enum_ {

// Trailing untagged variants are tried after the tagged part fails.
fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                               const internals::attr::Container& container_attrs);

// One representation, by the container's tag type, for all `variants`.
fragment::Fragment deserialize_homogeneous_enum(const Parameters& params,
                                                const std::vector<internals::ast::Variant>& variants,
                                                const internals::attr::Container& container_attrs);

// (the `VARIANTS` item, the variant identifier block). The variant
// identifiers count skipped variants, so they match the declaration order.
std::pair<syntax::TokenStream, fragment::Fragment> prepare_enum_variant_enum(
    const std::vector<internals::ast::Variant>& variants);

// The variants read from the input, each with its position among all
// variants (skipped ones counted), in declaration order.
struct DeserializedVariant {
  const internals::ast::Variant* variant;
  syntax::Ident id;  // `__field<position>`
};
std::vector<DeserializedVariant> deserialized_variants(const std::vector<internals::ast::Variant>& variants);

}  // namespace de::enum_
