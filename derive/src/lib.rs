//! `#[derive(Serialize)]` and `#[derive(Deserialize)]` for the kavro
//! serialization runtime. The derives are written in C++ (the engine, in the
//! repository's `src/`, compiled by the `kavro_derive_engine` crate and
//! reached through `kavro_derive_bridge`); this crate only names them for the
//! compiler.

extern crate proc_macro;

// Links the engine the bridge calls into.
extern crate kavro_derive_engine;

use kavro_derive_bridge::Derive;
use proc_macro::TokenStream;

#[doc = include_str!("../doc/serialize.md")]
#[doc = include_str!("../doc/attributes.md")]
#[proc_macro_derive(Serialize, attributes(kavro))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    kavro_derive_bridge::expand(Derive::Serialize, input)
}

#[doc = include_str!("../doc/deserialize.md")]
#[doc = include_str!("../doc/attributes.md")]
#[proc_macro_derive(Deserialize, attributes(kavro))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    kavro_derive_bridge::expand(Derive::Deserialize, input)
}
