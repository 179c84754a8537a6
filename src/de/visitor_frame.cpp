// The shared visitor frame of the struct and tuple generators.
#include "de/visitor_frame.h"

#include "de/parameters.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/quote.h"

namespace de {

// Writes the parts of a generated visitor that do not depend on how the fields are read, and
// settles how the finished value is built. The declaration, the implementation and the value must
// agree on `__Visitor` and its two marker fields, and belong in the same generated scope.
// `type_path` and `construct_result` work as a pair: with getters the first names the local type
// and the second converts it to the implemented one, so using one without the other gives the
// wrong type.
syntax::TokenStream visitor_struct(const Parameters& params) {
  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  static const syntax::Template frame(R"(
      #[doc(hidden)]
      struct __Visitor #de_impl_generics #where_clause {
          marker: _kavro::#private::PhantomData<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData<&#delife ()>,
      })");
  return frame.expand({{"de_impl_generics", generics.de_impl_generics},
                       {"where_clause", generics.where_clause},
                       {"this_type", params.this_type},
                       {"ty_generics", generics.type_generics},
                       {"delife", params.borrowed_lifetimes.de_lifetime()},
                       {"private", private_::Private{}}});
}

// `methods` lands inside the `impl` block, so it must hold whole methods whose success type is
// `Self::Value`, here the implemented type. The expected text becomes a string literal, not
// spliced tokens.
syntax::TokenStream visitor_impl(const Parameters& params, std::string_view expecting, syntax::TokenStream methods) {
  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  static const syntax::Template head(R"(
      #[automatically_derived]
      impl #de_impl_generics _kavro::de::Visitor<#delife> for __Visitor #de_ty_generics #where_clause {
          type Value = #this_type #ty_generics;
          fn expecting(&self, __formatter: &mut _kavro::#private::Formatter) -> _kavro::#private::fmt::Result {
              _kavro::#private::Formatter::write_str(__formatter, #expecting)
          }
          #methods
      })");
  return head.expand({{"de_impl_generics", generics.de_impl_generics},
                      {"de_ty_generics", generics.de_type_generics},
                      {"where_clause", generics.where_clause},
                      {"this_type", params.this_type},
                      {"ty_generics", generics.type_generics},
                      {"delife", params.borrowed_lifetimes.de_lifetime()},
                      {"private", private_::Private{}},
                      {"expecting", syntax::Literal::string(expecting)},
                      {"methods", std::move(methods)}});
}

// The marker spells out the type's own generics, which fixes the visitor's type parameters. The
// second marker names no type, leaving the deserializer lifetime to inference; that is why the
// plain generics are enough here.
syntax::TokenStream visitor_value(const Parameters& params) {
  static const syntax::Template value(R"(
      __Visitor {
          marker: _kavro::#private::PhantomData::<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData,
      })");
  return value.expand({{"this_type", params.this_type},
                       {"ty_generics", params.generics.type_generics()},
                       {"private", private_::Private{}}});
}

syntax::TokenStream type_path(const Parameters& params, const syntax::Ident* variant) {
  syntax::TokenStream construct =
      params.has_getter ? syntax::to_token_stream(params.local_ident) : syntax::to_token_stream(params.this_value);
  // Without a variant the path is the type alone, such as `S`; with one it becomes `E::A`.
  if (!variant) return construct;
  return syntax::quote("#construct::#variant", {{"construct", construct}, {"variant", *variant}});
}

syntax::TokenStream construct_result(const Parameters& params, const syntax::TokenStream& result) {
  // Returned untouched, so a type without getters needs no `Into` conversion.
  if (!params.has_getter) return result;
  return syntax::quote("_kavro::#private::Into::<#this_type #ty_generics>::into(#result)",
                       {{"private", private_::Private{}},
                        {"this_type", params.this_type},
                        {"ty_generics", params.generics.type_generics()},
                        {"result", result}});
}

std::string expecting_text(std::string default_text, const internals::attr::Container& container_attrs) {
  // The container's text is copied into a string of its own, and the default is dropped, not
  // appended.
  if (auto expecting = container_attrs.expecting()) return std::string(*expecting);
  return default_text;
}

bool has_flatten(const std::vector<internals::ast::Field>& fields) {
  for (const internals::ast::Field& field : fields) {
    // A skipped field is not read from the input, so its flattening has no effect on how the input
    // must be read.
    if (field.attrs.flatten() && !field.attrs.skip_deserializing()) return true;
  }
  return false;
}

}  // namespace de
