//! `ContentDeserializer`: reads a buffered `Content` value, once, the way the
//! input it came from would have been read.

use super::content::Content;
use crate::de::{
    DeserializeSeed, Deserializer, EnumAccess, Error, Expected, MapAccess, SeqAccess, Unexpected,
    VariantAccess, Visitor,
};
use std::fmt;
use std::marker::PhantomData;
use std::vec;

/// Deserializer that consumes a buffered value. `E` is the error type of the
/// deserializer the content was buffered from.
pub struct ContentDeserializer<'de, E> {
    content: Content<'de>,
    marker: PhantomData<E>,
}

impl<'de, E> ContentDeserializer<'de, E> {
    /// Reads `content`.
    pub fn new(content: Content<'de>) -> Self {
        ContentDeserializer {
            content,
            marker: PhantomData,
        }
    }
}

impl<'de, E: Error> Deserializer<'de> for ContentDeserializer<'de, E> {
    type Error = E;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        match self.content {
            Content::Bool(v) => visitor.visit_bool(v),
            Content::I8(v) => visitor.visit_i8(v),
            Content::I16(v) => visitor.visit_i16(v),
            Content::I32(v) => visitor.visit_i32(v),
            Content::I64(v) => visitor.visit_i64(v),
            Content::U8(v) => visitor.visit_u8(v),
            Content::U16(v) => visitor.visit_u16(v),
            Content::U32(v) => visitor.visit_u32(v),
            Content::U64(v) => visitor.visit_u64(v),
            Content::F32(v) => visitor.visit_f32(v),
            Content::F64(v) => visitor.visit_f64(v),
            Content::Char(v) => visitor.visit_char(v),
            Content::Unit => visitor.visit_unit(),
            Content::String(v) => visitor.visit_string(v),
            Content::Str(v) => visitor.visit_borrowed_str(v),
            Content::ByteBuf(v) => visitor.visit_byte_buf(v),
            Content::Bytes(v) => visitor.visit_borrowed_bytes(v),
            Content::None => visitor.visit_none(),
            Content::Some(v) => visitor.visit_some(ContentDeserializer::new(*v)),
            Content::Newtype(v) => visitor.visit_newtype_struct(ContentDeserializer::new(*v)),
            Content::Seq(items) => visit_content_seq(items, visitor),
            Content::Map(entries) => visit_content_map(entries, visitor),
        }
    }

    fn deserialize_option<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        match self.content {
            Content::None | Content::Unit => visitor.visit_none(),
            Content::Some(v) => visitor.visit_some(ContentDeserializer::new(*v)),
            _ => visitor.visit_some(self),
        }
    }

    fn deserialize_newtype_struct<V: Visitor<'de>>(
        self,
        _name: &'static str,
        visitor: V,
    ) -> Result<V::Value, E> {
        match self.content {
            Content::Newtype(v) => visitor.visit_newtype_struct(ContentDeserializer::new(*v)),
            _ => visitor.visit_newtype_struct(self),
        }
    }

    // An internally tagged newtype variant over a unit struct leaves an empty
    // map once its tag is taken out, so that map counts as unit.
    fn deserialize_unit<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        match self.content {
            Content::Unit => visitor.visit_unit(),
            Content::Map(ref entries) if entries.is_empty() => visitor.visit_unit(),
            _ => self.deserialize_any(visitor),
        }
    }

    fn deserialize_unit_struct<V: Visitor<'de>>(
        self,
        _name: &'static str,
        visitor: V,
    ) -> Result<V::Value, E> {
        self.deserialize_unit(visitor)
    }

    fn deserialize_enum<V: Visitor<'de>>(
        self,
        _name: &'static str,
        _variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E> {
        match self.content {
            Content::String(_) | Content::Str(_) => {
                visitor.visit_enum(ContentEnumAccess::new(self.content, None))
            }
            Content::Map(entries) => {
                let mut entries = entries.into_iter();
                match (entries.next(), entries.next()) {
                    (Some((variant, value)), None) => {
                        visitor.visit_enum(ContentEnumAccess::new(variant, Some(value)))
                    }
                    _ => Err(E::invalid_value(Unexpected::Map, &"map with a single key")),
                }
            }
            other => Err(E::invalid_type(other.unexpected(), &visitor)),
        }
    }

    fn deserialize_ignored_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        drop(self);
        visitor.visit_unit()
    }
}

/// Counts the elements a visitor took, for the error about the ones it left.
struct ExpectedInSeq(usize);

impl Expected for ExpectedInSeq {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self.0 {
            1 => formatter.write_str("1 element in sequence"),
            n => write!(formatter, "{} elements in sequence", n),
        }
    }
}

/// Counts the entries a visitor took, for the error about the ones it left.
struct ExpectedInMap(usize);

impl Expected for ExpectedInMap {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self.0 {
            1 => formatter.write_str("1 element in map"),
            n => write!(formatter, "{} elements in map", n),
        }
    }
}

fn visit_content_seq<'de, V: Visitor<'de>, E: Error>(
    items: Vec<Content<'de>>,
    visitor: V,
) -> Result<V::Value, E> {
    let mut seq = ContentSeqAccess::<E> {
        items: items.into_iter(),
        taken: 0,
        marker: PhantomData,
    };
    let value = visitor.visit_seq(&mut seq)?;
    let left = seq.items.len();
    if left > 0 {
        return Err(E::invalid_length(
            seq.taken + left,
            &ExpectedInSeq(seq.taken),
        ));
    }
    Ok(value)
}

fn visit_content_map<'de, V: Visitor<'de>, E: Error>(
    entries: Vec<(Content<'de>, Content<'de>)>,
    visitor: V,
) -> Result<V::Value, E> {
    let mut map = ContentMapAccess::<E> {
        entries: entries.into_iter(),
        value: None,
        taken: 0,
        marker: PhantomData,
    };
    let value = visitor.visit_map(&mut map)?;
    let left = map.entries.len();
    if left > 0 {
        return Err(E::invalid_length(
            map.taken + left,
            &ExpectedInMap(map.taken),
        ));
    }
    Ok(value)
}

struct ContentSeqAccess<'de, E> {
    items: vec::IntoIter<Content<'de>>,
    taken: usize,
    marker: PhantomData<E>,
}

impl<'de, E: Error> SeqAccess<'de> for &mut ContentSeqAccess<'de, E> {
    type Error = E;

    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, E> {
        match self.items.next() {
            Some(item) => {
                self.taken += 1;
                seed.deserialize(ContentDeserializer::new(item)).map(Some)
            }
            None => Ok(None),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.items.len())
    }
}

struct ContentMapAccess<'de, E> {
    entries: vec::IntoIter<(Content<'de>, Content<'de>)>,
    value: Option<Content<'de>>,
    taken: usize,
    marker: PhantomData<E>,
}

impl<'de, E: Error> MapAccess<'de> for &mut ContentMapAccess<'de, E> {
    type Error = E;

    fn next_key_seed<K: DeserializeSeed<'de>>(&mut self, seed: K) -> Result<Option<K::Value>, E> {
        match self.entries.next() {
            Some((key, value)) => {
                self.taken += 1;
                self.value = Some(value);
                seed.deserialize(ContentDeserializer::new(key)).map(Some)
            }
            None => Ok(None),
        }
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, E> {
        match self.value.take() {
            Some(value) => seed.deserialize(ContentDeserializer::new(value)),
            None => Err(E::custom("a map value was asked for before its key")),
        }
    }

    fn size_hint(&self) -> Option<usize> {
        Some(self.entries.len())
    }
}

/// The enum access over a buffered variant: the variant identifier and, for
/// every variant but a unit one, its content.
pub(super) struct ContentEnumAccess<'de, E> {
    variant: Content<'de>,
    value: Option<Content<'de>>,
    marker: PhantomData<E>,
}

impl<'de, E> ContentEnumAccess<'de, E> {
    pub(super) fn new(variant: Content<'de>, value: Option<Content<'de>>) -> Self {
        ContentEnumAccess {
            variant,
            value,
            marker: PhantomData,
        }
    }
}

impl<'de, E: Error> EnumAccess<'de> for ContentEnumAccess<'de, E> {
    type Error = E;
    type Variant = ContentVariantAccess<'de, E>;

    fn variant_seed<V: DeserializeSeed<'de>>(
        self,
        seed: V,
    ) -> Result<(V::Value, Self::Variant), E> {
        let variant = seed.deserialize(ContentDeserializer::new(self.variant))?;
        Ok((
            variant,
            ContentVariantAccess {
                value: self.value,
                marker: PhantomData,
            },
        ))
    }
}

pub(super) struct ContentVariantAccess<'de, E> {
    value: Option<Content<'de>>,
    marker: PhantomData<E>,
}

impl<'de, E: Error> VariantAccess<'de> for ContentVariantAccess<'de, E> {
    type Error = E;

    fn unit_variant(self) -> Result<(), E> {
        match self.value {
            None | Some(Content::Unit) => Ok(()),
            Some(other) => Err(E::invalid_type(other.unexpected(), &"unit variant")),
        }
    }

    fn newtype_variant_seed<T: DeserializeSeed<'de>>(self, seed: T) -> Result<T::Value, E> {
        match self.value {
            Some(value) => seed.deserialize(ContentDeserializer::new(value)),
            None => Err(E::invalid_type(Unexpected::UnitVariant, &"newtype variant")),
        }
    }

    fn tuple_variant<V: Visitor<'de>>(self, _len: usize, visitor: V) -> Result<V::Value, E> {
        match self.value {
            Some(Content::Seq(items)) => visit_content_seq(items, visitor),
            Some(other) => Err(E::invalid_type(other.unexpected(), &"tuple variant")),
            None => Err(E::invalid_type(Unexpected::UnitVariant, &"tuple variant")),
        }
    }

    fn struct_variant<V: Visitor<'de>>(
        self,
        _fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, E> {
        match self.value {
            Some(Content::Map(entries)) => visit_content_map(entries, visitor),
            Some(Content::Seq(items)) => visit_content_seq(items, visitor),
            Some(other) => Err(E::invalid_type(other.unexpected(), &"struct variant")),
            None => Err(E::invalid_type(Unexpected::UnitVariant, &"struct variant")),
        }
    }
}
