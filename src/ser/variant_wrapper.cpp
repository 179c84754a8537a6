// The hidden variant wrapper types.
#include "ser/variant_wrapper.h"

#include "internals/ast.h"
#include "private.h"
#include "ser/parameters.h"
#include "syntax/quote.h"

namespace ser {

// Keeps declaration order and leaves nothing out, because the `data` tuple is matched by position
// with the bindings given to `variant_wrapper_value`.
std::vector<syntax::TokenStream> field_types(const std::vector<internals::ast::Field>& fields) {
  std::vector<syntax::TokenStream> out;
  for (const internals::ast::Field& field : fields) out.push_back(syntax::to_token_stream(*field.ty));
  return out;
}

// `wrapper_generics` must declare `'__a` whenever `types` is not empty, since each reference in
// `data` uses it. `body` is placed inside `serialize`, where it can use `self`, `__serializer` and
// `__S`, and has to evaluate to that function's result.
syntax::TokenStream variant_wrapper_type(std::string_view name, const syntax::Generics& wrapper_generics,
                                         const Parameters& params, const std::vector<syntax::TokenStream>& types,
                                         const syntax::TokenStream& body) {
  // The declaration prints the generics node itself; the implementation
  // splits it.
  static const syntax::Template wrapper(R"(
      #[doc(hidden)]
      struct #name #wrapper_generics #where_clause {
          data: (#(&'__a #types,)*),
          phantom: _kavro::#private::PhantomData<#this_type #ty_generics>,
      }

      #[automatically_derived]
      impl #wrapper_impl_generics _kavro::Serialize for #name #wrapper_ty_generics #where_clause {
          fn serialize<__S>(&self, __serializer: __S) -> _kavro::#private::Result<__S::Ok, __S::Error>
          where
              __S: _kavro::Serializer,
          {
              #body
          }
      })");
  // The where clause and `#ty_generics` come from the container, because `#this_type` does not
  // know the wrapper's added lifetime. Naming the container in the phantom uses all its
  // parameters, even those absent from this variant's fields, which Rust would otherwise reject as
  // unused.
  return wrapper.expand({{"name", syntax::Ident::make(name)},
                         {"wrapper_generics", wrapper_generics},
                         {"where_clause", params.generics.where_tokens()},
                         {"types", types},
                         {"private", private_::Private{}},
                         {"this_type", params.this_type},
                         {"ty_generics", params.generics.type_generics()},
                         {"wrapper_impl_generics", wrapper_generics.impl_generics()},
                         {"wrapper_ty_generics", wrapper_generics.type_generics()},
                         {"body", body}});
}

// No generic arguments are written after the wrapper's name; Rust infers them from the bindings
// and the phantom, which settles parameters that no field mentions. `bindings` must match the
// `types` of the declaration in number and order. One binding gives `(__field0,)`, where the comma
// keeps it a tuple.
syntax::TokenStream variant_wrapper_value(std::string_view name, const Parameters& params,
                                          const std::vector<syntax::TokenStream>& bindings) {
  static const syntax::Template value(R"(
      #name {
          data: (#(#bindings,)*),
          phantom: _kavro::#private::PhantomData::<#this_type #ty_generics>,
      })");
  return value.expand({{"name", syntax::Ident::make(name)},
                       {"bindings", bindings},
                       {"private", private_::Private{}},
                       {"this_type", params.this_type},
                       {"ty_generics", params.generics.type_generics()}});
}

}  // namespace ser
