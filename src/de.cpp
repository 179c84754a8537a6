// The Deserialize expander's prologue, its two preconditions and the
// borrowed lifetimes they look at.
#include "de.h"

#include "internals/receiver.h"
#include "internals/ungroup.h"
#include "private.h"
#include "syntax/panic.h"

namespace de {

syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::DeriveInput& input) {
  internals::receiver::replace_receiver(input);
  internals::ctxt::Ctxt ctxt;
  syntax::Ident private_ident = private_::ident();
  auto container =
      internals::ast::Container::from_ast(ctxt, input, internals::DeriveKind::Deserialize, private_ident);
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
  precondition_sized(cx, container);
  precondition_no_de_lifetime(cx, container);
}

void precondition_sized(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container) {
  const internals::ast::Data::Struct* data = container.data.as_struct();
  if (!data || data->fields.empty()) return;
  if (internals::ungroup(*data->fields.back().ty).as<syntax::TypeSlice>()) {
    cx.error_spanned_by(*container.source, "cannot deserialize a dynamically sized struct");
  }
}

void precondition_no_de_lifetime(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container) {
  // With a `'static` borrow no `'de` is declared, so nothing can clash.
  if (borrowed_lifetimes(container).kind() == BorrowedLifetimes::Kind::Static) return;
  for (const syntax::GenericParam& param : container.generics->params) {
    const syntax::LifetimeParam* lifetime = param.lifetime();
    if (lifetime && lifetime->lifetime.to_string() == "'de") {
      cx.error_spanned_by(lifetime->lifetime, "cannot deserialize when there is a lifetime parameter called 'de");
      return;
    }
  }
}

syntax::Lifetime BorrowedLifetimes::de_lifetime() const {
  return syntax::Lifetime::make(kind_ == Kind::Static ? "'static" : "'de");
}

BorrowedLifetimes borrowed_lifetimes(const internals::ast::Container& container) {
  std::set<syntax::Lifetime> lifetimes;
  for (const internals::ast::Field* field : container.data.all_fields()) {
    if (field->attrs.skip_deserializing()) continue;
    lifetimes.insert(field->attrs.borrowed_lifetimes().begin(), field->attrs.borrowed_lifetimes().end());
  }
  for (const syntax::Lifetime& lifetime : lifetimes) {
    if (lifetime.to_string() == "'static") return BorrowedLifetimes::static_();
  }
  return BorrowedLifetimes::borrowed(std::move(lifetimes));
}

}  // namespace de
