// The deprecation allowance: the generated implementation names the user's
// item and its variants, so when the item itself is deprecated, or already
// allows deprecation warnings, the implementation gets `#[allow(deprecated)]`
// rather than warning about the user's own code.
#pragma once

#include <vector>

#include "syntax/token.h"

namespace syntax {
struct Attribute;
struct DeriveInput;
}  // namespace syntax

namespace deprecated {

// `#[allow(deprecated)]` at the call site, or nothing.
syntax::TokenStream allow_deprecated(const syntax::DeriveInput& input);

// The item's own attributes, or for an enum those of any variant; fields are
// never looked at.
bool should_allow_deprecated(const syntax::DeriveInput& input);

// `#[deprecated]` in any form, or `#[allow(..., deprecated, ...)]`.
bool contains_deprecated(const std::vector<syntax::Attribute>& attrs);

}  // namespace deprecated
