// The `serialize` bodies of the four struct shapes: unit, newtype, tuple and
// braced structs, the last written as a map when a field is flattened.
#pragma once

#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "ser/field_statements.h"

namespace ser {

struct Parameters;

fragment::Fragment serialize_unit_struct(const internals::attr::Container& container_attrs);
// The only field is always serialized, whatever its `skip_serializing_if`
// says; a skipped one is written by `serialize_tuple_struct`.
fragment::Fragment serialize_newtype_struct(const Parameters& params, const internals::ast::Field& field,
                                            const internals::attr::Container& container_attrs);
fragment::Fragment serialize_tuple_struct(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                                          const internals::attr::Container& container_attrs);
// Panics past 4294967295 fields, which the runtime cannot count.
fragment::Fragment serialize_struct(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                                    const internals::attr::Container& container_attrs);
fragment::Fragment serialize_struct_as_struct(const Parameters& params,
                                              const std::vector<internals::ast::Field>& fields,
                                              const internals::attr::Container& container_attrs);
fragment::Fragment serialize_struct_as_map(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                                           const internals::attr::Container& container_attrs);

// An internally tagged braced struct writes its tag entry first; empty
// tokens for every other representation.
syntax::TokenStream serialize_struct_tag_field(const internals::attr::Container& container_attrs, StructTrait trait);

}  // namespace ser
