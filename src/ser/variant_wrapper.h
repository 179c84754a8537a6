// The hidden types through which a variant's fields reach a serializer as one
// value (`__AdjacentlyTagged`, `__EnumFlatten`): a tuple of references to the
// fields plus a marker that uses the container's generic parameters.
#pragma once

#include <string_view>
#include <vector>

#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace syntax {
struct Generics;
}  // namespace syntax

namespace ser {

struct Parameters;

// The references to every declared field of the variant, skipped ones included.
std::vector<syntax::TokenStream> field_types(const std::vector<internals::ast::Field>& fields);

// The struct declaration and its `Serialize` implementation, whose
// `serialize` runs `body` (which begins by unpacking `self.data`).
syntax::TokenStream variant_wrapper_type(std::string_view name, const syntax::Generics& wrapper_generics,
                                         const Parameters& params, const std::vector<syntax::TokenStream>& types,
                                         const syntax::TokenStream& body);

// A value of the wrapper holding `bindings`.
syntax::TokenStream variant_wrapper_value(std::string_view name, const Parameters& params,
                                          const std::vector<syntax::TokenStream>& bindings);

}  // namespace ser
