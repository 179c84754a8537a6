// The `__SerializeWith` wrapper expression.
#include "ser/serialize_with.h"

#include "bound.h"
#include "internals/ast.h"
#include "private.h"
#include "ser/arm_bindings.h"
#include "ser/parameters.h"
#include "syntax/quote.h"

namespace ser {

namespace {

// `PATH(self.values.0, ..., __s)`: the punctuation around the values points
// at the user's path, so a mismatch with its signature is reported there.
syntax::TokenStream call_of(const syntax::ExprPath& serialize_with, size_t count) {
  // Rust tuple positions are bare digits, so these literals are given no type suffix. A count of 2
  // yields `path(self.values.0, self.values.1, __s)`, and a count of 0 leaves `path(__s)`.
  std::vector<syntax::Literal> indices;
  for (size_t i = 0; i < count; ++i) indices.push_back(syntax::Literal::integer(i));
  // `self` and `__s` are ours and stay at the call site.
  static const syntax::Template call("#path(#(#receiver.values.#index,)* #serializer)");
  return call.expand_spanned(syntax::first_span_of(serialize_with), {{"path", serialize_with},
                                                                     {"receiver", syntax::Ident::make("self")},
                                                                     {"index", indices},
                                                                     {"serializer", syntax::Ident::make("__s")}});
}

}  // namespace

// The result is a block expression, so each use declares `__SerializeWith` in a scope of its own
// and several can stand in one generated function. `types` shapes the `values` tuple, while
// `exprs` fills it and sets the number of arguments in the call; lists of different lengths would
// give code that does not type-check.
syntax::TokenStream wrap_serialize_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                        const std::vector<const syntax::Type*>& types,
                                        const std::vector<syntax::TokenStream>& exprs) {
  // Without values nothing in the struct mentions `'__a`, and Rust rejects a struct with an unused
  // lifetime parameter, so the lifetime is added only when there is something to borrow.
  syntax::Generics wrapper_generics =
      exprs.empty() ? params.generics : bound::with_lifetime_bound(params.generics, "'__a");
  std::vector<syntax::TokenStream> type_tokens;
  for (const syntax::Type* ty : types) type_tokens.push_back(syntax::to_token_stream(*ty));
  // The comma after each type and expression matters for a single value: `(&'__a T,)` is a tuple
  // with a position 0, while `(&'__a T)` is just the reference.
  static const syntax::Template wrapper(R"(
      &{
          #[doc(hidden)]
          struct __SerializeWith #wrapper_impl_generics #where_clause {
              values: (#(&'__a #types,)*),
              phantom: _kavro::#private::PhantomData<#this_type #ty_generics>,
          }

          #[automatically_derived]
          impl #wrapper_impl_generics _kavro::Serialize for __SerializeWith #wrapper_ty_generics #where_clause {
              fn serialize<__S>(&self, __s: __S) -> _kavro::#private::Result<__S::Ok, __S::Error>
              where
                  __S: _kavro::Serializer,
              {
                  #call
              }
          }

          __SerializeWith {
              values: (#(#exprs,)*),
              phantom: _kavro::#private::PhantomData::<#this_type #ty_generics>,
          }
      })");
  // `#this_type` takes the container's own generics, not the wrapper's, which may carry the extra
  // `'__a`. The phantom is needed because a field's type may use only some of the container's
  // parameters, and Rust refuses a struct that leaves a type parameter unused.
  return wrapper.expand({{"wrapper_impl_generics", wrapper_generics.impl_generics()},
                         {"wrapper_ty_generics", wrapper_generics.type_generics()},
                         {"where_clause", params.generics.where_tokens()},
                         {"types", type_tokens},
                         {"private", private_::Private{}},
                         {"this_type", params.this_type},
                         {"ty_generics", params.generics.type_generics()},
                         {"call", call_of(serialize_with, exprs.size())},
                         {"exprs", exprs}});
}

// `field_expr` has to yield a reference, since the wrapper stores `&'__a` of the field's type.
syntax::TokenStream wrap_serialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                              const syntax::ExprPath& serialize_with,
                                              const syntax::TokenStream& field_expr) {
  return wrap_serialize_with(params, serialize_with, {&field_ty}, {field_expr});
}

syntax::TokenStream wrap_serialize_variant_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                                const internals::ast::Variant& variant) {
  // Skipped fields are not filtered out here, so the types stay in step with the bindings, which
  // also cover every field.
  std::vector<const syntax::Type*> types;
  for (const internals::ast::Field& field : variant.fields) types.push_back(field.ty);
  return wrap_serialize_with(params, serialize_with, types, arm_bindings(variant));
}

}  // namespace ser
