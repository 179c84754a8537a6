// The engine's entry points: one per derive, each taking the item's tokens as
// the compiler hands them over and giving the expansion, or the compile errors
// that replace it. A system panic leaves them as a syntax::Panic.
#pragma once

#include "internals/derive_kind.h"
#include "syntax/result.h"
#include "syntax/token.h"

// The expansion as a value: the generated tokens, or the error that the
// entry points below render as compile errors. kavro-expand reports errors
// itself from this.
syntax::Result<syntax::TokenStream> expand_derive(internals::DeriveKind kind, syntax::TokenStream input);

syntax::TokenStream derive_serialize(syntax::TokenStream input);
syntax::TokenStream derive_deserialize(syntax::TokenStream input);

// Derives that exist only for the end-to-end rigs, which check the bridge
// through the compiler itself. They take the same road as the real ones.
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
