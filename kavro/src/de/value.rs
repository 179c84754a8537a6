//! Deserializers over a single scalar, for feeding a name, its bytes or an
//! index into any `Deserialize` type. Each presents its value through
//! `deserialize_any`; the trait's defaults route every other request there.

use super::{Deserializer, Error, Visitor};
use std::marker::PhantomData;

macro_rules! scalar_deserializer {
    ($(#[$doc:meta])* $name:ident<$($life:lifetime),*>($ty:ty)) => {
        $(#[$doc])*
        pub struct $name<$($life,)* E> {
            value: $ty,
            marker: PhantomData<E>,
        }

        impl<$($life,)* E> $name<$($life,)* E> {
            /// Wraps the value.
            pub fn new(value: $ty) -> Self {
                $name { value, marker: PhantomData }
            }
        }

        impl<$($life,)* E> Clone for $name<$($life,)* E> {
            fn clone(&self) -> Self {
                *self
            }
        }

        impl<$($life,)* E> Copy for $name<$($life,)* E> {}
    };
}

scalar_deserializer! {
    /// Presents a `u64` through `visit_u64`.
    U64Deserializer<>(u64)
}
scalar_deserializer! {
    /// Presents transient text through `visit_str`.
    StrDeserializer<'a>(&'a str)
}
scalar_deserializer! {
    /// Presents text borrowed from the input through `visit_borrowed_str`.
    BorrowedStrDeserializer<'de>(&'de str)
}
scalar_deserializer! {
    /// Presents transient bytes through `visit_bytes`.
    BytesDeserializer<'a>(&'a [u8])
}
scalar_deserializer! {
    /// Presents bytes borrowed from the input through `visit_borrowed_bytes`.
    BorrowedBytesDeserializer<'de>(&'de [u8])
}

impl<'de, E: Error> Deserializer<'de> for U64Deserializer<E> {
    type Error = E;
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_u64(self.value)
    }
}

impl<'de, 'a, E: Error> Deserializer<'de> for StrDeserializer<'a, E> {
    type Error = E;
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_str(self.value)
    }
}

impl<'de, E: Error> Deserializer<'de> for BorrowedStrDeserializer<'de, E> {
    type Error = E;
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_borrowed_str(self.value)
    }
}

impl<'de, 'a, E: Error> Deserializer<'de> for BytesDeserializer<'a, E> {
    type Error = E;
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_bytes(self.value)
    }
}

impl<'de, E: Error> Deserializer<'de> for BorrowedBytesDeserializer<'de, E> {
    type Error = E;
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_borrowed_bytes(self.value)
    }
}
