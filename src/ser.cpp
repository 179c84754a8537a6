// The Serialize expander: for now only the parts of the prologue that exist.
#include "ser.h"

#include "internals/ctxt.h"

namespace ser {

syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::TokenStream&) {
  internals::ctxt::Ctxt ctxt;
  KAVRO_TRY(std::move(ctxt).check());
  return syntax::TokenStream{};
}

}  // namespace ser
