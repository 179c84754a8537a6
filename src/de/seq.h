// The element-by-element `visit_seq` body that tuple structs, tuple variants
// and braced structs share, and the container-default binding it and the map
// body start with.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace de {

struct Parameters;

// The body of `visit_seq`: one statement per field, then the value built
// with `type_path` (braced with `is_struct`, else parenthesized).
// `expecting` is the generator's chosen text, the base of the length text.
fragment::Fragment deserialize_seq(const syntax::TokenStream& type_path, const Parameters& params,
                                   const std::vector<internals::ast::Field>& fields, bool is_struct,
                                   const internals::attr::Container& container_attrs, std::string_view expecting);

// The value of a deserialized field when the sequence ended before it.
syntax::TokenStream expr_is_missing_seq(size_t index, const internals::ast::Field& field,
                                        const internals::attr::Container& container_attrs,
                                        std::string_view expecting);

// `#[inline] fn visit_seq<__A>(self, __seq: __A) ... { BODY }`; the sequence
// parameter is `_` when no element is read.
syntax::TokenStream visit_seq_method(const Parameters& params, bool reads_elements, fragment::Fragment body);

// `let __default: TYPE = ...;` by the container's default, or nothing. TYPE
// is `value_type`, or `Self::Value` for the visitors that build the value.
syntax::TokenStream let_default(const internals::attr::Container& container_attrs,
                                const syntax::Optional<syntax::TokenStream>& value_type = std::nullopt);

}  // namespace de
