// Internally tagged variant bodies.
#include "ser/enum_internally.h"

#include "fragment.h"
#include "internals/ast.h"
#include "private.h"
#include "ser/field_statements.h"
#include "ser/parameters.h"
#include "ser/serialize_with.h"
#include "ser/variant_content.h"
#include "ser/variant_context.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser::enum_internally {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Builds the match-arm body for one variant of an enum whose tag travels with the variant's own
// content. A variant-level `serialize_with` is looked at first and wins over the style; otherwise
// the effective style picks a struct holding just the tag, a call to the runtime's
// `serialize_tagged_newtype`, or a struct body that carries the tag. The templates here refer to
// `__serializer`, so the generated code around the fragment has to bind that name.
Fragment serialize_internally_tagged_variant(const Parameters& params, const Variant& variant,
                                             const internals::attr::Container& container_attrs,
                                             const std::string& tag) {
  const internals::name::Name& type_name = container_attrs.name().serialize_name();
  const internals::name::Name& variant_name = variant.attrs.name().serialize_name();
  // The runtime's messages name the source identifiers, never the renames.
  syntax::Literal enum_ident = syntax::Literal::string(params.type_name());
  syntax::Literal variant_ident = syntax::Literal::string(variant.ident.to_string());
  syntax::Literal tag_literal = syntax::Literal::string(tag);
  // Shared by the `serialize_with` branch and the newtype arm, which fill it alike except for the
  // span of `#func` and the content in `#expr`.
  static const syntax::Template tagged_newtype(
      "#func(__serializer, #enum_ident, #variant_ident, #tag, #variant_name, #expr,)");
  if (const syntax::ExprPath* with = variant.attrs.serialize_with()) {
    return Fragment{Fragment::Expression,
                    tagged_newtype.expand({{"func", syntax::quote("_kavro::#private::ser::serialize_tagged_newtype",
                                                                  {{"private", private_::Private{}}})},
                                           {"enum_ident", enum_ident},
                                           {"variant_ident", variant_ident},
                                           {"tag", tag_literal},
                                           {"variant_name", variant_name},
                                           {"expr", wrap_serialize_variant_with(params, *with, variant)}})};
  }
  // A newtype variant whose field has `skip_serializing` arrives here as `Unit`, so it is written
  // as the tag alone and the newtype arm can count on `fields[0]` being serialized.
  switch (effective_style(variant)) {
    case Style::Unit:
      return serialize_tag_struct(type_name, tag_literal, syntax::to_token_stream(variant_name));
    case Style::Newtype: {
      const Field& field = variant.fields[0];
      // The module identifier stays at the call site inside the spanned path.
      syntax::TokenStream func = syntax::quote_spanned(
          syntax::first_span_of(*field.source), "_kavro::#private::ser::serialize_tagged_newtype", {{"private", private_::Private{}}});
      return Fragment{Fragment::Expression, tagged_newtype.expand({{"func", func},
                                                                   {"enum_ident", enum_ident},
                                                                   {"variant_ident", variant_ident},
                                                                   {"tag", tag_literal},
                                                                   {"variant_name", variant_name},
                                                                   {"expr", newtype_field_expr(params, field)}})};
    }
    case Style::Struct:
      // The struct takes the container's name, not the variant's. With tag `t` and 70 plain fields
      // in `V` of enum `E`, the call opens `"E"` with length `0 + 70 + 1`, the last term being the
      // tag.
      return serialize_struct_variant(StructVariantContext{StructVariantContext::InternallyTagged{&tag, &variant_name}},
                                      params, variant.fields, type_name);
    // Only a tuple variant without `serialize_with` gets here, and it ends in the panic below.
    case Style::Tuple:
      break;
  }
  syntax::panic("internal error: entered unreachable code: checked in kavro_derive_internals");
}

}  // namespace ser::enum_internally
