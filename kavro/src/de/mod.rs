//! Deserialization: `Deserialize` and seeds on the value side, `Deserializer`
//! and the access traits on the format side, visitors in between, and the
//! error vocabulary that formats and generated code share.
//!
//! A deserializer is driven by a visitor: the value asks for the shape it
//! wants (`deserialize_struct`, `deserialize_identifier`, ...) and the
//! deserializer calls whichever `visit_*` method matches the input.

mod access;
mod deserializer;
mod error;
mod ignored_any;
mod impls;
pub mod value;
mod visitor;

pub use self::access::{EnumAccess, MapAccess, SeqAccess, VariantAccess};
pub use self::deserializer::Deserializer;
pub use self::error::{Error, Expected, Unexpected};
pub use self::ignored_any::IgnoredAny;
pub use self::visitor::Visitor;

use std::marker::PhantomData;

/// A value that can be built from any deserializer's input. `'de` is the
/// lifetime of the input, which borrowed values may point into.
pub trait Deserialize<'de>: Sized {
    /// Reads one value of this type from `deserializer`.
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error>;
}

/// A value that borrows nothing from the input, so it can be read from input
/// of any lifetime, one that is dropped right after the call included. Code
/// that reads values from buffers of its own names it in bounds
/// (`T: DeserializeOwned`, `trait Data: Serialize + DeserializeOwned`).
///
/// Every type that implements `Deserialize<'de>` for all `'de` has it; a type
/// that borrows from the input does not:
///
/// ```compile_fail
/// fn needs_owned<T: kavro::de::DeserializeOwned>() {}
/// needs_owned::<&str>();
/// ```
pub trait DeserializeOwned: for<'de> Deserialize<'de> {}

impl<T> DeserializeOwned for T where T: for<'de> Deserialize<'de> {}

/// A deserialization that carries state, such as the variant already chosen
/// by a tag that was read earlier.
pub trait DeserializeSeed<'de>: Sized {
    /// What the seed produces.
    type Value;
    /// Reads one value from `deserializer` using the seed's state.
    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self::Value, D::Error>;
}

// The stateless seed: the provided access methods (`next_element`,
// `next_value`, `variant`, ...) go through it.
impl<'de, T: Deserialize<'de>> DeserializeSeed<'de> for PhantomData<T> {
    type Value = T;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<T, D::Error> {
        T::deserialize(deserializer)
    }
}
