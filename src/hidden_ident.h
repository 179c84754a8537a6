// The hidden identifier by which both expanders name the i-th field or
// variant in generated code: bindings in match arms and `let` statements,
// and the variants of the hidden `__Field` enum.
#pragma once

#include <cstddef>
#include <string>

#include "syntax/token.h"

namespace hidden_ident {

// `__field<i>` at the call site; `i` counts every field (or variant) of the
// list, skipped ones included.
inline syntax::Ident field_i(size_t i) { return syntax::Ident::make("__field" + std::to_string(i)); }

}  // namespace hidden_ident
