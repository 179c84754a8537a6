// The per-field machinery that struct bodies and enum variant bodies share:
// which runtime trait method writes one element or field, how a field of the
// value is read, and the statements and length terms for a list of fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "internals/model_fwd.h"
#include "syntax/function_ref.h"
#include "syntax/span.h"
#include "syntax/token.h"

namespace syntax {
struct Member;
}  // namespace syntax

namespace ser {

struct Parameters;

// The runtime trait whose method serializes one element of a tuple-like value.
enum class TupleTrait : uint8_t { SerializeTuple, SerializeTupleStruct, SerializeTupleVariant };

// The runtime trait whose methods serialize or skip one field of a
// struct-like value.
enum class StructTrait : uint8_t { SerializeMap, SerializeStruct, SerializeStructVariant };

// Every token of the returned paths carries `span`.
syntax::TokenStream serialize_element(TupleTrait trait, syntax::Span span);
syntax::TokenStream serialize_field(StructTrait trait, syntax::Span span);
// Empty for `SerializeMap`, which cannot skip an entry.
syntax::TokenStream skip_field(StructTrait trait, syntax::Span span);

// An expression that borrows the field's value: directly, copied out of a
// packed value, or checked against the local type for a remote derive.
syntax::TokenStream get_member(const Parameters& params, const internals::ast::Field& field,
                               const syntax::Member& member);

// A newtype variant whose only field is skipped is written as a unit variant.
internals::ast::Style effective_style(const internals::ast::Variant& variant);

// `mut`, or nothing.
syntax::TokenStream mut_if(bool is_mut);

// Whether some field is not `skip_serializing`.
bool any_serialized(const std::vector<internals::ast::Field>& fields);

// How a length term reads field `index` (its position among all fields).
using FieldExpr = syntax::FunctionRef<syntax::TokenStream(const internals::ast::Field& field, size_t index)>;

// `+ 1`, or `+ if PATH(EXPR) { 0 } else { 1 }` with the field's
// `skip_serializing_if` path, for every field that is not skipped; a run of
// more than 64 `+ 1` terms is written as one `+ N`.
syntax::TokenStream length_terms(const std::vector<internals::ast::Field>& fields, FieldExpr field_expr);

// One statement per field that is not skipped, one after the other in one
// stream: a wide struct's statements then take one buffer, which the
// enclosing template adopts instead of copying. With `is_enum` the fields are
// read through the match arm's bindings rather than through the value.
syntax::TokenStream serialize_struct_visitor(const std::vector<internals::ast::Field>& fields, const Parameters& params,
                                             bool is_enum, StructTrait trait);
syntax::TokenStream serialize_tuple_struct_visitor(const std::vector<internals::ast::Field>& fields,
                                                   const Parameters& params, bool is_enum, TupleTrait trait);

}  // namespace ser
