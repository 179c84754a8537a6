//! The access traits through which visitors read compound values: the
//! elements of a sequence, the entries of a map, and the variant and content
//! of an enum.

use super::{Deserialize, DeserializeSeed, Error, Visitor};
use std::marker::PhantomData;

/// Gives a visitor the elements of a sequence, one at a time.
pub trait SeqAccess<'de> {
    /// The deserializer's error.
    type Error: Error;

    /// Reads the next element with `seed`, or gives `None` at the end.
    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, Self::Error>;

    /// Reads the next element as a `T`, or gives `None` at the end. Takes
    /// exactly one type parameter, so that callers can name it by turbofish.
    fn next_element<T: Deserialize<'de>>(&mut self) -> Result<Option<T>, Self::Error> {
        self.next_element_seed(PhantomData)
    }

    /// The number of elements left, when the format knows it.
    fn size_hint(&self) -> Option<usize> {
        None
    }
}

/// Gives a visitor the entries of a map: a key, then its value.
pub trait MapAccess<'de> {
    /// The deserializer's error.
    type Error: Error;

    /// Reads the next key with `seed`, or gives `None` at the end.
    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Self::Error>;

    /// Reads the value of the key just read, with `seed`.
    fn next_value_seed<V: DeserializeSeed<'de>>(
        &mut self,
        seed: V,
    ) -> Result<V::Value, Self::Error>;

    /// Reads the next key as a `K`, or gives `None` at the end.
    fn next_key<K: Deserialize<'de>>(&mut self) -> Result<Option<K>, Self::Error> {
        self.next_key_seed(PhantomData)
    }

    /// Reads the value of the key just read as a `V`.
    fn next_value<V: Deserialize<'de>>(&mut self) -> Result<V, Self::Error> {
        self.next_value_seed(PhantomData)
    }

    /// Reads one whole entry, or gives `None` at the end.
    fn next_entry<K: Deserialize<'de>, V: Deserialize<'de>>(
        &mut self,
    ) -> Result<Option<(K, V)>, Self::Error> {
        match self.next_key()? {
            Some(key) => Ok(Some((key, self.next_value()?))),
            None => Ok(None),
        }
    }

    /// The number of entries left, when the format knows it.
    fn size_hint(&self) -> Option<usize> {
        None
    }
}

/// Gives a visitor the variant of an enum, together with the access to the
/// variant's content.
pub trait EnumAccess<'de>: Sized {
    /// The deserializer's error.
    type Error: Error;
    /// Reads the content of the chosen variant.
    type Variant: VariantAccess<'de, Error = Self::Error>;

    /// Reads the variant identifier with `seed`.
    fn variant_seed<V: DeserializeSeed<'de>>(
        self,
        seed: V,
    ) -> Result<(V::Value, Self::Variant), Self::Error>;

    /// Reads the variant identifier as a `V`.
    fn variant<V: Deserialize<'de>>(self) -> Result<(V, Self::Variant), Self::Error> {
        self.variant_seed(PhantomData)
    }
}

/// Reads the content of an enum variant in the shape the variant declares.
pub trait VariantAccess<'de>: Sized {
    /// The deserializer's error.
    type Error: Error;

    /// The variant has no content.
    fn unit_variant(self) -> Result<(), Self::Error>;

    /// The content is one value, read with `seed`.
    fn newtype_variant_seed<T: DeserializeSeed<'de>>(
        self,
        seed: T,
    ) -> Result<T::Value, Self::Error>;

    /// The content is one value of type `T`.
    fn newtype_variant<T: Deserialize<'de>>(self) -> Result<T, Self::Error> {
        self.newtype_variant_seed(PhantomData)
    }

    /// The content is a tuple of `len` elements, given to `visitor`.
    fn tuple_variant<V: Visitor<'de>>(
        self,
        len: usize,
        visitor: V,
    ) -> Result<V::Value, Self::Error>;

    /// The content is a struct with the given field names, given to `visitor`.
    fn struct_variant<V: Visitor<'de>>(
        self,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Self::Error>;
}
