// The names by which an enum's `match` arm binds a variant's fields: the
// pattern writes them, and every body inside the arm, wrappers included,
// reads the fields through them.
#pragma once

#include <vector>

#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace ser {

// In declaration order: a struct variant's field names, `__field<i>` for
// the fields of the other variants.
std::vector<syntax::TokenStream> arm_bindings(const internals::ast::Variant& variant);

}  // namespace ser
