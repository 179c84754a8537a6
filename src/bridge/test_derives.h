// Derives that exist only for the end-to-end rigs, which check the bridge
// and the syntax tree through the compiler itself. They take the same road
// as the real ones; the proc-macro crate publishes them only with its
// `testing` feature.
#pragma once

#include "syntax/token.h"

namespace test_derives {

// The item unchanged but for its name, which gets the suffix `Echo`, so the
// copy compiles next to the original.
syntax::TokenStream echo(syntax::TokenStream input);

// An error at every identifier `__error_here` and one over every path that
// starts with the identifier `a` (`a::b::C`); an item with neither gets one
// error over the whole item.
syntax::TokenStream error_at_marker(syntax::TokenStream input);

// Throws a C++ exception that is not one of the system's panics.
syntax::TokenStream throw_exception(syntax::TokenStream input);

// The item parsed and printed back by the syntax tree, with the suffix
// `Reprinted` on its name: the compiler then checks both the parse and the
// printing. A parse failure is answered with the parser's error.
syntax::TokenStream reprint(syntax::TokenStream input);

// Drops an error context without checking it.
syntax::TokenStream unchecked_ctxt(syntax::TokenStream input);

}  // namespace test_derives
