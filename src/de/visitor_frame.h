// The hidden visitor that the unit, tuple and braced-struct generators all
// write alike: the `__Visitor` struct, the head of its `Visitor`
// implementation and the value that builds it; with the paths by which the
// visitor constructs the value, and the test for flattened fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "internals/model_fwd.h"
#include "syntax/token.h"

namespace de {

struct Parameters;

// `#[doc(hidden)] struct __Visitor<...> { marker: ..., lifetime: ..., }`
syntax::TokenStream visitor_struct(const Parameters& params);
// `impl<...> _kavro::de::Visitor<DELIFE> for __Visitor<...> { type Value = ...;
// fn expecting ... METHODS }`
syntax::TokenStream visitor_impl(const Parameters& params, std::string_view expecting, syntax::TokenStream methods);
// `__Visitor { marker: ..., lifetime: ..., }`
syntax::TokenStream visitor_value(const Parameters& params);

// The local identifier for a remote derive with getters (the value is built
// locally and converted), else the implemented type's value path; then
// `::VARIANT` when a variant is given.
syntax::TokenStream type_path(const Parameters& params, const syntax::Ident* variant);
// `RESULT`, or `Into::<THIS_TYPE TYPE_GENERICS>::into(RESULT)` with getters.
syntax::TokenStream construct_result(const Parameters& params, const syntax::TokenStream& result);

// The container's `expecting` replaces a generator's default text whole.
std::string expecting_text(std::string default_text, const internals::attr::Container& container_attrs);

// Whether some field is flattened and not skipped.
bool has_flatten(const std::vector<internals::ast::Field>& fields);

}  // namespace de
