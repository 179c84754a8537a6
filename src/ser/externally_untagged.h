// The match-arm bodies of the externally tagged representation (the
// serializer receives the variant's name and index with its content) and of
// the untagged one (the content alone).
#pragma once

#include <cstdint>

#include "fragment.h"
#include "internals/ast.h"
#include "ser/parameters.h"

namespace ser {

fragment::Fragment serialize_externally_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant, uint32_t variant_index,
                                                       const internals::attr::Container& container_attrs);

fragment::Fragment serialize_untagged_variant(const Parameters& params, const internals::ast::Variant& variant,
                                              const internals::attr::Container& container_attrs);

// `__field0`, or the wrapper around it when the field has `serialize_with`.
syntax::TokenStream newtype_field_expr(const Parameters& params, const internals::ast::Field& field);

}  // namespace ser
