// Field bindings, missing-field values and deserialize-with wrappers.
#include "de/field_values.h"

#include <vector>

#include "de/parameters.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/quote.h"

namespace de {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;
using internals::attr::Default;

// The result can differ from `variant.style` in one case, so code that picks a body for reading
// must ask here rather than read the field. A skipped field in a tuple or struct variant changes
// nothing.
Style effective_style(const Variant& variant) {
  // The style is tested first because `fields[0]` exists for a newtype variant, while a unit
  // variant may have no fields to index.
  if (variant.style == Style::Newtype && variant.fields[0].attrs.skip_deserializing()) return Style::Unit;
  return variant.style;
}

syntax::TokenStream call_default_path(const syntax::ExprPath& path) {
  // The parentheses take the path's span, so a compile error about the call itself is reported
  // where the user wrote the path.
  return syntax::quote_spanned(syntax::first_span_of(path), "#path()", {{"path", path}});
}

// The sources are tried in a fixed order: the field's own default, then the container's, then an
// error. A field default therefore wins even when the container has one too. The error forms leave
// the enclosing generated function through `?` or `return`, so the expression must stand in a
// function that returns a matching `Result`.
Fragment expr_is_missing(const Field& field, const internals::attr::Container& container_attrs) {
  const Default& field_default = field.attrs.default_();
  switch (field_default.kind()) {
    case Default::Kind::Default: {
      // The path carries the field's span, so a field type without `Default` is reported at that
      // field. The call's parentheses are appended separately and do not take that span.
      syntax::TokenStream out = syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::#private::Default::default",
                                                      {{"private", private_::Private{}}});
      syntax::quote_into(out, "()");
      return Fragment{Fragment::Expression, std::move(out)};
    }
    case Default::Kind::Path:
      return Fragment{Fragment::Expression, call_default_path(*field_default.path())};
    case Default::Kind::None:
      break;
  }
  // The generated code around this expression must already have bound `__default` to a container
  // value. For a member `port` the result is `__default.port`, which takes that one member out.
  if (!container_attrs.default_().is_none()) {
    return Fragment{Fragment::Expression, syntax::quote("__default.#member", {{"member", field.member}})};
  }
  const internals::name::Name& name = field.attrs.name().deserialize_name();
  // The helper is called without naming a type, so inference takes it from the place where the
  // value is used. The branch after this one instead needs a type parameter `__A` in scope, since
  // it names `__A::Error`.
  if (!field.attrs.deserialize_with()) {
    syntax::TokenStream out = syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::#private::de::missing_field",
                                                    {{"private", private_::Private{}}});
    syntax::quote_into(out, "(#name)?", {{"name", name}});
    return Fragment{Fragment::Expression, std::move(out)};
  }
  // A user function may accept absence itself, but it never sees the key
  // here, so the map access's own error is returned.
  return Fragment{Fragment::Expression,
                  syntax::quote("return _kavro::#private::Err(<__A::Error as _kavro::de::Error>::missing_field(#name))",
                                {{"private", private_::Private{}}, {"name", name}})};
}

// The user's function is called inside a generated `Deserialize` impl, and its result is kept in
// the wrapper's `value` member. Code that receives a wrapper has to read `.value` to get at the
// result, as the closure from `unwrap_to_variant_closure` does.
std::pair<syntax::TokenStream, syntax::TokenStream> wrap_deserialize_with(const Parameters& params,
                                                                          const syntax::TokenStream& value_ty,
                                                                          const syntax::ExprPath& deserialize_with) {
  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  // The call takes the path's span so that a function with the wrong signature is reported at the
  // user's attribute. `__deserializer` is passed in as its own identifier, so it keeps a separate
  // span and still resolves to the parameter declared in the template below.
  syntax::TokenStream value = syntax::quote_spanned(syntax::first_span_of(deserialize_with), "#path(#deserializer)?",
                                                    {{"path", deserialize_with},
                                                     {"deserializer", syntax::Ident::make("__deserializer")}});
  // Rust rejects a struct with unused type or lifetime parameters, and `value_ty` may mention none
  // of them. The two `PhantomData` members use them all without storing anything.
  static const syntax::Template wrapper(R"(
      #[doc(hidden)]
      struct __DeserializeWith #de_impl_generics #where_clause {
          value: #value_ty,
          phantom: _kavro::#private::PhantomData<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData<&#delife ()>,
      }
      #[automatically_derived]
      impl #de_impl_generics _kavro::Deserialize<#delife> for __DeserializeWith #de_ty_generics #where_clause {
          fn deserialize<__D>(__deserializer: __D) -> _kavro::#private::Result<Self, __D::Error>
          where
              __D: _kavro::Deserializer<#delife>,
          {
              _kavro::#private::Ok(__DeserializeWith {
                  value: #value,
                  phantom: _kavro::#private::PhantomData,
                  lifetime: _kavro::#private::PhantomData,
              })
          }
      })");
  // The wrapper and the user's type take different argument lists. With a type `S<T>` and the
  // lifetime `'de`, the wrapper is `__DeserializeWith<'de, T>`, while `phantom` names plain
  // `S<T>`.
  syntax::TokenStream item = wrapper.expand({{"de_impl_generics", generics.de_impl_generics},
                                             {"de_ty_generics", generics.de_type_generics},
                                             {"ty_generics", generics.type_generics},
                                             {"where_clause", generics.where_clause},
                                             {"value_ty", value_ty},
                                             {"this_type", params.this_type},
                                             {"delife", params.borrowed_lifetimes.de_lifetime()},
                                             {"private", private_::Private{}},
                                             {"value", value}});
  syntax::TokenStream type = syntax::quote("__DeserializeWith #de_ty_generics",
                                           {{"de_ty_generics", generics.de_type_generics}});
  return {std::move(item), std::move(type)};
}

std::pair<syntax::TokenStream, syntax::TokenStream> wrap_deserialize_field_with(
    const Parameters& params, const syntax::Type& field_ty, const syntax::ExprPath& deserialize_with) {
  return wrap_deserialize_with(params, syntax::to_token_stream(field_ty), deserialize_with);
}

// The closure follows `variant.style` and not `effective_style`, so a newtype variant with a
// skipped field still receives its value from the user's function.
syntax::TokenStream unwrap_to_variant_closure(const Parameters& params, const Variant& variant, bool with_wrapper) {
  syntax::TokenStream arg;
  syntax::TokenStream wrap;
  if (with_wrapper) {
    arg = syntax::quote("__wrap");
    wrap = syntax::quote("__wrap.value");
  } else {
    std::vector<const syntax::Type*> types;
    for (const Field& field : variant.fields) types.push_back(field.ty);
    std::vector<syntax::TokenStream> printed;
    for (const syntax::Type* ty : types) printed.push_back(syntax::to_token_stream(*ty));
    // Two fields of types `A` and `B` give `__wrap: (A, B)`. One field gives `(A)`, which Rust
    // reads as `A` itself, and no fields give the unit type `()`.
    arg = syntax::quote("__wrap: (#(#types),*)", {{"types", printed}});
    wrap = syntax::quote("__wrap");
  }
  syntax::TokenStream this_variant =
      syntax::quote("#this_value::#variant", {{"this_value", params.this_value}, {"variant", variant.ident}});
  // A single field is the value itself, not a one-element tuple.
  std::vector<syntax::Literal> positions;
  // The positions carry no suffix because Rust does not accept one in a tuple index such as
  // `__wrap.0`.
  for (size_t i = 0; i < variant.fields.size(); ++i) positions.push_back(syntax::Literal::integer(i));
  switch (variant.style) {
    case Style::Tuple:
      return syntax::quote("|#arg| #v(#(#wrap.#index),*)",
                           {{"arg", arg}, {"v", this_variant}, {"wrap", wrap}, {"index", positions}});
    case Style::Newtype:
      return syntax::quote("|#arg| #v(#wrap)", {{"arg", arg}, {"v", this_variant}, {"wrap", wrap}});
    // The argument is still declared, because the caller passes the function's result even when
    // there is nothing to take from it.
    case Style::Unit:
      return syntax::quote("|#arg| #v", {{"arg", arg}, {"v", this_variant}});
    case Style::Struct:
      break;
  }
  // Members and positions are both built from `variant.fields` in order, so the repetition pairs
  // them one to one. Fields `x` and `y` give `V { x: __wrap.0, y: __wrap.1 }`.
  std::vector<syntax::Member> members;
  for (const Field& field : variant.fields) members.push_back(field.member);
  // Adding `.0` here would index into the field's own value.
  if (members.size() == 1) {
    return syntax::quote("|#arg| #v { #member: #wrap }",
                         {{"arg", arg}, {"v", this_variant}, {"member", members[0]}, {"wrap", wrap}});
  }
  return syntax::quote("|#arg| #v { #(#member: #wrap.#index),* }",
                       {{"arg", arg}, {"v", this_variant}, {"member", members}, {"wrap", wrap}, {"index", positions}});
}

}  // namespace de
