// The Serialize expander.
#pragma once

#include "syntax/result.h"
#include "syntax/token.h"

namespace ser {

// Takes the item's raw tokens until the derive-input parser is wired in; it
// will take the parsed item by mutable reference. Gives no tokens yet.
syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::TokenStream& input);

}  // namespace ser
