// The private module's identifier.
#include "private.h"

namespace private_ {

syntax::Ident ident() { return syntax::Ident::make("__private228"); }

// Made once: templates write it hundreds of times an item.
void Private::write_tokens(syntax::TokenStream& out) const {
  static const syntax::Ident written = ident();
  out.push(written);
}

}  // namespace private_
