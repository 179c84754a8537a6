// Statements that pretend to use a remote type's local copy. A remote derive
// serializes or deserializes the remote type and never touches the local
// definition, which would then warn about fields never read and variants
// never built. These `match` statements on a constant `None` name every field
// and build every variant, and never run.
#pragma once

#include <vector>

#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace pretend {

// The fields part, then the variants part. Nothing for a unit struct.
syntax::TokenStream pretend_used(const internals::ast::Container& container, bool is_packed);

// Only structs care about `is_packed`: a packed field may not be borrowed,
// so it is reached through its address instead of a binding.
syntax::TokenStream pretend_fields_used(const internals::ast::Container& container, bool is_packed);
syntax::TokenStream pretend_fields_used_struct(const internals::ast::Container& container,
                                               const std::vector<internals::ast::Field>& fields);
syntax::TokenStream pretend_fields_used_struct_packed(const internals::ast::Container& container,
                                                      const std::vector<internals::ast::Field>& fields);
syntax::TokenStream pretend_fields_used_enum(const internals::ast::Container& container,
                                             const std::vector<internals::ast::Variant>& variants);

// One statement per variant of an enum; nothing for a struct.
syntax::TokenStream pretend_variants_used(const internals::ast::Container& container);

}  // namespace pretend
