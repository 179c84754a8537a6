// Internally tagged enums.
#include "de/enum_internally.h"

#include "de/enum_.h"
#include "de/enum_untagged.h"
#include "de/field_values.h"
#include "de/parameters.h"
#include "de/struct_.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de::enum_internally {

using fragment::Fragment;
using internals::ast::Style;
using internals::ast::Variant;

// Builds the Rust code that deserializes an internally tagged enum in two steps. A deserialize_any
// call with a TaggedContentVisitor yields the tag, as a __Field, together with the buffered
// content; a match on the tag then picks the arm that reads this content. The arm bodies come from
// deserialize_internally_tagged_variant, which shares the enum_untagged functions for newtype
// variants and for variants with their own function, because those also read from whatever
// __deserializer is in scope.
Fragment deserialize(const Parameters& params, const std::vector<Variant>& variants,
                     const internals::attr::Container& container_attrs, const std::string& tag) {
  // `VARIANTS` is named by the identifier block's unknown-variant error.
  auto [variants_item, variant_visitor] = enum_::prepare_enum_variant_enum(variants);
  std::vector<syntax::TokenStream> arms;
  for (const enum_::DeserializedVariant& d : enum_::deserialized_variants(variants)) {
    arms.push_back(syntax::quote(
        "__Field::#id => #body",
        {{"id", d.id},
         {"body", fragment::Match{deserialize_internally_tagged_variant(params, *d.variant, container_attrs)}}}));
  }
  std::string expecting =
      expecting_text(syntax::format("internally tagged enum {}", params.type_name()), container_attrs);
  // The order matters: the second __deserializer shadows the first, which the deserialize_any call
  // has already consumed, so the arms read the buffer under the usual name. The error type stays
  // __D::Error, so errors from the arms and from the first read can leave through the same return
  // type.
  static const syntax::Template body(R"(
      #variant_visitor
      #variants_item
      let (__tag, __content) = _kavro::Deserializer::deserialize_any(
          __deserializer,
          _kavro::#private::de::TaggedContentVisitor::<__Field>::new(#tag, #expecting)
      )?;
      let __deserializer = _kavro::#private::de::ContentDeserializer::<__D::Error>::new(__content);
      match __tag {
          #(#arms)*
      })");
  return Fragment{Fragment::Block, body.expand({{"variant_visitor", fragment::Stmts{std::move(variant_visitor)}},
                                                {"variants_item", variants_item},
                                                {"private", private_::Private{}},
                                                {"tag", syntax::Literal::string(tag)},
                                                {"expecting", syntax::Literal::string(expecting)},
                                                {"arms", std::move(arms)}})};
}

Fragment deserialize_internally_tagged_variant(const Parameters& params, const Variant& variant,
                                               const internals::attr::Container& container_attrs) {
  // Tested before the style, so the function named on the variant takes over whatever the
  // variant's fields are.
  if (const syntax::ExprPath* with = variant.attrs.deserialize_with()) {
    return enum_untagged::deserialize_variant_with(params, variant, *with);
  }
  // This uses the effective style, unlike the externally tagged form. deserialize_newtype_variant
  // does not look at whether its field is skipped, so that case has to be sorted out here, and the
  // Unit branch can fill in such a field.
  switch (effective_style(variant)) {
    case Style::Unit: {
      static const syntax::Template unit(R"(
          _kavro::Deserializer::deserialize_any(
              __deserializer,
              _kavro::#private::de::InternallyTaggedUnitVisitor::new(#type_name, #variant_name)
          )?;
          _kavro::#private::Ok(#value))");
      // The visitor gets the type's and the variant's own identifiers, not their renamed forms.
      // Its result is dropped, but the ? still returns its error before the value is built.
      return Fragment{Fragment::Block,
                      unit.expand({{"private", private_::Private{}},
                                   {"type_name", syntax::Literal::string(params.type_name())},
                                   {"variant_name", syntax::Literal::string(variant.ident.to_string())},
                                   {"value", enum_untagged::unit_variant_value(params, variant, container_attrs)}})};
    }
    case Style::Newtype:
      return enum_untagged::deserialize_newtype_variant(variant.ident, params, variant.fields[0]);
    case Style::Struct:
      return struct_::deserialize(params, variant.fields, container_attrs,
                                  StructMode::internally_tagged(variant.ident));
    case Style::Tuple:
      break;
  }
  // `tag` on an enum with a tuple variant is rejected by the model.
  syntax::panic("internal error: entered unreachable code: checked in kavro_derive_internals");
}

}  // namespace de::enum_internally
