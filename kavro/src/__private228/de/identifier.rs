//! `IdentifierDeserializer`: turns the name, bytes or index that an
//! identifier visitor did not recognise into a deserializer, so that the
//! newtype last variant of an identifier enum can read its field from it.

use crate::de::value::{
    BorrowedBytesDeserializer, BorrowedStrDeserializer, BytesDeserializer, StrDeserializer,
    U64Deserializer,
};
use crate::de::{Deserializer, Error};

/// Marks an identifier borrowed from the input, so that it reaches the
/// field through the borrowed visitor methods.
pub struct Borrowed<'de, T: 'de + ?Sized>(pub &'de T);

/// Converts an unrecognised identifier into a deserializer of it. Each self
/// type has exactly one implementation, generic over the error type, so the
/// error type follows from the context of the call.
pub trait IdentifierDeserializer<'de, E: Error> {
    /// The deserializer made from the identifier.
    type Deserializer: Deserializer<'de, Error = E>;

    /// Makes the deserializer.
    fn from(self) -> Self::Deserializer;
}

impl<'de, E: Error> IdentifierDeserializer<'de, E> for u64 {
    type Deserializer = U64Deserializer<E>;

    fn from(self) -> Self::Deserializer {
        U64Deserializer::new(self)
    }
}

// Any `'de`: a field type that wants borrowed text still compiles from a
// transient name, and fails only at run time.
impl<'a, 'de, E: Error> IdentifierDeserializer<'de, E> for &'a str {
    type Deserializer = StrDeserializer<'a, E>;

    fn from(self) -> Self::Deserializer {
        StrDeserializer::new(self)
    }
}

impl<'a, 'de, E: Error> IdentifierDeserializer<'de, E> for &'a [u8] {
    type Deserializer = BytesDeserializer<'a, E>;

    fn from(self) -> Self::Deserializer {
        BytesDeserializer::new(self)
    }
}

impl<'de, E: Error> IdentifierDeserializer<'de, E> for Borrowed<'de, str> {
    type Deserializer = BorrowedStrDeserializer<'de, E>;

    fn from(self) -> Self::Deserializer {
        BorrowedStrDeserializer::new(self.0)
    }
}

impl<'de, E: Error> IdentifierDeserializer<'de, E> for Borrowed<'de, [u8]> {
    type Deserializer = BorrowedBytesDeserializer<'de, E>;

    fn from(self) -> Self::Deserializer {
        BorrowedBytesDeserializer::new(self.0)
    }
}
