// Untagged enums and untagged variant bodies.
#include "de/enum_untagged.h"

#include <string>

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

namespace de::enum_untagged {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Builds the Rust code that deserializes an untagged enum by trying its variants one after
// another. The input is first buffered whole, then first_attempt and each variant that is not
// skipped are tried against the buffer, and the first success returns. deserialize_variant writes
// a single attempt; the functions for newtype variants, for variants with their own function and
// for unit values are also used by internally tagged enums. They all expect a deserializer bound
// as __deserializer.
Fragment deserialize(const Parameters& params, const std::vector<Variant>& variants,
                     const internals::attr::Container& container_attrs,
                     const syntax::Optional<syntax::TokenStream>& first_attempt) {
  std::vector<fragment::Expr> attempts;
  for (const Variant& variant : variants) {
    if (variant.attrs.skip_deserializing()) continue;
    // Attempts keep the order of the variants, and that order decides between variants that accept
    // the same input. For A(u64) followed by B(u64), the number 5 gives A, and B is not reached.
    // The Expr form lets a block stand to the right of the = in the if let.
    attempts.push_back(fragment::Expr{deserialize_variant(params, variant, container_attrs)});
  }
  std::string message = expecting_text(
      syntax::format("data did not match any variant of untagged enum {}", params.type_name()), container_attrs);
  // Every attempt reads the same buffer by reference, so a failed attempt
  // leaves the input intact for the next; only the final message reaches
  // the caller.
  static const syntax::Template body(R"(
      let __content = _kavro::de::DeserializeSeed::deserialize(_kavro::#private::de::ContentVisitor::new(), __deserializer)?;
      let __deserializer = _kavro::#private::de::ContentRefDeserializer::<__D::Error>::new(&__content);
      #first_attempt
      #(
          if let _kavro::#private::Ok(__ok) = #attempts {
              return _kavro::#private::Ok(__ok);
          }
      )*
      _kavro::#private::Err(_kavro::de::Error::custom(#message)))");
  // first_attempt is placed after the buffer is set up and before the variants, so it can read
  // __deserializer and return ahead of them. If each variant is skipped, the repetition is empty
  // and the code falls through to the error.
  return Fragment{Fragment::Block, body.expand({{"private", private_::Private{}},
                                                {"first_attempt", first_attempt},
                                                {"attempts", attempts},
                                                {"message", syntax::Literal::string(message)}})};
}

// Calls the user's function directly, since a deserializer is already at hand; the externally
// tagged form has to go through a wrapper type instead. The flag false tells the closure builder
// that it receives the function's result unwrapped.
Fragment deserialize_variant_with(const Parameters& params, const Variant& variant,
                                  const syntax::ExprPath& deserialize_with) {
  return Fragment{Fragment::Block,
                  syntax::quote("_kavro::#private::Result::map(#path(__deserializer), #unwrap)",
                                {{"private", private_::Private{}},
                                 {"path", deserialize_with},
                                 {"unwrap", unwrap_to_variant_closure(params, variant, false)}})};
}

// Builds the value of a variant that reads no content. The optional drives the repetition: without
// fields it expands to E::V, and with a field it expands once to E::V(missing). Just the first
// field is filled, and in parentheses, so this suits unit variants and newtype variants with a
// skipped field.
syntax::TokenStream unit_variant_value(const Parameters& params, const Variant& variant,
                                       const internals::attr::Container& container_attrs) {
  syntax::Optional<fragment::Expr> missing;
  if (!variant.fields.empty()) missing = fragment::Expr{expr_is_missing(variant.fields[0], container_attrs)};
  return syntax::quote("#this_value::#variant #((#missing))*",
                       {{"this_value", params.this_value}, {"variant", variant.ident}, {"missing", missing}});
}

// Writes one attempt as code that evaluates to a Result, which deserialize tests with if let. As
// in the other representations, a deserialize_with on the variant comes before the style, and the
// effective style decides the rest.
Fragment deserialize_variant(const Parameters& params, const Variant& variant,
                             const internals::attr::Container& container_attrs) {
  if (const syntax::ExprPath* with = variant.attrs.deserialize_with()) {
    return deserialize_variant_with(params, variant, *with);
  }
  switch (effective_style(variant)) {
    case Style::Unit: {
      // The match keeps a failure as a value. A ? here would return from the enclosing function at
      // the first unit variant that does not fit, and the variants after it would not be tried.
      static const syntax::Template unit(R"(
          match _kavro::Deserializer::deserialize_any(
              __deserializer,
              _kavro::#private::de::UntaggedUnitVisitor::new(#type_name, #variant_name)
          ) {
              _kavro::#private::Ok(()) => _kavro::#private::Ok(#value),
              _kavro::#private::Err(__err) => _kavro::#private::Err(__err),
          })");
      return Fragment{Fragment::Expression,
                      unit.expand({{"private", private_::Private{}},
                                   {"type_name", syntax::Literal::string(params.type_name())},
                                   {"variant_name", syntax::Literal::string(variant.ident.to_string())},
                                   {"value", unit_variant_value(params, variant, container_attrs)}})};
    }
    case Style::Newtype:
      return deserialize_newtype_variant(variant.ident, params, variant.fields[0]);
    case Style::Tuple:
      return tuple::deserialize(params, variant.fields, container_attrs, TupleMode::untagged(variant.ident));
    case Style::Struct:
      return struct_::deserialize(params, variant.fields, container_attrs, StructMode::untagged(variant.ident));
  }
  // The four styles all return above, so this is reached only with a style value outside the
  // enumeration.
  syntax::panic("internal error: entered unreachable code");
}

// Reads the single field straight from __deserializer and wraps it in the variant. The field is
// not checked for being skipped, so callers choose this function by the effective style.
Fragment deserialize_newtype_variant(const syntax::Ident& variant_ident, const Parameters& params, const Field& field) {
  private_::Private priv;
  if (const syntax::ExprPath* with = field.attrs.deserialize_with()) {
    // The annotation fixes the success type to the field's type and leaves the error type to
    // inference, so a function returning another type fails to compile at this binding.
    static const syntax::Template through_function(R"(
        let __value: _kavro::#private::Result<#ty, _> = #path(__deserializer);
        _kavro::#private::Result::map(__value, #this_value::#variant))");
    return Fragment{Fragment::Block, through_function.expand({{"private", priv},
                                                              {"ty", *field.ty},
                                                              {"path", *with},
                                                              {"this_value", params.this_value},
                                                              {"variant", variant_ident}})};
  }
  // The trait call points at the field, so an unmet bound is reported there.
  syntax::TokenStream call = syntax::quote_spanned(syntax::first_span_of(*field.source),
                                                   "<#ty as _kavro::Deserialize>::deserialize", {{"ty", *field.ty}});
  syntax::quote_into(call, "(__deserializer)");
  // The constructor serves as the mapping function, and an error passes through unchanged. For a
  // String field in E::V this gives map(<String as
  // _kavro::Deserialize>::deserialize(__deserializer), E::V).
  return Fragment{Fragment::Expression,
                  syntax::quote("_kavro::#private::Result::map(#call, #this_value::#variant)",
                                {{"private", priv},
                                 {"call", call},
                                 {"this_value", params.this_value},
                                 {"variant", variant_ident}})};
}

}  // namespace de::enum_untagged
