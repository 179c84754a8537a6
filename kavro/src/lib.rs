//! Stand-in for the `kavro` serialization runtime: the traits that derived
//! `Serialize` and `Deserialize` implementations are written against, their
//! implementations for standard types, and the hidden support items that
//! generated code reaches through `_kavro::__private228`.
//!
//! The crate uses nothing but `std`. The texts of its errors are fixed, so
//! that tests can compare whole messages.

#![warn(missing_docs)]

pub mod bytes;
pub mod de;
pub mod ser;

#[doc(hidden)]
pub mod __private228;

pub use crate::de::{Deserialize, Deserializer};
pub use crate::ser::{Serialize, Serializer};

#[cfg(feature = "derive")]
pub use kavro_derive::{Deserialize, Serialize};

/// Expands to nothing. Every expansion invokes it through its `_kavro`
/// alias, so that deriving against a crate other than this runtime fails at
/// the import instead of deep inside the generated code.
#[doc(hidden)]
#[macro_export]
macro_rules! __require_kavro_not_kavro_core {
    () => {};
}
