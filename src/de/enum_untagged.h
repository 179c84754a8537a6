// Untagged enums, and the trailing untagged variants of an enum that mixes
// them with tagged ones: the input is buffered once and each variant is
// tried on the buffer in declaration order. The per-variant bodies are also
// the content bodies of adjacently tagged variants, and the newtype,
// deserialize-with and unit pieces serve internally tagged variants.
#pragma once

#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {
struct ExprPath;
}  // namespace syntax

namespace de {
struct Parameters;
}  // namespace de

namespace de::enum_untagged {

// `first_attempt` runs on the buffered input before the variants' attempts.
fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                               const internals::attr::Container& container_attrs,
                               const syntax::Optional<syntax::TokenStream>& first_attempt);

// Reads the variant from `__deserializer` of the place it is put.
fragment::Fragment deserialize_variant(const Parameters& params, const internals::ast::Variant& variant,
                                       const internals::attr::Container& container_attrs);

// For a variant-level `deserialize_with`: the user's function reads every
// field of the variant, as one tuple, from `__deserializer`.
fragment::Fragment deserialize_variant_with(const Parameters& params, const internals::ast::Variant& variant,
                                            const syntax::ExprPath& deserialize_with);

// `THIS_VALUE::VARIANT`, or for a newtype variant read as a unit variant
// (its field skipped) `THIS_VALUE::VARIANT(MISSING)`: what a unit variant's
// body builds.
syntax::TokenStream unit_variant_value(const Parameters& params, const internals::ast::Variant& variant,
                                       const internals::attr::Container& container_attrs);

// Does not look at the field's skip: callers reach it by effective style.
fragment::Fragment deserialize_newtype_variant(const syntax::Ident& variant_ident, const Parameters& params,
                                               const internals::ast::Field& field);

}  // namespace de::enum_untagged
