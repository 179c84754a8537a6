// The match-arm bodies of the two tag-keyed representations: internally
// tagged (the tag is the first entry of the variant's own struct, or is added
// by the runtime's tagging serializer for newtype content) and adjacently
// tagged (a struct of the tag and the content).
#pragma once

#include <cstdint>
#include <string>

#include "fragment.h"
#include "internals/ast.h"
#include "ser/parameters.h"

namespace ser {

fragment::Fragment serialize_internally_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant,
                                                       const internals::attr::Container& container_attrs,
                                                       const std::string& tag);

fragment::Fragment serialize_adjacently_tagged_variant(const Parameters& params,
                                                       const internals::ast::Variant& variant,
                                                       const internals::attr::Container& container_attrs,
                                                       uint32_t variant_index, const std::string& tag,
                                                       const std::string& content);

}  // namespace ser
