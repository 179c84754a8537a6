//! The bridge between the compiler's token streams and the C++ engine behind
//! `kavro_derive`: items flattened into the engine's buffer, answers rebuilt
//! into tokens, across the C ABI. The engine itself is linked by the
//! `kavro_derive_engine` crate, which a crate calling this one depends on too.

extern crate proc_macro;

#[doc(hidden)]
pub mod abi;
mod convert;
mod timings;
#[doc(hidden)]
pub mod wire;

use proc_macro::TokenStream;

pub use abi::{Derive, EngineOutput, EntryPoint};

/// Runs one derive through the engine. A panic of the engine becomes a
/// panic here, which the compiler reports as a failed derive.
pub fn expand(derive: Derive, input: TokenStream) -> TokenStream {
    convert::expand(abi::kavro_engine_expand, derive as u32, input)
}

/// The same for a derive behind another entry point that answers in the
/// engine's buffer format, as the test rigs' derives do.
#[doc(hidden)]
pub fn expand_through(entry: EntryPoint, derive_id: u32, input: TokenStream) -> TokenStream {
    convert::expand(entry, derive_id, input)
}
