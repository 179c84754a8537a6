//! Serialization support for generated code: the identity `constrain`, the
//! error value of a remote enum's unlisted variant, the tag value of
//! adjacently tagged enums, the tagging serializer behind internally tagged
//! newtype variants, and the serializer that writes a flattened field into
//! its parent's map.

use crate::ser::{Serialize, Serializer};
use std::fmt;

// Writes the scalar methods of a serializer that accepts none of them: each
// becomes `Err(self.reject(KIND))`, KIND naming the value in the message.
macro_rules! reject_scalars {
    ($($method:ident($ty:ty) => $kind:literal;)*) => {$(
        fn $method(self, v: $ty) -> Result<Self::Ok, Self::Error> {
            let _ = v;
            Err(self.reject($kind))
        }
    )*};
}

// The four sequence-like shapes, which neither a flattened field nor an
// internally tagged newtype can be: each is refused like a scalar.
macro_rules! reject_sequences {
    () => {
        fn serialize_seq(self, _len: Option<usize>) -> Result<Self::SerializeSeq, Self::Error> {
            Err(self.reject("a sequence"))
        }

        fn serialize_tuple(self, _len: usize) -> Result<Self::SerializeTuple, Self::Error> {
            Err(self.reject("a tuple"))
        }

        fn serialize_tuple_struct(
            self,
            _name: &'static str,
            _len: usize,
        ) -> Result<Self::SerializeTupleStruct, Self::Error> {
            Err(self.reject("a tuple struct"))
        }

        fn serialize_tuple_variant(
            self,
            _name: &'static str,
            _variant_index: u32,
            _variant: &'static str,
            _len: usize,
        ) -> Result<Self::SerializeTupleVariant, Self::Error> {
            Err(self.reject("a tuple variant"))
        }
    };
}

mod flat_map;
mod tagged_newtype;

pub use self::flat_map::{FlatMapSerializeMap, FlatMapSerializeStruct, FlatMapSerializer};
pub use self::tagged_newtype::serialize_tagged_newtype;

/// Returns its argument. Remote derives pass field references through it
/// with the local field type as turbofish, so that a field of the wrong type
/// is a compile error at the field.
pub fn constrain<T: ?Sized>(t: &T) -> &T {
    t
}

/// The message of a remote `#[non_exhaustive]` enum's variant that the local
/// definition does not list.
pub struct CannotSerializeVariant<T>(pub T);

impl<T> fmt::Display for CannotSerializeVariant<T> {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("enum variant cannot be serialized")
    }
}

/// The tag value of an adjacently tagged enum: it serializes as the unit
/// variant it names, which `AdjacentlyTaggedEnumVariantSeed` reads back.
pub struct AdjacentlyTaggedEnumVariant {
    /// The enum's serialize name.
    pub enum_name: &'static str,
    /// The variant's position among all variants.
    pub variant_index: u32,
    /// The variant's serialize name.
    pub variant_name: &'static str,
}

impl Serialize for AdjacentlyTaggedEnumVariant {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_unit_variant(self.enum_name, self.variant_index, self.variant_name)
    }
}
