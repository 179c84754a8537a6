// The enum match and its arms.
#include "ser/enum_.h"

#include <cstdint>
#include <limits>

#include "internals/ast.h"
#include "private.h"
#include "ser/arm_bindings.h"
#include "ser/enum_adjacently.h"
#include "ser/enum_externally.h"
#include "ser/enum_internally.h"
#include "ser/enum_untagged.h"
#include "ser/parameters.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;
using internals::attr::TagType;

namespace {

// The declared style decides the pattern, so a skipped newtype field is
// still bound.
syntax::TokenStream pattern(const Parameters& params, const Variant& variant) {
  // The match is on `*self`, a place behind a reference, so `ref` is needed to borrow the fields
  // instead of moving them out. A tuple variant A with two fields gives `A(ref __field0, ref
  // __field1)` after the type's path.
  switch (variant.style) {
    case Style::Tuple:
    case Style::Newtype:
      return syntax::quote("#this_value::#variant(#(ref #bindings),*)", {{"this_value", params.this_value},
                                                                          {"variant", variant.ident},
                                                                          {"bindings", arm_bindings(variant)}});
    case Style::Unit:
      return syntax::quote("#this_value::#variant", {{"this_value", params.this_value}, {"variant", variant.ident}});
    case Style::Struct:
      // The bindings of a struct variant are its field names, so the shorthand `{ ref a, ref b }`
      // selects the right fields without repeating them.
      return syntax::quote("#this_value::#variant { #(ref #bindings),* }", {{"this_value", params.this_value},
                                                                             {"variant", variant.ident},
                                                                             {"bindings", arm_bindings(variant)}});
  }
  syntax::panic("internal error: entered unreachable code");
}

// A skipped variant still needs an arm, or the generated match would not be exhaustive. The arm
// binds nothing and returns an error when such a value is serialized.
syntax::TokenStream skipped_arm(const Parameters& params, const Variant& variant) {
  syntax::TokenStream rest;
  // The rest pattern has to fit the declared style; for a unit variant it stays empty and the bare
  // path is the pattern.
  switch (variant.style) {
    case Style::Struct:
      rest = syntax::quote("{ .. }");
      break;
    case Style::Tuple:
    case Style::Newtype:
      rest = syntax::quote("( .. )");
      break;
    case Style::Unit:
      break;
  }
  // The text is put together during expansion from the Rust names, not the renamed ones: `the enum
  // variant E::B cannot be serialized`.
  std::string message =
      syntax::format("the enum variant {}::{} cannot be serialized", params.type_name(), variant.ident.to_string());
  return syntax::quote("#this_value::#variant #rest => _kavro::#private::Err(_kavro::ser::Error::custom(#message)),",
                       {{"this_value", params.this_value},
                        {"variant", variant.ident},
                        {"rest", rest},
                        {"private", private_::Private{}},
                        {"message", syntax::Literal::string(message)}});
}

Fragment variant_body(const Parameters& params, const Variant& variant, uint32_t variant_index,
                      const internals::attr::Container& container_attrs) {
  const TagType& tag = container_attrs.tag();
  // An `untagged` mark on the variant overrides the enum's own tagging, so one enum can mix tagged
  // arms with untagged ones.
  if (variant.attrs.untagged() || tag.kind() == TagType::Kind::None) {
    return enum_untagged::serialize_untagged_variant(params, variant, container_attrs);
  }
  switch (tag.kind()) {
    case TagType::Kind::External:
      return enum_externally::serialize_externally_tagged_variant(params, variant, variant_index, container_attrs);
    case TagType::Kind::Internal:
      return enum_internally::serialize_internally_tagged_variant(params, variant, container_attrs, tag.tag());
    case TagType::Kind::Adjacent:
      return enum_adjacently::serialize_adjacently_tagged_variant(params, variant, container_attrs, variant_index,
                                                                  tag.tag(), tag.content());
    // Handled before the switch; listed to cover the enumeration, it would end in the panic below.
    case TagType::Kind::None:
      break;
  }
  syntax::panic("internal error: entered unreachable code");
}

}  // namespace

Fragment serialize_enum(const Parameters& params, const std::vector<Variant>& variants,
                        const internals::attr::Container& container_attrs) {
  // Variant indices are written as u32 in the generated code; this bound keeps the cast in the
  // loop below from losing digits.
  if (static_cast<uint64_t>(variants.size()) > std::numeric_limits<uint32_t>::max()) {
    syntax::panic("assertion failed: variants.len() as u64 <= u64::from(u32::MAX)");
  }
  syntax::TokenStream arms;
  for (size_t i = 0; i < variants.size(); ++i) {
    // The index is the position in the full list, skipped variants included: with A, a skipped B
    // and C, C gets 2. Skipping a variant thus leaves the others' indices unchanged.
    arms.extend(serialize_variant(params, variants[i], static_cast<uint32_t>(i), container_attrs));
  }
  // The remote type may have variants the local copy does not list.
  if (container_attrs.remote() && container_attrs.non_exhaustive()) {
    // Match arms are tried in order and this pattern accepts every value, so it has to come after
    // the listed variants.
    static const syntax::Template unrecognized(R"(
        ref unrecognized => _kavro::#private::Err(_kavro::ser::Error::custom(
            _kavro::#private::ser::CannotSerializeVariant(unrecognized))),)");
    unrecognized.expand_into(arms, {{"private", private_::Private{}}});
  }
  // Matching on the dereferenced place also suits an enum without variants: Rust accepts an empty
  // match on an uninhabited type, but not on a reference to one.
  return Fragment{Fragment::Expression,
                  syntax::quote("match *#self { #arms }", {{"self", params.self_ident}, {"arms", std::move(arms)}})};
}

syntax::TokenStream serialize_variant(const Parameters& params, const Variant& variant, uint32_t variant_index,
                                      const internals::attr::Container& container_attrs) {
  // Tested before a body is generated, so the variant's other serialization attributes play no
  // part in a skipped arm.
  if (variant.attrs.skip_serializing()) return skipped_arm(params, variant);
  // The template has no trailing comma, unlike the one in skipped_arm, so fragment::Match has to
  // end the arm in a way that lets another follow.
  return syntax::quote(
      "#pattern => #body",
      {{"pattern", pattern(params, variant)},
       {"body", fragment::Match{variant_body(params, variant, variant_index, container_attrs)}}});
}

}  // namespace ser
