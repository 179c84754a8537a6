// The Deserialize expander.
#pragma once

#include "syntax/result.h"
#include "syntax/token.h"

namespace de {

// Takes the item's raw tokens until the derive-input parser is wired in; it
// will take the parsed item by mutable reference. Gives no tokens yet.
syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::TokenStream& input);

}  // namespace de
