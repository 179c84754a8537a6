// Enum dispatch, mixed untagged variants and the variant identifier.
#include "de/enum_.h"

#include <cstddef>

#include "de/enum_adjacently.h"
#include "de/enum_externally.h"
#include "de/enum_internally.h"
#include "de/enum_untagged.h"
#include "de/field_values.h"
#include "de/identifier.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de::enum_ {

using fragment::Fragment;
using internals::ast::Variant;
using internals::attr::TagType;

// The number is taken from i before skipped variants are dropped: for A, a skipped B, and C the
// result holds __field0 and __field2. The entries point into variants, so that vector must outlive
// them and stay unchanged.
std::vector<DeserializedVariant> deserialized_variants(const std::vector<Variant>& variants) {
  std::vector<DeserializedVariant> out;
  for (size_t i = 0; i < variants.size(); ++i) {
    if (!variants[i].attrs.skip_deserializing()) out.push_back(DeserializedVariant{&variants[i], field_i(i)});
  }
  return out;
}

// Splits at the first untagged variant. For A, B and an untagged C the split is at 2: A and B are
// read by the container's representation, C by the untagged one. Without an untagged variant the
// whole list goes to one representation.
Fragment deserialize(const Parameters& params, const std::vector<Variant>& variants,
                     const internals::attr::Container& container_attrs) {
  size_t first_untagged = 0;
  while (first_untagged < variants.size() && !variants[first_untagged].attrs.untagged()) ++first_untagged;
  if (first_untagged == variants.size()) return deserialize_homogeneous_enum(params, variants, container_attrs);

  // The model rejects untagged variants before tagged ones, so everything
  // from the first untagged variant on is untagged.
  std::vector<Variant> tagged(variants.begin(), variants.begin() + static_cast<std::ptrdiff_t>(first_untagged));
  // Both parts are copies, and the generators get references to them, so they must live until the
  // return. The tagged part starts at the front, so its variants keep their positions and
  // identifiers.
  std::vector<Variant> untagged(variants.begin() + static_cast<std::ptrdiff_t>(first_untagged), variants.end());
  Fragment tagged_body = deserialize_homogeneous_enum(params, tagged, container_attrs);
  // The explicit error type fixes what the closure returns; its error is
  // dropped and the untagged variants get their turn.
  static const syntax::Template first_attempt(R"(
      if let _kavro::#private::Result::<_, __D::Error>::Ok(__ok) = (|| #tagged)() {
          return _kavro::#private::Ok(__ok);
      })");
  // The closure confines a return or a question mark inside the tagged body, so a failure there
  // ends the attempt and not the whole function. Only Ok returns from the function.
  return enum_untagged::deserialize(
      params, untagged, container_attrs,
      first_attempt.expand({{"private", private_::Private{}}, {"tagged", fragment::Expr{std::move(tagged_body)}}}));
}

Fragment deserialize_homogeneous_enum(const Parameters& params, const std::vector<Variant>& variants,
                                      const internals::attr::Container& container_attrs) {
  const TagType& tag = container_attrs.tag();
  switch (tag.kind()) {
    case TagType::Kind::External:
      return enum_externally::deserialize(params, variants, container_attrs);
    case TagType::Kind::Internal:
      return enum_internally::deserialize(params, variants, container_attrs, tag.tag());
    case TagType::Kind::Adjacent:
      return enum_adjacently::deserialize(params, variants, container_attrs, tag.tag(), tag.content());
    case TagType::Kind::None:
      // Passes no first attempt, unlike the call for a mixed enum, so the untagged variants are
      // the whole body.
      return enum_untagged::deserialize(params, variants, container_attrs, std::nullopt);
  }
  syntax::panic("internal error: entered unreachable code");
}

std::pair<syntax::TokenStream, Fragment> prepare_enum_variant_enum(const std::vector<Variant>& variants) {
  std::vector<DeserializedVariant> deserialized = deserialized_variants(variants);

  // Only the first deserialized variant marked other is used, as the result for a name that
  // matches no variant. Without one this stays empty.
  syntax::Optional<syntax::TokenStream> fallthrough;
  for (const DeserializedVariant& d : deserialized) {
    if (!d.variant->attrs.other()) continue;
    fallthrough = syntax::quote("_kavro::#private::Ok(__Field::#id)", {{"private", private_::Private{}}, {"id", d.id}});
    break;
  }

  // The list constant and the identifier are made from the same entries, so a skipped variant is
  // absent from both. Each entry borrows the aliases held by the variant.
  std::vector<FieldWithAliases> entries;
  for (const DeserializedVariant& d : deserialized) {
    entries.push_back(FieldWithAliases{d.id, &d.variant->attrs.aliases()});
  }
  syntax::TokenStream variants_item = identifier::names_const("VARIANTS", entries);
  Fragment identifier_block = identifier::deserialize_generated(entries, {}, false, true, std::nullopt, fallthrough);
  return {std::move(variants_item), std::move(identifier_block)};
}

}  // namespace de::enum_
