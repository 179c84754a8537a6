// Externally tagged enums.
#include "de/enum_externally.h"

#include <string>
#include <utility>

#include "de/enum_.h"
#include "de/field_values.h"
#include "de/parameters.h"
#include "de/struct_.h"
#include "de/tuple.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de::enum_externally {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Builds the Rust code that deserializes an externally tagged enum. The generated block declares
// the variant identifier and a visitor, then calls deserialize_enum; the visitor's visit_enum gets
// an identifier and a variant access from the enum access and matches on the identifier. Each arm
// body comes from deserialize_externally_tagged_variant, which passes newtype variants to their
// own function and tuple and struct variants to the shared builders. The templates are tied
// together by name alone: __data, __variant, __Field and VARIANTS have to be spelled alike where
// they are bound and where they are used.
Fragment deserialize(const Parameters& params, const std::vector<Variant>& variants,
                     const internals::attr::Container& container_attrs) {
  private_::Private priv;
  // The type's own identifier, not its rename: this text is for people.
  std::string expecting = expecting_text(syntax::format("enum {}", params.type_name()), container_attrs);
  auto [variants_item, variant_visitor] = enum_::prepare_enum_variant_enum(variants);

  std::vector<enum_::DeserializedVariant> deserialized = enum_::deserialized_variants(variants);
  syntax::TokenStream match_variant;
  if (deserialized.empty()) {
    // No variant can be named, so the identifier is uninhabited.
    static const syntax::Template uninhabited(R"(
        _kavro::#private::Result::map(
            _kavro::de::EnumAccess::variant::<__Field>(__data),
            |(__impossible, _)| match __impossible {}))");
    // A match with no arms compiles in Rust because the matched type has no values. Its result
    // fits any type, so Result::map gives the expression the type visit_enum returns and still
    // passes on the access's error.
    match_variant = uninhabited.expand({{"private", priv}});
  } else {
    std::vector<syntax::TokenStream> arms;
    for (const enum_::DeserializedVariant& d : deserialized) {
      // The arms are later joined without a separator, so the Match form of the body has to end
      // its own arm. The pattern binds the variant access as __variant, the name that the arm
      // bodies read.
      arms.push_back(syntax::quote(
          "(__Field::#id, __variant) => #body",
          {{"id", d.id},
           {"body", fragment::Match{deserialize_externally_tagged_variant(params, *d.variant, container_attrs)}}}));
    }
    // The ? returns from visit_enum when the identifier cannot be read, so no arm runs without a
    // known variant.
    match_variant =
        syntax::quote("match _kavro::de::EnumAccess::variant(__data)? { #(#arms)* }", {{"arms", std::move(arms)}});
  }

  static const syntax::Template visit_enum(R"(
      fn visit_enum<__A>(self, __data: __A) -> _kavro::#private::Result<Self::Value, __A::Error>
      where
          __A: _kavro::de::EnumAccess<#delife>,
      {
          #match_variant
      })");
  // The match becomes the whole body of visit_enum, so both forms built above have to be
  // expressions of type Result<Self::Value, __A::Error>.
  syntax::TokenStream methods = visit_enum.expand(
      {{"private", priv},
       {"delife", params.borrowed_lifetimes.de_lifetime()},
       {"match_variant", std::move(match_variant)}});

  static const syntax::Template body(R"(
      #variant_visitor
      #visitor_struct
      #visitor_impl
      #variants_item
      _kavro::Deserializer::deserialize_enum(__deserializer, #name, VARIANTS, #visitor_value,))");
  // A Block, because items are declared ahead of the final call. The name given to
  // deserialize_enum is the deserialize name from the container's attributes, while the expecting
  // text starts from the type's own identifier.
  return Fragment{Fragment::Block, body.expand({{"variant_visitor", fragment::Stmts{std::move(variant_visitor)}},
                                                {"visitor_struct", visitor_struct(params)},
                                                {"visitor_impl", visitor_impl(params, expecting, std::move(methods))},
                                                {"variants_item", variants_item},
                                                {"name", container_attrs.name().deserialize_name()},
                                                {"visitor_value", visitor_value(params)}})};
}

// Picks the code for one variant's content; that code evaluates to a Result holding the finished
// enum value. A deserialize_with on the variant is tested before the style and overrides it, so
// even a unit variant that has one is read through newtype_variant.
Fragment deserialize_externally_tagged_variant(const Parameters& params, const Variant& variant,
                                               const internals::attr::Container& container_attrs) {
  private_::Private priv;
  if (const syntax::ExprPath* with = variant.attrs.deserialize_with()) {
    auto [wrapper, wrapper_ty, unwrap] = wrap_deserialize_variant_with(params, variant, *with);
    static const syntax::Template through_wrapper(R"(
        #wrapper
        _kavro::#private::Result::map(
            _kavro::de::VariantAccess::newtype_variant::<#wrapper_ty>(__variant),
            #unwrap))");
    // newtype_variant is given a type, not a function, so the user's function is reached through
    // the wrapper type. The wrapper item has to be declared before the expression, which makes
    // this a Block, and the unwrap closure turns the wrapper into the enum value.
    return Fragment{Fragment::Block, through_wrapper.expand({{"wrapper", wrapper},
                                                             {"private", priv},
                                                             {"wrapper_ty", wrapper_ty},
                                                             {"unwrap", unwrap}})};
  }
  // The declared style: a newtype variant with a skipped field is still
  // answered by the newtype form, which reads it as a unit variant.
  switch (variant.style) {
    case Style::Unit: {
      // unit_variant gives nothing to build the value from, but its error still matters: the ?
      // returns it before the Ok is reached.
      static const syntax::Template unit(R"(
          _kavro::de::VariantAccess::unit_variant(__variant)?;
          _kavro::#private::Ok(#this_value::#variant))");
      return Fragment{Fragment::Block,
                      unit.expand({{"private", priv}, {"this_value", params.this_value}, {"variant", variant.ident}})};
    }
    case Style::Newtype:
      return deserialize_externally_tagged_newtype_variant(variant.ident, params, variant.fields[0], container_attrs);
    case Style::Tuple:
      return tuple::deserialize(params, variant.fields, container_attrs, TupleMode::externally_tagged(variant.ident));
    case Style::Struct:
      return struct_::deserialize(params, variant.fields, container_attrs,
                                  StructMode::externally_tagged(variant.ident));
  }
  // Each of the four styles returns above, so control gets here only if style holds a value
  // outside the enumeration.
  syntax::panic("internal error: entered unreachable code");
}

// Reads a one-field variant in one of three ways: a skipped field, a field with its own function,
// or a plain field. The skip test comes first, so a skipped field that also names a function does
// not have that function called.
Fragment deserialize_externally_tagged_newtype_variant(const syntax::Ident& variant_ident, const Parameters& params,
                                                       const Field& field,
                                                       const internals::attr::Container& container_attrs) {
  private_::Private priv;
  if (field.attrs.skip_deserializing()) {
    static const syntax::Template unit(R"(
        _kavro::de::VariantAccess::unit_variant(__variant)?;
        _kavro::#private::Ok(#this_value::#variant(#missing)))");
    // The input holds no content for a skipped field, so the variant is read as a unit and the
    // field is filled from expr_is_missing. With this_value E and variant V, the result is
    // Ok(E::V(missing)).
    return Fragment{Fragment::Block,
                    unit.expand({{"private", priv},
                                 {"this_value", params.this_value},
                                 {"variant", variant_ident},
                                 {"missing", fragment::Expr{expr_is_missing(field, container_attrs)}}})};
  }
  if (const syntax::ExprPath* with = field.attrs.deserialize_with()) {
    auto [wrapper, wrapper_ty] = wrap_deserialize_field_with(params, *field.ty, *with);
    static const syntax::Template through_wrapper(R"(
        #wrapper
        _kavro::#private::Result::map(
            _kavro::de::VariantAccess::newtype_variant::<#wrapper_ty>(__variant),
            |__wrapper| #this_value::#variant(__wrapper.value)))");
    // The access returns the wrapper, not the field's value, so a closure takes out
    // __wrapper.value before calling the variant's constructor. The plain case below can pass the
    // constructor itself.
    return Fragment{Fragment::Block, through_wrapper.expand({{"wrapper", wrapper},
                                                             {"private", priv},
                                                             {"wrapper_ty", wrapper_ty},
                                                             {"this_value", params.this_value},
                                                             {"variant", variant_ident}})};
  }
  // The access call points at the field, so an unmet bound is reported there.
  syntax::TokenStream access = syntax::quote_spanned(
      syntax::first_span_of(*field.source), "_kavro::de::VariantAccess::newtype_variant::<#ty>", {{"ty", *field.ty}});
  // The argument is appended separately, so it stays outside the tokens that were given the
  // field's span.
  syntax::quote_into(access, "(__variant)");
  // A tuple-like variant's constructor is a function in Rust, so it can be handed to Result::map
  // directly. For a field of type u8 in E::V this gives map(newtype_variant::<u8>(__variant),
  // E::V).
  return Fragment{Fragment::Expression,
                  syntax::quote("_kavro::#private::Result::map(#access, #this_value::#variant)",
                                {{"private", priv},
                                 {"access", access},
                                 {"this_value", params.this_value},
                                 {"variant", variant_ident}})};
}

std::tuple<syntax::TokenStream, syntax::TokenStream, syntax::TokenStream> wrap_deserialize_variant_with(
    const Parameters& params, const Variant& variant, const syntax::ExprPath& deserialize_with) {
  std::vector<syntax::TokenStream> types;
  for (const Field& field : variant.fields) types.push_back(syntax::to_token_stream(*field.ty));
  // The field types become one type for the wrapper to produce. Fields u8 and String give (u8,
  // String), no fields give (), and a single field u8 gives (u8), which Rust reads as plain u8 and
  // not as a one-element tuple.
  syntax::TokenStream field_tys = syntax::quote("(#(#types),*)", {{"types", types}});
  auto [wrapper, wrapper_ty] = wrap_deserialize_with(params, field_tys, deserialize_with);
  // The flag is true because the closure receives the wrapper; enum_untagged passes false, since
  // there the closure receives the function's own result.
  return {std::move(wrapper), std::move(wrapper_ty), unwrap_to_variant_closure(params, variant, true)};
}

}  // namespace de::enum_externally
