// Untagged variant bodies.
#include "ser/enum_untagged.h"

#include "fragment.h"
#include "internals/ast.h"
#include "ser/field_statements.h"
#include "ser/serialize_with.h"
#include "ser/variant_content.h"
#include "ser/variant_context.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser::enum_untagged {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Builds the match-arm body that writes a variant's content with neither tag nor variant name. A
// variant-level `serialize_with` is wrapped and serialized whole, before the style is considered;
// otherwise the effective style chooses between a unit, the single field itself, a tuple and a
// struct.
Fragment serialize_untagged_variant(const Parameters& params, const Variant& variant,
                                    const internals::attr::Container& container_attrs) {
  if (const syntax::ExprPath* with = variant.attrs.serialize_with()) {
    return Fragment{Fragment::Expression,
                    syntax::quote("_kavro::Serialize::serialize(#wrap, __serializer)",
                                  {{"wrap", wrap_serialize_variant_with(params, *with, variant)}})};
  }
  // Reading `variant.style` instead would make a newtype variant with a skipped field serialize
  // that field; here it becomes `serialize_unit`.
  switch (effective_style(variant)) {
    case Style::Unit:
      return Fragment{Fragment::Expression, syntax::quote("_kavro::Serializer::serialize_unit(__serializer)")};
    case Style::Newtype: {
      const Field& field = variant.fields[0];
      // The called path carries the span of the field's first token, so a compiler error about the
      // call, such as a missing `Serialize`, points at the field.
      return Fragment{Fragment::Expression,
                      syntax::quote("#func(#expr, __serializer)",
                                    {{"func", syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::Serialize::serialize")},
                                     {"expr", newtype_field_expr(params, field)}})};
    }
    case Style::Tuple:
      return serialize_tuple_variant(TupleVariantContext{TupleVariantContext::Untagged{}}, params, variant.fields);
    case Style::Struct:
      // The untagged context carries no name, so the container's serialized name is passed for the
      // struct.
      return serialize_struct_variant(StructVariantContext{StructVariantContext::Untagged{}}, params, variant.fields,
                                      container_attrs.name().serialize_name());
  }
  syntax::panic("internal error: entered unreachable code");
}

}  // namespace ser::enum_untagged
