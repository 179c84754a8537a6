// The Serialize driver: prologue, parameters, body dispatch and the
// implementation block, plus the `into` and transparent bodies.
#include "ser.h"

#include <utility>

#include "deprecated.h"
#include "dummy.h"
#include "fragment.h"
#include "internals/ast.h"
#include "internals/ctxt.h"
#include "pretend.h"
#include "private.h"
#include "prologue.h"
#include "ser/enum_.h"
#include "ser/field_statements.h"
#include "ser/parameters.h"
#include "ser/struct_.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

using fragment::Fragment;
using internals::ast::Container;
using internals::ast::Style;

namespace {

// Writes one of two forms around the same body. The body names its receiver through
// params.self_ident, so that identifier has to agree with the form chosen here: `__self` for a
// remote type, `self` for the trait.
syntax::TokenStream implementation(const Container& container, const Parameters& params, fragment::Stmts body) {
  syntax::TokenStream allow = deprecated::allow_deprecated(*container.source);
  // With a remote type the value to write is not of the local type, so the result is an associated
  // function on the local type rather than a trait implementation. For a local `D` and remote
  // `other::T` it reads `impl D { fn serialize<__S>(__self: &other::T, ..) }`. The local type's
  // generic arguments are appended to the remote path.
  if (const syntax::Path* remote = container.attrs.remote()) {
    static const syntax::Template inherent(R"(
        #[automatically_derived]
        #allow
        impl #impl_generics #ident #ty_generics #where_clause {
            #vis fn serialize<__S>(__self: &#remote #ty_generics, __serializer: __S)
                -> _kavro::#private::Result<__S::Ok, __S::Error>
            where
                __S: _kavro::Serializer,
            {
                #used
                #body
            }
        })");
    // The item's visibility is copied because an inherent function carries its own, while a method
    // in a trait implementation may not state one.
    return inherent.expand({{"allow", allow},
                            {"impl_generics", params.generics.impl_generics()},
                            {"ident", container.ident},
                            {"ty_generics", params.generics.type_generics()},
                            {"where_clause", params.generics.where_tokens()},
                            {"vis", container.source->vis},
                            {"remote", *remote},
                            {"private", private_::Private{}},
                            {"used", pretend::pretend_used(container, params.is_packed)},
                            {"body", std::move(body)}});
  }
  static const syntax::Template trait_impl(R"(
      #[automatically_derived]
      #allow
      impl #impl_generics _kavro::Serialize for #ident #ty_generics #where_clause {
          fn serialize<__S>(&self, __serializer: __S) -> _kavro::#private::Result<__S::Ok, __S::Error>
          where
              __S: _kavro::Serializer,
          {
              #body
          }
      })");
  return trait_impl.expand({{"allow", allow},
                            {"impl_generics", params.generics.impl_generics()},
                            {"ident", container.ident},
                            {"ty_generics", params.generics.type_generics()},
                            {"where_clause", params.generics.where_tokens()},
                            {"private", private_::Private{}},
                            {"body", std::move(body)}});
}

}  // namespace

// Generation starts once the prologue has returned a model without errors, so the generators below
// treat an impossible shape as an internal error and panic rather than report it. The model
// borrows from `input`, which therefore has to stay in place until the tokens are built.
syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::DeriveInput& input) {
  internals::ast::Container container =
      KAVRO_TRY(run_prologue(input, internals::DeriveKind::Serialize, precondition));

  Parameters params(container);
  return dummy::wrap_in_const(container.attrs.custom_kavro_path(),
                              implementation(container, params, fragment::Stmts{serialize_body(container, params)}));
}

// Records the error and returns; run_prologue checks the context right afterwards and turns the
// record into a failure.
void precondition(const internals::ctxt::Ctxt& cx, const Container& container) {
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

// The order of the tests is a precedence: transparent, then `into`, then the item's own shape. A
// tuple struct with `into`, for example, is converted and its fields are not looked at here.
Fragment serialize_body(const Container& container, const Parameters& params) {
  if (container.attrs.transparent()) return serialize_transparent(container, params);
  if (const syntax::Type* into = container.attrs.type_into()) return serialize_into(params, *into);
  if (const internals::ast::Data::Enum* data = container.data.as_enum()) {
    return serialize_enum(params, data->variants, container.attrs);
  }
  // A union yields no model, so whatever is not an enum is a struct and the pointer can be
  // dereferenced.
  const internals::ast::Data::Struct& data = *container.data.as_struct();
  switch (data.style) {
    case Style::Struct:
      return serialize_struct(params, data.fields, container.attrs);
    case Style::Tuple:
      return serialize_tuple_struct(params, data.fields, container.attrs);
    case Style::Newtype:
      // A skipped only field leaves nothing to write, as in a tuple struct
      // whose fields are all skipped.
      if (data.fields[0].attrs.skip_serializing()) return serialize_tuple_struct(params, data.fields, container.attrs);
      return serialize_newtype_struct(params, data.fields[0], container.attrs);
    case Style::Unit:
      return serialize_unit_struct(container.attrs);
  }
  // The four styles return above; this covers a value outside the enumeration.
  syntax::panic("internal error: entered unreachable code");
}

// The generated method holds a reference, while `Into::into` consumes its argument, so the value
// is cloned first. The item therefore has to implement Clone as well as the conversion. Naming the
// target type in `Into::<..>` leaves nothing for inference to choose.
Fragment serialize_into(const Parameters& params, const syntax::Type& into) {
  static const syntax::Template body(R"(
      _kavro::Serialize::serialize(
          &_kavro::#private::Into::<#into>::into(_kavro::#private::Clone::clone(#self)),
          __serializer))");
  return Fragment{Fragment::Block,
                  body.expand({{"private", private_::Private{}}, {"into", into}, {"self", params.self_ident}})};
}

// The first field marked transparent supplies the whole body. A model that is not a struct, or has
// no marked field, ends in a panic, so callers have to pass a model that passed the prologue.
Fragment serialize_transparent(const Container& container, const Parameters& params) {
  const internals::ast::Data::Struct* data = container.data.as_struct();
  if (!data) syntax::panic("internal error: entered unreachable code");
  for (const internals::ast::Field& field : data->fields) {
    if (!field.attrs.transparent()) continue;
    // A custom function and the trait method are called with the same two arguments, so one
    // template serves both. The default path carries the field's span, which makes the compiler
    // report a missing Serialize implementation at the user's field.
    syntax::TokenStream path = field.attrs.serialize_with()
                                   ? syntax::to_token_stream(*field.attrs.serialize_with())
                                   : syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::Serialize::serialize");
    // Read directly, also when packed or remote: the field's own
    // implementation does the work. Only a getter reaches a field that the
    // remote type keeps private.
    syntax::TokenStream value =
        field.attrs.getter()
            ? get_member(params, field, field.member)
            : syntax::quote("&#self.#member", {{"self", params.self_ident}, {"member", field.member}});
    return Fragment{Fragment::Block, syntax::quote("#path(#value, __serializer)", {{"path", path}, {"value", value}})};
  }
  syntax::panic("internal error: entered unreachable code");
}

}  // namespace ser
