// Small generators that the struct, tuple and enum deserializers share: the
// hidden bindings `__field<i>`, the value of a field missing from the input,
// and the `__DeserializeWith` wrapper through which a user's
// `deserialize_with` function stands where the runtime expects a type.
#pragma once

#include <cstddef>
#include <utility>

#include "fragment.h"
#include "hidden_ident.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace syntax {
struct ExprPath;
struct Type;
}  // namespace syntax

namespace de {

struct Parameters;

// The deserialize generators' name for `hidden_ident::field_i`.
using hidden_ident::field_i;

// A newtype variant whose only field is skipped is read as a unit variant.
internals::ast::Style effective_style(const internals::ast::Variant& variant);

// The value of a field the input left out: its default, the container
// default's member, or the missing-field error. Always an expression.
fragment::Fragment expr_is_missing(const internals::ast::Field& field,
                                   const internals::attr::Container& container_attrs);

// (wrapper item tokens, wrapper type tokens). The wrapper declares its own
// generics, so the items may stand in any block of the generated code.
std::pair<syntax::TokenStream, syntax::TokenStream> wrap_deserialize_with(const Parameters& params,
                                                                          const syntax::TokenStream& value_ty,
                                                                          const syntax::ExprPath& deserialize_with);
std::pair<syntax::TokenStream, syntax::TokenStream> wrap_deserialize_field_with(
    const Parameters& params, const syntax::Type& field_ty, const syntax::ExprPath& deserialize_with);

// The closure that builds the variant from what a variant-level
// `deserialize_with` function produced: the wrapper (`with_wrapper`) or the
// tuple of all the variant's field types.
syntax::TokenStream unwrap_to_variant_closure(const Parameters& params, const internals::ast::Variant& variant,
                                              bool with_wrapper);

// `PATH()`, the parentheses at PATH's span: a call of a user's default function.
syntax::TokenStream call_default_path(const syntax::ExprPath& path);

}  // namespace de
