// The Serialize expander: the whole `#[derive(Serialize)]` expansion as the
// entry point sees it. The prologue, the body dispatch over the generators,
// and the two bodies that do not depend on the item's shape (conversion
// through `into`, transparent structs).
#pragma once

#include "fragment.h"
#include "internals/model_fwd.h"
#include "syntax/result.h"
#include "syntax/token.h"

namespace syntax {
struct DeriveInput;
struct Type;
}  // namespace syntax

namespace ser {

struct Parameters;

// Rewrites `Self` in `input` first; every later step reads the rewritten
// item. Gives every recorded user error together, or the expansion.
syntax::Result<syntax::TokenStream> expand_derive_serialize(syntax::DeriveInput& input);

// Identifier enums exist to be deserialized only.
void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

fragment::Fragment serialize_body(const internals::ast::Container& container, const Parameters& params);
fragment::Fragment serialize_into(const Parameters& params, const syntax::Type& into);
fragment::Fragment serialize_transparent(const internals::ast::Container& container, const Parameters& params);

}  // namespace ser
