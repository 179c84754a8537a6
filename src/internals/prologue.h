// The steps both expanders begin with, in their fixed order: `Self`
// replacement, the error context, the container model, the expander's own
// precondition and the check that lets generation begin.
#pragma once

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "internals/derive_kind.h"
#include "syntax/derive_input.h"
#include "syntax/result.h"

namespace internals {

using Precondition = void (*)(const ctxt::Ctxt& cx, const ast::Container& container);

// The checked model, or every error recorded on the way, in recording order.
// The model borrows from `input`, which must outlive it.
syntax::Result<ast::Container> run_prologue(syntax::DeriveInput& input, DeriveKind derive,
                                            Precondition precondition);

}  // namespace internals
