// Identifier visitors: the code that recognises a field or variant name (as
// text, bytes or an index, or for structs with flattened fields any
// primitive key). Used for the hidden `__Field` enum of structs and tagged
// enums, and for a user's enum marked `field_identifier` or
// `variant_identifier`, which is then itself the identifier type; with the
// `FIELDS` or `VARIANTS` list of the names they accept.
#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace de {

struct Parameters;

// One entry of an identifier list: the identifier the generated arms name,
// and every name that selects it (borrowed from the model, byte order).
struct FieldWithAliases {
  syntax::Ident ident;
  const std::set<internals::name::Name>* aliases;
};

namespace identifier {

// The visitor methods only (items for an `impl Visitor` block whose
// `type Value` the caller writes). `this_value` is the path in front of
// `::IDENT` in every successful arm. `by_name_only` are entries that their
// names select after the fields' names, with no index and not counted among
// the fields. `borrowed_lifetime` is the lifetime of the borrowed methods'
// input, `'de` unless the visitor is for `'static`.
fragment::Fragment deserialize_identifier(const syntax::TokenStream& this_value,
                                          const std::vector<FieldWithAliases>& fields,
                                          const std::vector<FieldWithAliases>& by_name_only, bool is_variant,
                                          const syntax::Optional<syntax::TokenStream>& fallthrough,
                                          const syntax::Optional<syntax::TokenStream>& fallthrough_borrowed,
                                          bool collect_other_fields, syntax::Optional<std::string_view> expecting,
                                          const syntax::Lifetime& borrowed_lifetime = syntax::Lifetime::make("'de"));

// The hidden `enum __Field` with its visitor and `Deserialize`
// implementation. `ignore_variant` is printed after the entries exactly as
// given (with its trailing comma); `by_name_only` is as above, its variants
// among those `ignore_variant` declares.
fragment::Fragment deserialize_generated(const std::vector<FieldWithAliases>& fields,
                                         const std::vector<FieldWithAliases>& by_name_only, bool has_flatten,
                                         bool is_variant, const syntax::Optional<syntax::TokenStream>& ignore_variant,
                                         const syntax::Optional<syntax::TokenStream>& fallthrough);

// `#[doc(hidden)] const CONSTANT: &'static [&'static str] = &[...];` with
// every name of every entry, in order: the `FIELDS` or `VARIANTS` list that
// the unknown-name errors and the deserializer calls name.
syntax::TokenStream names_const(std::string_view constant, const std::vector<FieldWithAliases>& entries);

// The whole `deserialize` body for a user's identifier enum.
fragment::Fragment deserialize_custom(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                                      const internals::attr::Container& container_attrs);

}  // namespace identifier

}  // namespace de
