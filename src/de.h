// The Deserialize expander: the whole `#[derive(Deserialize)]` expansion as
// the entry point sees it. The prologue with its two preconditions, the body
// dispatch over the generators, and the three bodies that do not depend on
// the item's shape (`from`, `try_from`, transparent structs).
#pragma once

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/optional.h"
#include "syntax/result.h"
#include "syntax/token.h"

namespace syntax {
struct DeriveInput;
struct Type;
}  // namespace syntax

namespace de {

struct Parameters;

// Rewrites `Self` in `input` first; every later step reads the rewritten
// item. Gives every recorded user error together, or the expansion.
syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::DeriveInput& input);

// `precondition_sized`, then `precondition_no_de_lifetime`.
void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);
// A value is built on the stack, so its type must be sized.
void precondition_sized(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);
// The implementation declares `'de` itself.
void precondition_no_de_lifetime(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

fragment::Fragment deserialize_body(const internals::ast::Container& container, const Parameters& params);
fragment::Fragment deserialize_from(const syntax::Type& from);
fragment::Fragment deserialize_try_from(const syntax::Type& try_from);
fragment::Fragment deserialize_transparent(const internals::ast::Container& container, const Parameters& params);
// Deserialization in place is not generated.
syntax::Optional<fragment::Fragment> deserialize_in_place_body();

}  // namespace de
