//! `ContentRefDeserializer`: reads a buffered `Content` value by reference,
//! so that the same buffer serves one attempt after another.

use super::content::Content;
use super::content_deserializer::ContentDeserializer;
use crate::de::{Deserializer, Error, Visitor};
use std::marker::PhantomData;

/// Deserializer over borrowed content. It is `Copy` whatever `E` is, because
/// untagged enums hand the same deserializer to every variant they try.
///
/// Each request clones the content and reads the clone, so it behaves
/// exactly as `ContentDeserializer` does; borrowed text and bytes stay
/// borrowed from the input.
pub struct ContentRefDeserializer<'a, 'de: 'a, E> {
    content: &'a Content<'de>,
    marker: PhantomData<E>,
}

impl<'a, 'de, E> ContentRefDeserializer<'a, 'de, E> {
    /// Reads `content` without consuming it.
    pub fn new(content: &'a Content<'de>) -> Self {
        ContentRefDeserializer {
            content,
            marker: PhantomData,
        }
    }

    fn owned(self) -> ContentDeserializer<'de, E> {
        ContentDeserializer::new(self.content.clone())
    }
}

impl<E> Clone for ContentRefDeserializer<'_, '_, E> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<E> Copy for ContentRefDeserializer<'_, '_, E> {}

macro_rules! delegate {
    ($($method:ident($($arg:ident: $ty:ty),*);)*) => {$(
        fn $method<V: Visitor<'de>>(self, $($arg: $ty,)* visitor: V) -> Result<V::Value, E> {
            self.owned().$method($($arg,)* visitor)
        }
    )*};
}

impl<'a, 'de, E: Error> Deserializer<'de> for ContentRefDeserializer<'a, 'de, E> {
    type Error = E;

    delegate! {
        deserialize_any();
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
        deserialize_option();
        deserialize_unit();
        deserialize_unit_struct(name: &'static str);
        deserialize_newtype_struct(name: &'static str);
        deserialize_seq();
        deserialize_tuple(len: usize);
        deserialize_tuple_struct(name: &'static str, len: usize);
        deserialize_map();
        deserialize_struct(name: &'static str, fields: &'static [&'static str]);
        deserialize_enum(name: &'static str, variants: &'static [&'static str]);
        deserialize_identifier();
        deserialize_ignored_any();
    }
}
