// Derives that exist only for the end-to-end rigs, which check the bridge
// and the syntax tree through the compiler itself. They take the same road
// as the real ones, through an entry point of their own; the proc-macro
// crate tests/rig_derives publishes them, and the engine users get holds
// none of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bridge/abi.h"
#include "syntax/token.h"

extern "C" uint32_t kavro_rig_expand(uint32_t derive_id, const uint8_t* input, size_t input_len,
                                     KavroEngineOutput* output) noexcept;

namespace rig_derives {

// The ids kavro_rig_expand knows; tests/rig_derives/src/lib.rs has the same.
enum class RigDerive : uint32_t {
  Echo = 0,
  ErrorAtMarker = 1,
  Throw = 2,
  UncheckedCtxt = 3,
  Reprint = 4,
  // The real derives, answered token by token: what the return path's runs
  // of text are checked against.
  SerializeTokenByToken = 5,
  DeserializeTokenByToken = 6,
};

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

}  // namespace rig_derives
