// The frame around every expansion: an anonymous constant inside which the
// runtime library is imported as `_kavro`. Generated paths can then always
// begin with `_kavro::`, however the user's crate names or re-exports the
// runtime, and no name leaks into the user's scope.
#pragma once

#include "syntax/token.h"

namespace syntax {
struct Path;
}  // namespace syntax

namespace dummy {

// `custom_kavro_path` is the container's `crate` path, or null for the
// runtime crate itself; it and `code` keep their own spans.
syntax::TokenStream wrap_in_const(const syntax::Path* custom_kavro_path, syntax::TokenStream code);

}  // namespace dummy
