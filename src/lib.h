// The engine's entry points: one per derive, each taking the item's tokens as
// the compiler hands them over and giving the expansion, or the compile errors
// that replace it. A system panic leaves them as a syntax::Panic.
#pragma once

#include "internals/derive_kind.h"
#include "syntax/function_ref.h"
#include "syntax/result.h"
#include "syntax/token.h"

// The expansion as a value: the generated tokens, or the error that the
// entry points below render as compile errors. kavro-expand reports errors
// itself from this.
syntax::Result<syntax::TokenStream> expand_derive(internals::DeriveKind kind, syntax::TokenStream input);

syntax::TokenStream derive_serialize(syntax::TokenStream input);
syntax::TokenStream derive_deserialize(syntax::TokenStream input);

// One expansion, as the entry points run it: the expander, then any panic
// that a destructor had to defer. Shared with the test rigs' derives.
using Expansion = syntax::FunctionRef<syntax::Result<syntax::TokenStream>(syntax::TokenStream&)>;
syntax::Result<syntax::TokenStream> run_expansion(syntax::TokenStream& input, Expansion expand);

// An expansion's tokens, or its error as compile_error! invocations.
syntax::TokenStream render(syntax::Result<syntax::TokenStream> expanded);
