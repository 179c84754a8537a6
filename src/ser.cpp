// The Serialize expander's prologue and its precondition.
#include "ser.h"

#include "internals/receiver.h"
#include "private.h"
#include "syntax/panic.h"

namespace ser {

syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::DeriveInput& input) {
  internals::receiver::replace_receiver(input);
  internals::ctxt::Ctxt ctxt;
  syntax::Ident private_ident = private_::ident();
  auto container =
      internals::ast::Container::from_ast(ctxt, input, internals::DeriveKind::Serialize, private_ident);
  if (!container) {
    // Only a union gives no model, and it always records why.
    KAVRO_TRY(std::move(ctxt).check());
    syntax::panic("internal error: entered unreachable code: a union gave no model but no error");
  }
  precondition(ctxt, *container);
  KAVRO_TRY(std::move(ctxt).check());
  return syntax::TokenStream{};
}

void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container) {
  switch (container.attrs.identifier()) {
    case internals::attr::Identifier::Field:
      cx.error_spanned_by(*container.source, "field identifiers cannot be serialized");
      break;
    case internals::attr::Identifier::Variant:
      cx.error_spanned_by(*container.source, "variant identifiers cannot be serialized");
      break;
    case internals::attr::Identifier::No:
      break;
  }
}

}  // namespace ser
