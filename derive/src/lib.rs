//! `#[derive(Serialize)]` and `#[derive(Deserialize)]` for the kavro
//! serialization runtime. The derives are written in C++ (the engine, in the
//! repository's `src/`, compiled by the `kavro_derive_engine` crate); this
//! crate only names them for the compiler.

extern crate proc_macro;

use kavro_derive_engine::Derive;
use proc_macro::TokenStream;

#[doc = include_str!("../doc/serialize.md")]
#[doc = include_str!("../doc/attributes.md")]
#[proc_macro_derive(Serialize, attributes(kavro))]
pub fn derive_serialize(input: TokenStream) -> TokenStream {
    kavro_derive_engine::expand(Derive::Serialize, input)
}

#[doc = include_str!("../doc/deserialize.md")]
#[doc = include_str!("../doc/attributes.md")]
#[proc_macro_derive(Deserialize, attributes(kavro))]
pub fn derive_deserialize(input: TokenStream) -> TokenStream {
    kavro_derive_engine::expand(Derive::Deserialize, input)
}
