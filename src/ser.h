// The Serialize expander: the whole `#[derive(Serialize)]` expansion as the
// entry point sees it. For now it runs the prologue (Self replacement, the
// model with its checks, the precondition) and generates nothing.
#pragma once

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "syntax/derive_input.h"
#include "syntax/result.h"
#include "syntax/token.h"

namespace ser {

// Rewrites `Self` in `input` first; every later step reads the rewritten
// item. Gives every recorded user error together, or the expansion.
syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::DeriveInput& input);

// Identifier enums exist to be deserialized only.
void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

}  // namespace ser
