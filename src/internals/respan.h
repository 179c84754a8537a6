// Gives tokens one span: code the engine builds in place of a user's token
// (the item's own type standing for `Self`) points back at that token.
#pragma once

#include "syntax/span.h"
#include "syntax/token.h"

namespace internals::respan {

// A copy of `stream` in which every token, at every depth, carries `span`;
// a group gets it on both delimiters.
syntax::TokenStream respan(syntax::TokenView stream, syntax::Span span);

}  // namespace internals::respan
