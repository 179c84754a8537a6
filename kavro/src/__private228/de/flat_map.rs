//! `FlatMapDeserializer`: reads a flattened field from the entries that the
//! enclosing struct collected because it did not know their keys.

use super::content::{content_as_str, Content};
use super::content_deserializer::{ContentDeserializer, ContentEnumAccess};
use crate::de::{DeserializeSeed, Deserializer, Error, MapAccess, Visitor};
use std::marker::PhantomData;
use std::slice;

/// Deserializer over the collected entries of a struct with flattened
/// fields. Every entry it hands out is taken out of the vector (set to
/// `None`), so that the fields read after it, and the final check for
/// leftover keys under `deny_unknown_fields`, see only what is still unused.
///
/// A struct takes the entries whose keys are among its fields; a map, or any
/// request for a value of unknown shape, takes every entry left. Keys that
/// are not text are never a struct's, so they stay for the leftover check.
pub struct FlatMapDeserializer<'a, 'de: 'a, E>(
    pub &'a mut Vec<Option<(Content<'de>, Content<'de>)>>,
    pub PhantomData<E>,
);

impl<'a, 'de, E: Error> FlatMapDeserializer<'a, 'de, E> {
    fn entries(self, fields: Option<&'static [&'static str]>) -> FlatMapAccess<'a, 'de, E> {
        FlatMapAccess {
            slots: self.0.iter_mut(),
            fields,
            value: None,
            marker: PhantomData,
        }
    }
}

macro_rules! cannot_flatten {
    ($($method:ident($($arg:ident: $ty:ty),*);)*) => {$(
        fn $method<V: Visitor<'de>>(self, $($arg: $ty,)* visitor: V) -> Result<V::Value, E> {
            let _ = ($($arg,)* visitor);
            Err(E::custom("can only flatten structs and maps"))
        }
    )*};
}

impl<'a, 'de, E: Error> Deserializer<'de> for FlatMapDeserializer<'a, 'de, E> {
    type Error = E;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_map(self.entries(None))
    }

    fn deserialize_map<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_map(self.entries(None))
    }

    fn deserialize_struct<V: Visitor<'de>>(
        self,
        _name: &'static str,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E> {
        visitor.visit_map(self.entries(Some(fields)))
    }

    // A flattened externally tagged enum is the first entry keyed by one of
    // its variant names.
    fn deserialize_enum<V: Visitor<'de>>(
        self,
        name: &'static str,
        variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E> {
        for slot in self.0.iter_mut() {
            let is_variant = match slot {
                Some((key, _)) => content_as_str(key).is_some_and(|key| variants.contains(&key)),
                None => false,
            };
            if !is_variant {
                continue;
            }
            if let Some((key, value)) = slot.take() {
                return visitor.visit_enum(ContentEnumAccess::new(key, Some(value)));
            }
        }
        Err(E::custom(format_args!(
            "no variant of enum {} found in flattened data",
            name
        )))
    }

    fn deserialize_option<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_some(self)
    }

    fn deserialize_newtype_struct<V: Visitor<'de>>(
        self,
        _name: &'static str,
        visitor: V,
    ) -> Result<V::Value, E> {
        visitor.visit_newtype_struct(self)
    }

    fn deserialize_unit<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_unit()
    }

    fn deserialize_unit_struct<V: Visitor<'de>>(
        self,
        _name: &'static str,
        visitor: V,
    ) -> Result<V::Value, E> {
        visitor.visit_unit()
    }

    cannot_flatten! {
        deserialize_bool();
        deserialize_i8();
        deserialize_i16();
        deserialize_i32();
        deserialize_i64();
        deserialize_u8();
        deserialize_u16();
        deserialize_u32();
        deserialize_u64();
        deserialize_f32();
        deserialize_f64();
        deserialize_char();
        deserialize_str();
        deserialize_string();
        deserialize_bytes();
        deserialize_byte_buf();
        deserialize_seq();
        deserialize_tuple(len: usize);
        deserialize_tuple_struct(name: &'static str, len: usize);
        deserialize_identifier();
        deserialize_ignored_any();
    }
}

/// Walks the collected entries, taking the ones that belong to the value
/// being read.
struct FlatMapAccess<'a, 'de: 'a, E> {
    slots: slice::IterMut<'a, Option<(Content<'de>, Content<'de>)>>,
    fields: Option<&'static [&'static str]>,
    value: Option<Content<'de>>,
    marker: PhantomData<E>,
}

impl<'a, 'de, E> FlatMapAccess<'a, 'de, E> {
    fn wants(&self, key: &Content<'de>) -> bool {
        match self.fields {
            None => true,
            Some(fields) => content_as_str(key).is_some_and(|key| fields.contains(&key)),
        }
    }
}

impl<'a, 'de, E: Error> MapAccess<'de> for FlatMapAccess<'a, 'de, E> {
    type Error = E;

    fn next_key_seed<K: DeserializeSeed<'de>>(&mut self, seed: K) -> Result<Option<K::Value>, E> {
        while let Some(slot) = self.slots.next() {
            let wanted = match slot {
                Some((key, _)) => self.wants(key),
                None => false,
            };
            if !wanted {
                continue;
            }
            if let Some((key, value)) = slot.take() {
                self.value = Some(value);
                return seed.deserialize(ContentDeserializer::new(key)).map(Some);
            }
        }
        Ok(None)
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, E> {
        match self.value.take() {
            Some(value) => seed.deserialize(ContentDeserializer::new(value)),
            None => Err(E::custom("a map value was asked for before its key")),
        }
    }
}
