// The content of variants, shared by every enum representation: a unit
// variant of the tag-keyed ones as a struct of its tag alone, the newtype
// field's expression, a tuple variant as a tuple variant or a plain tuple, a
// struct variant as a struct variant, a struct with the tag first, or a
// plain struct. Runs inside the arm that bound the fields.
#pragma once

#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace ser {

struct Parameters;
struct StructVariantContext;
struct TupleVariantContext;

// A struct of one entry, `TAG: VALUE`: a unit variant of an internally or
// adjacently tagged enum.
fragment::Fragment serialize_tag_struct(const internals::name::Name& type_name, const syntax::Literal& tag,
                                        const syntax::TokenStream& value);

// `__field0`, or the wrapper around it when the field has `serialize_with`.
syntax::TokenStream newtype_field_expr(const Parameters& params, const internals::ast::Field& field);

fragment::Fragment serialize_tuple_variant(const TupleVariantContext& context, const Parameters& params,
                                           const std::vector<internals::ast::Field>& fields);

// A flattened field, skipped or not, hands the variant to the map form.
fragment::Fragment serialize_struct_variant(const StructVariantContext& context, const Parameters& params,
                                            const std::vector<internals::ast::Field>& fields,
                                            const internals::name::Name& name);

}  // namespace ser
