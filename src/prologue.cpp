/*
 * Turns a parsed item into a checked container model, or into the errors that the model builder
 * and then the caller's precondition recorded in one shared context.
 */
#include "prologue.h"

#include "internals/receiver.h"
#include "private.h"
#include "syntax/panic.h"

syntax::Result<internals::ast::Container> run_prologue(syntax::DeriveInput& input, internals::DeriveKind derive,
                                                       Precondition precondition) {
  internals::receiver::replace_receiver(input);
  internals::ctxt::Ctxt cx;
  syntax::Ident private_ident = private_::ident();
  syntax::Optional<internals::ast::Container> container =
      internals::ast::Container::from_ast(cx, input, derive, private_ident);
  if (!container) {
    // Only a union gives no model, and it always records why.
    KAVRO_TRY(std::move(cx).check());
    syntax::panic("internal error: entered unreachable code: a union gave no model but no error");
  }
  // A model whose attributes had errors still gets here, so the check below reports both groups
  // together.
  precondition(cx, *container);
  KAVRO_TRY(std::move(cx).check());
  return std::move(*container);
}
