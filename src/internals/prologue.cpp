/*
 * Turns a derive input into a checked model, collecting the errors of model building and the
 * precondition in one context.
 */
#include "internals/prologue.h"

#include "internals/receiver.h"
#include "private.h"
#include "syntax/panic.h"

namespace internals {

syntax::Result<ast::Container> run_prologue(syntax::DeriveInput& input, DeriveKind derive,
                                            Precondition precondition) {
  // Changes `input` in place, so it must precede the model that borrows from it.
  receiver::replace_receiver(input);
  ctxt::Ctxt cx;
  syntax::Ident private_ident = private_::ident();
  std::optional<ast::Container> container = ast::Container::from_ast(cx, input, derive, private_ident);
  if (!container) {
    // Only a union gives no model, and it always records why.
    KAVRO_TRY(std::move(cx).check());
    syntax::panic("internal error: entered unreachable code: a union gave no model but no error");
  }
  // Runs even if model building recorded errors; the check below returns both together.
  precondition(cx, *container);
  KAVRO_TRY(std::move(cx).check());
  return std::move(*container);
}

}  // namespace internals
