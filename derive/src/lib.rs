//! `#[derive(Serialize)]` and `#[derive(Deserialize)]` for the kavro
//! serialization runtime. The derives are written in C++ (the engine, in the
//! repository's `src/`); this crate moves the item's tokens to the engine and
//! its answer back to the compiler.

extern crate proc_macro;

mod convert;
mod engine;
mod wire;

use proc_macro::TokenStream;

use engine::DeriveId;

#[proc_macro_derive(Serialize, attributes(kavro))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::Serialize, input)
}

#[proc_macro_derive(Deserialize, attributes(kavro))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::Deserialize, input)
}

/// Re-emits the item with `Echo` appended to its name.
#[cfg(feature = "testing")]
#[proc_macro_derive(Echo)]
pub fn derive_echo(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::Echo, input)
}

/// Errors at each identifier `__error_here` and over each path `a::...`, or
/// over the whole item when it has neither.
#[cfg(feature = "testing")]
#[proc_macro_derive(ErrorAtMarker)]
pub fn derive_error_at_marker(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::ErrorAtMarker, input)
}

/// The engine throws a C++ exception.
#[cfg(feature = "testing")]
#[proc_macro_derive(Throw)]
pub fn derive_throw(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::Throw, input)
}

/// Parses the item and re-emits it as the syntax tree prints it, with
/// `Reprinted` appended to its name.
#[cfg(feature = "testing")]
#[proc_macro_derive(Reprint)]
pub fn derive_reprint(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::Reprint, input)
}

/// The engine drops an error context without checking it.
#[cfg(feature = "testing")]
#[proc_macro_derive(UncheckedCtxt)]
pub fn derive_unchecked_ctxt(input: TokenStream) -> TokenStream {
    convert::expand(DeriveId::UncheckedCtxt, input)
}
