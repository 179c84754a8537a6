// Externally tagged variant bodies.
#include "ser/enum_externally.h"

#include "fragment.h"
#include "internals/ast.h"
#include "ser/field_statements.h"
#include "ser/serialize_with.h"
#include "ser/variant_content.h"
#include "ser/variant_context.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser::enum_externally {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Maps a variant to one Serializer call, which receives both the index and the name of the
// variant. The style decides which call it is, unless a custom function is given.
Fragment serialize_externally_tagged_variant(const Parameters& params, const Variant& variant,
                                             uint32_t variant_index,
                                             const internals::attr::Container& container_attrs) {
  const internals::name::Name& type_name = container_attrs.name().serialize_name();
  const internals::name::Name& variant_name = variant.attrs.name().serialize_name();
  // The suffix fixes the literal's type, so index 3 is written as `3u32`.
  syntax::Literal index = syntax::Literal::integer(variant_index, "u32");
  // A custom function produces one value, so the variant is written as a newtype variant around
  // the wrapper, whatever its declared style. Even a unit variant takes this form, which is why
  // the test precedes the switch.
  if (const syntax::ExprPath* with = variant.attrs.serialize_with()) {
    static const syntax::Template through_wrapper(R"(
        _kavro::Serializer::serialize_newtype_variant(__serializer, #type_name, #index, #variant_name, #wrap,))");
    return Fragment{Fragment::Expression,
                    through_wrapper.expand({{"type_name", type_name},
                                            {"index", index},
                                            {"variant_name", variant_name},
                                            {"wrap", wrap_serialize_variant_with(params, *with, variant)}})};
  }
  // The effective style picks the call, so a body may ignore fields that the arm's pattern has
  // bound.
  switch (effective_style(variant)) {
    case Style::Unit: {
      static const syntax::Template unit(R"(
          _kavro::Serializer::serialize_unit_variant(__serializer, #type_name, #index, #variant_name,))");
      return Fragment{Fragment::Expression,
                      unit.expand({{"type_name", type_name}, {"index", index}, {"variant_name", variant_name}})};
    }
    case Style::Newtype: {
      // The function path carries the field's span, so when the field's type does not implement
      // Serialize the error appears at the field and not at the derive.
      const Field& field = variant.fields[0];
      return Fragment{
          Fragment::Expression,
          syntax::quote("#func(__serializer, #type_name, #index, #variant_name, #expr,)",
                        {{"func", syntax::quote_spanned(syntax::first_span_of(*field.source),
                                                        "_kavro::Serializer::serialize_newtype_variant")},
                         {"type_name", type_name},
                         {"index", index},
                         {"variant_name", variant_name},
                         {"expr", newtype_field_expr(params, field)}})};
    }
    // The context tells the shared generator to open a tuple variant, not a plain tuple. It holds
    // pointers to the names, which have to remain valid until the call returns.
    case Style::Tuple:
      return serialize_tuple_variant(
          TupleVariantContext{TupleVariantContext::ExternallyTagged{&type_name, variant_index, &variant_name}},
          params, variant.fields);
    // The type name travels as the last argument here, so this context holds just the index and
    // the variant's name.
    case Style::Struct:
      return serialize_struct_variant(
          StructVariantContext{StructVariantContext::ExternallyTagged{variant_index, &variant_name}}, params,
          variant.fields, type_name);
  }
  // The four styles return above, so this is reached only by a value outside the enumeration.
  syntax::panic("internal error: entered unreachable code");
}

}  // namespace ser::enum_externally
