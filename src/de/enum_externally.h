// Externally tagged enums, the default representation: the deserializer's
// enum access names the variant, its variant access holds the content.
#pragma once

#include <tuple>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace syntax {
struct ExprPath;
}  // namespace syntax

namespace de {
struct Parameters;
}  // namespace de

namespace de::enum_externally {

fragment::Fragment deserialize(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                               const internals::attr::Container& container_attrs);

// One arm body; reads the variant access bound as `__variant`.
fragment::Fragment deserialize_externally_tagged_variant(const Parameters& params,
                                                         const internals::ast::Variant& variant,
                                                         const internals::attr::Container& container_attrs);

fragment::Fragment deserialize_externally_tagged_newtype_variant(const syntax::Ident& variant_ident,
                                                                 const Parameters& params,
                                                                 const internals::ast::Field& field,
                                                                 const internals::attr::Container& container_attrs);

// (wrapper item, wrapper type, unwrap closure) for a variant-level
// `deserialize_with`, which produces the tuple of all the variant's fields.
std::tuple<syntax::TokenStream, syntax::TokenStream, syntax::TokenStream> wrap_deserialize_variant_with(
    const Parameters& params, const internals::ast::Variant& variant, const syntax::ExprPath& deserialize_with);

}  // namespace de::enum_externally
