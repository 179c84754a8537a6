// The Deserialize driver: prologue, preconditions, parameters, body dispatch
// and the implementation block, plus the `from`, `try_from` and transparent
// bodies.
#include "de.h"

#include <utility>

#include "de/enum_.h"
#include "de/field_values.h"
#include "de/identifier.h"
#include "de/parameters.h"
#include "de/seq.h"
#include "de/struct_.h"
#include "de/tuple.h"
#include "de/unit.h"
#include "deprecated.h"
#include "dummy.h"
#include "fragment.h"
#include "internals/ast.h"
#include "internals/ctxt.h"
#include "internals/ungroup.h"
#include "pretend.h"
#include "private.h"
#include "prologue.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

using fragment::Fragment;
using internals::ast::Container;
using internals::ast::Style;

namespace {

// Wraps the finished body in one of two shapes. A container with a remote path gets an inherent
// impl on the local type, whose deserialize returns the remote type; any other gets the
// Deserialize trait impl, whose deserialize returns Self. Both name the argument __deserializer
// and the type parameter __D, and the body generators rely on these names.
syntax::TokenStream implementation(const Container& container, const Parameters& params, fragment::Stmts body) {
  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  syntax::TokenStream allow = deprecated::allow_deprecated(*container.source);
  // The same lifetime fills the trait argument and the bound on __D, so what the body borrows from
  // the deserializer is tied to the lifetime that the impl is declared for.
  syntax::Lifetime delife = params.borrowed_lifetimes.de_lifetime();
  if (const syntax::Path* remote = container.attrs.remote()) {
    static const syntax::Template inherent(R"(
        #[automatically_derived]
        #allow
        impl #de_impl_generics #ident #ty_generics #where_clause {
            #vis fn deserialize<__D>(__deserializer: __D)
                -> _kavro::#private::Result<#remote #ty_generics, __D::Error>
            where
                __D: _kavro::Deserializer<#delife>,
            {
                #used
                #body
            }
        })");
    // The local ident and the remote path stand in different places: the impl is on the local
    // type, while the result is the remote path with the local type's generics. The used fragment
    // goes before the body, so the body still ends the function and supplies its return value.
    return inherent.expand({{"allow", allow},
                            {"de_impl_generics", generics.de_impl_generics},
                            {"ident", params.local_ident},
                            {"ty_generics", generics.type_generics},
                            {"where_clause", generics.where_clause},
                            {"vis", container.source->vis},
                            {"remote", *remote},
                            {"private", private_::Private{}},
                            {"delife", delife},
                            {"used", pretend::pretend_used(container, params.is_packed)},
                            {"body", std::move(body)}});
  }
  static const syntax::Template trait_impl(R"(
      #[automatically_derived]
      #allow
      impl #de_impl_generics _kavro::Deserialize<#delife> for #ident #ty_generics #where_clause {
          fn deserialize<__D>(__deserializer: __D) -> _kavro::#private::Result<Self, __D::Error>
          where
              __D: _kavro::Deserializer<#delife>,
          {
              #body
          }
      })");
  return trait_impl.expand({{"allow", allow},
                            {"de_impl_generics", generics.de_impl_generics},
                            {"delife", delife},
                            {"ident", params.local_ident},
                            {"ty_generics", generics.type_generics},
                            {"where_clause", generics.where_clause},
                            {"private", private_::Private{}},
                            {"body", std::move(body)}});
}

}  // namespace

// A failed prologue returns here through KAVRO_TRY, so Parameters and the generators only meet a
// container whose preconditions held. The body is generated first, then set into the impl, and the
// impl is wrapped last, where the custom crate path is handed over; the bodies in this file just
// write _kavro.
syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::DeriveInput& input) {
  internals::ast::Container container =
      KAVRO_TRY(run_prologue(input, internals::DeriveKind::Deserialize, precondition));

  Parameters params(container);
  return dummy::wrap_in_const(container.attrs.custom_kavro_path(),
                              implementation(container, params, fragment::Stmts{deserialize_body(container, params)}));
}

// Both checks record into cx and return nothing, so an item that breaks both rules gets both
// messages.
void precondition(const internals::ctxt::Ctxt& cx, const Container& container) {
  precondition_sized(cx, container);
  precondition_no_de_lifetime(cx, container);
}

// Rust allows an unsized field only in the last place of a struct, so one look at the last field
// is enough. With fields len: u8 and tail: [u8] the error is recorded; a last field of type [u8;
// 4] is an array, not a slice, and passes. Enums and structs without fields return first, which
// also keeps back() off an empty list.
void precondition_sized(const internals::ctxt::Ctxt& cx, const Container& container) {
  const internals::ast::Data::Struct* data = container.data.as_struct();
  if (!data || data->fields.empty()) return;
  if (internals::ungroup(*data->fields.back().ty).as<syntax::TypeSlice>()) {
    cx.error_spanned_by(*container.source, "cannot deserialize a dynamically sized struct");
  }
}

void precondition_no_de_lifetime(const internals::ctxt::Ctxt& cx, const Container& container) {
  // With a `'static` borrow no `'de` is declared, so nothing can clash.
  if (borrowed_lifetimes(container).kind() == BorrowedLifetimes::Kind::Static) return;
  // Type and const parameters give a null lifetime and are passed over. The compared text includes
  // the apostrophe. The error points at the parameter itself, and the first match ends the search.
  for (const syntax::GenericParam& param : container.generics->params) {
    const syntax::LifetimeParam* lifetime = param.lifetime();
    if (lifetime && lifetime->lifetime.to_string() == "'de") {
      cx.error_spanned_by(lifetime->lifetime, "cannot deserialize when there is a lifetime parameter called 'de");
      return;
    }
  }
}

// The order of the tests decides which attribute wins. Transparent, from and try_from come before
// the item's shape is looked at, so an enum with a from type is read through that type and its
// variants are not consulted.
Fragment deserialize_body(const Container& container, const Parameters& params) {
  if (container.attrs.transparent()) return deserialize_transparent(container, params);
  if (const syntax::Type* from = container.attrs.type_from()) return deserialize_from(*from);
  if (const syntax::Type* try_from = container.attrs.type_try_from()) return deserialize_try_from(*try_from);
  // Identifier enums must be taken out before the general enum test below, which would accept them
  // as ordinary tagged enums. A struct that gets this far is an internal error, not a user error,
  // hence the panic.
  if (container.attrs.identifier() != internals::attr::Identifier::No) {
    const internals::ast::Data::Enum* data = container.data.as_enum();
    if (!data) syntax::panic("internal error: entered unreachable code: checked in kavro_derive_internals");
    return identifier::deserialize_custom(params, data->variants, container.attrs);
  }
  if (const internals::ast::Data::Enum* data = container.data.as_enum()) {
    return enum_::deserialize(params, data->variants, container.attrs);
  }
  // Enums have returned by now, so the pointer is dereferenced without a test; a new kind of
  // container data would need its own branch above this line.
  const internals::ast::Data::Struct& data = *container.data.as_struct();
  switch (data.style) {
    case Style::Struct:
      return struct_::deserialize(params, data.fields, container.attrs, StructMode::struct_());
    // A newtype struct shares the tuple generator, which is given the whole field list and so can
    // see that there is one field.
    case Style::Tuple:
    case Style::Newtype:
      return tuple::deserialize(params, data.fields, container.attrs, TupleMode::tuple());
    case Style::Unit:
      return unit::deserialize(params, container.attrs);
  }
  syntax::panic("internal error: entered unreachable code");
}

// The generated code reads the from type and converts the value with From, which cannot fail, so
// the only errors are those of reading the from type.
Fragment deserialize_from(const syntax::Type& from) {
  static const syntax::Template body(R"(
      _kavro::#private::Result::map(
          <#from as _kavro::Deserialize>::deserialize(__deserializer),
          _kavro::#private::From::from))");
  return Fragment{Fragment::Block, body.expand({{"private", private_::Private{}}, {"from", from}})};
}

// Uses and_then where the from body uses map, because the conversion itself gives a Result. Its
// error is turned into the deserializer's error type by Error::custom, so both failures leave as
// one type.
Fragment deserialize_try_from(const syntax::Type& try_from) {
  static const syntax::Template body(R"(
      _kavro::#private::Result::and_then(
          <#try_from as _kavro::Deserialize>::deserialize(__deserializer),
          |v| _kavro::#private::TryFrom::try_from(v).map_err(_kavro::de::Error::custom)))");
  return Fragment{Fragment::Block, body.expand({{"private", private_::Private{}}, {"try_from", try_from}})};
}

// The marked field is read from the whole input, with no struct or tuple around it, and the
// closure then rebuilds the struct, filling the other fields without reading anything.
Fragment deserialize_transparent(const Container& container, const Parameters& params) {
  const internals::ast::Data::Struct* data = container.data.as_struct();
  if (!data) syntax::panic("internal error: entered unreachable code");
  const internals::ast::Field* transparent = nullptr;
  for (const internals::ast::Field& field : data->fields) {
    if (field.attrs.transparent()) {
      transparent = &field;
      break;
    }
  }
  if (!transparent) syntax::panic("internal error: entered unreachable code");
  // Without a deserialize_with path the trait function is quoted at the field's span, so a
  // compiler error about an unimplemented trait points at the field and not at the derive.
  syntax::TokenStream path = transparent->attrs.deserialize_with()
                                 ? syntax::to_token_stream(*transparent->attrs.deserialize_with())
                                 : syntax::quote_spanned(syntax::first_span_of(*transparent->source), "_kavro::Deserialize::deserialize");
  // These two lists are zipped by the template below, so each pass of the loop must push exactly
  // one member and one value.
  std::vector<syntax::Member> members;
  std::vector<syntax::TokenStream> values;
  bool reads_container_default = false;
  for (const internals::ast::Field& field : data->fields) {
    members.push_back(field.member);
    // Compares addresses, which works because transparent points into this same field list. The
    // value is the parameter of the closure in the body template.
    if (&field == transparent) {
      values.push_back(syntax::quote("__transparent"));
      continue;
    }
    const internals::attr::Default& field_default = field.attrs.default_();
    switch (field_default.kind()) {
      case internals::attr::Default::Kind::Default:
        values.push_back(syntax::quote("_kavro::#private::Default::default()", {{"private", private_::Private{}}}));
        break;
      case internals::attr::Default::Kind::Path:
        values.push_back(call_default_path(*field_default.path()));
        break;
      case internals::attr::Default::Kind::None:
        if (field.attrs.skip_deserializing()) {
          // Only a container default leaves a skipped field without one of
          // its own; the field takes its part, as in the braced body.
          values.push_back(syntax::quote("__default.#member", {{"member", field.member}}));
          // Remembered so that the default is built once, after the loop, however many fields read
          // from it.
          reads_container_default = true;
        } else {
          // The transparent check leaves only PhantomData fields here.
          values.push_back(syntax::quote("_kavro::#private::PhantomData", {{"private", private_::Private{}}}));
        }
        break;
    }
  }
  // The braced form with members also fits tuple structs, as Rust accepts indexes there: a struct
  // W with the marked field first and a PhantomData second becomes W { 0: __transparent, 1:
  // _kavro::...::PhantomData }.
  syntax::TokenStream value =
      syntax::quote("#this_value { #(#member: #value),* }",
                    {{"this_value", params.this_value}, {"member", members}, {"value", values}});
  // The let must share a block with the struct expression that reads __default. As the block is
  // inside the closure, the container default is only computed once the marked field has been read
  // successfully.
  if (reads_container_default) {
    syntax::TokenStream value_type = syntax::quote(
        "#this_type #ty_generics",
        {{"this_type", params.this_type}, {"ty_generics", params.generics_with_de_lifetime().type_generics}});
    value = syntax::quote("{ #let_default #value }",
                          {{"let_default", let_default(container.attrs, value_type)}, {"value", value}});
  }
  static const syntax::Template body(R"(
      _kavro::#private::Result::map(
          #path(__deserializer),
          |__transparent| #value))");
  return Fragment{Fragment::Block, body.expand({{"private", private_::Private{}}, {"path", path}, {"value", value}})};
}

syntax::Optional<Fragment> deserialize_in_place_body() { return std::nullopt; }

}  // namespace de
