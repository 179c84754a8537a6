// The Deserialize expander: for now only the parts of the prologue that exist.
#include "de.h"

#include "internals/ctxt.h"

namespace de {

syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::TokenStream&) {
  internals::ctxt::Ctxt ctxt;
  KAVRO_TRY(std::move(ctxt).check());
  return syntax::TokenStream{};
}

}  // namespace de
