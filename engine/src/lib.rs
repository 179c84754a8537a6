//! The C++ engine behind `kavro_derive`, compiled by this crate's build
//! script (build/) from the repository's `src/` into a static archive that
//! every crate depending on this one links. It holds no Rust: the calls into
//! the engine are in `kavro_derive_bridge`, which does not depend on this
//! crate, so that cargo compiles the two at the same time; the derive crate
//! names both.
#![no_std]
