// The steps both expanders begin with, in their fixed order: `Self`
// replacement, the error context, the container model, the expander's own
// precondition and the check that lets generation begin. It sits with the
// entry points: it is the expanders' first step, and the model is its input.
#pragma once

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "internals/derive_kind.h"
#include "syntax/derive_input.h"
#include "syntax/result.h"

using Precondition = void (*)(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

// The checked model, or every error recorded on the way, in recording order.
// The model borrows from `input`, which must outlive it.
syntax::Result<internals::ast::Container> run_prologue(syntax::DeriveInput& input, internals::DeriveKind derive,
                                                       Precondition precondition);
