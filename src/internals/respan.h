// Gives tokens one span: code the engine builds in place of a user's token
// (the item's own type standing for `Self`) points back at that token.
#pragma once

#include "syntax/span.h"
#include "syntax/token.h"

namespace internals::respan {

// A copy of `stream` in which every token, at every depth, carries `span`.
syntax::TokenStream respan(const syntax::TokenStream& stream, syntax::Span span);

// A copy of `token` at `span`; a group gets it on both delimiters and on
// everything inside.
syntax::TokenTree respan_token(const syntax::TokenTree& token, syntax::Span span);

}  // namespace internals::respan
