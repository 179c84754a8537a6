// Serialize-with wrappers: a user's `serialize_with` function is called with
// references to values (one field's, or every field of a variant), but the
// runtime wants one value that implements `Serialize`. A hidden struct
// holding the references makes that call in its implementation, and the
// expression lends a reference to it.
#pragma once

#include <vector>

#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace syntax {
struct ExprPath;
struct Type;
}  // namespace syntax

namespace ser {

struct Parameters;

// `types[i]` is the type of the value `exprs[i]` refers to; both lists have
// the same length, which may be zero (a unit variant).
syntax::TokenStream wrap_serialize_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                        const std::vector<const syntax::Type*>& types,
                                        const std::vector<syntax::TokenStream>& exprs);

syntax::TokenStream wrap_serialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                              const syntax::ExprPath& serialize_with,
                                              const syntax::TokenStream& field_expr);

// For a variant-level `serialize_with`: the match arm's bindings of every
// field, in declaration order, handed to the user's function.
syntax::TokenStream wrap_serialize_variant_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                                const internals::ast::Variant& variant);

}  // namespace ser
