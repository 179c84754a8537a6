// The private module's identifier.
#include "private.h"

namespace private_ {

syntax::Ident ident() { return syntax::Ident::make("__private228"); }

void Private::write_tokens(syntax::TokenStream& out) const { out.push(ident()); }

}  // namespace private_
