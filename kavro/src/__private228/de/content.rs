//! `Content`: a value buffered from a self-describing input, so that it can
//! be read more than once (untagged enums) or after a key that came later
//! (internally and adjacently tagged enums, flattened fields).

use crate::de::{
    DeserializeSeed, Deserializer, EnumAccess, Error, MapAccess, SeqAccess, Unexpected, Visitor,
};
use std::fmt;
use std::marker::PhantomData;

/// A buffered value. Text and bytes borrowed from the input stay borrowed
/// (`Str`, `Bytes`); map entries keep their input order.
#[derive(Clone, Debug, PartialEq)]
pub enum Content<'de> {
    /// A `bool`.
    Bool(bool),
    /// An `i8`.
    I8(i8),
    /// An `i16`.
    I16(i16),
    /// An `i32`.
    I32(i32),
    /// An `i64`.
    I64(i64),
    /// A `u8`.
    U8(u8),
    /// A `u16`.
    U16(u16),
    /// A `u32`.
    U32(u32),
    /// A `u64`.
    U64(u64),
    /// An `f32`.
    F32(f32),
    /// An `f64`.
    F64(f64),
    /// A `char`.
    Char(char),
    /// The unit value.
    Unit,
    /// Owned text.
    String(String),
    /// Text borrowed from the input.
    Str(&'de str),
    /// Owned bytes.
    ByteBuf(Vec<u8>),
    /// Bytes borrowed from the input.
    Bytes(&'de [u8]),
    /// An absent optional value.
    None,
    /// A present optional value.
    Some(Box<Content<'de>>),
    /// A newtype struct's content.
    Newtype(Box<Content<'de>>),
    /// A sequence.
    Seq(Vec<Content<'de>>),
    /// A map, in input order.
    Map(Vec<(Content<'de>, Content<'de>)>),
}

impl<'de> Content<'de> {
    /// How an error message names this value.
    pub fn unexpected(&self) -> Unexpected<'_> {
        match *self {
            Content::Bool(v) => Unexpected::Bool(v),
            Content::I8(v) => Unexpected::Signed(i64::from(v)),
            Content::I16(v) => Unexpected::Signed(i64::from(v)),
            Content::I32(v) => Unexpected::Signed(i64::from(v)),
            Content::I64(v) => Unexpected::Signed(v),
            Content::U8(v) => Unexpected::Unsigned(u64::from(v)),
            Content::U16(v) => Unexpected::Unsigned(u64::from(v)),
            Content::U32(v) => Unexpected::Unsigned(u64::from(v)),
            Content::U64(v) => Unexpected::Unsigned(v),
            Content::F32(v) => Unexpected::Float(f64::from(v)),
            Content::F64(v) => Unexpected::Float(v),
            Content::Char(v) => Unexpected::Char(v),
            Content::Unit => Unexpected::Unit,
            Content::String(ref v) => Unexpected::Str(v),
            Content::Str(v) => Unexpected::Str(v),
            Content::ByteBuf(ref v) => Unexpected::Bytes(v),
            Content::Bytes(v) => Unexpected::Bytes(v),
            Content::None | Content::Some(_) => Unexpected::Option,
            Content::Newtype(_) => Unexpected::NewtypeStruct,
            Content::Seq(_) => Unexpected::Seq,
            Content::Map(_) => Unexpected::Map,
        }
    }
}

/// The text of a buffered key: strings, and bytes that are valid UTF-8.
pub fn content_as_str<'a, 'de>(content: &'a Content<'de>) -> Option<&'a str> {
    match *content {
        Content::String(ref text) => Some(text),
        Content::Str(text) => Some(text),
        Content::ByteBuf(ref bytes) => std::str::from_utf8(bytes).ok(),
        Content::Bytes(bytes) => std::str::from_utf8(bytes).ok(),
        _ => None,
    }
}

/// How deeply buffered values may nest. Buffering recurses once per level,
/// so the bound keeps hostile input from overflowing the stack.
const MAX_DEPTH: usize = 128;

/// Buffers one value of any shape as `Content`, through `deserialize_any`;
/// the input must therefore be self-describing.
pub struct ContentVisitor<'de> {
    depth: usize,
    marker: PhantomData<Content<'de>>,
}

impl<'de> ContentVisitor<'de> {
    /// A visitor for a value at the top of the input.
    pub fn new() -> Self {
        ContentVisitor {
            depth: 0,
            marker: PhantomData,
        }
    }

    fn nested<E: Error>(&self) -> Result<Self, E> {
        if self.depth >= MAX_DEPTH {
            return Err(E::custom(format_args!(
                "buffered content nests deeper than {} levels",
                MAX_DEPTH
            )));
        }
        Ok(ContentVisitor {
            depth: self.depth + 1,
            marker: PhantomData,
        })
    }
}

impl Default for ContentVisitor<'_> {
    fn default() -> Self {
        Self::new()
    }
}

impl<'de> DeserializeSeed<'de> for ContentVisitor<'de> {
    type Value = Content<'de>;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Content<'de>, D::Error> {
        deserializer.deserialize_any(self)
    }
}

impl<'de> Visitor<'de> for ContentVisitor<'de> {
    type Value = Content<'de>;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("any value")
    }

    fn visit_bool<E: Error>(self, v: bool) -> Result<Content<'de>, E> {
        Ok(Content::Bool(v))
    }

    fn visit_i8<E: Error>(self, v: i8) -> Result<Content<'de>, E> {
        Ok(Content::I8(v))
    }

    fn visit_i16<E: Error>(self, v: i16) -> Result<Content<'de>, E> {
        Ok(Content::I16(v))
    }

    fn visit_i32<E: Error>(self, v: i32) -> Result<Content<'de>, E> {
        Ok(Content::I32(v))
    }

    fn visit_i64<E: Error>(self, v: i64) -> Result<Content<'de>, E> {
        Ok(Content::I64(v))
    }

    fn visit_u8<E: Error>(self, v: u8) -> Result<Content<'de>, E> {
        Ok(Content::U8(v))
    }

    fn visit_u16<E: Error>(self, v: u16) -> Result<Content<'de>, E> {
        Ok(Content::U16(v))
    }

    fn visit_u32<E: Error>(self, v: u32) -> Result<Content<'de>, E> {
        Ok(Content::U32(v))
    }

    fn visit_u64<E: Error>(self, v: u64) -> Result<Content<'de>, E> {
        Ok(Content::U64(v))
    }

    fn visit_f32<E: Error>(self, v: f32) -> Result<Content<'de>, E> {
        Ok(Content::F32(v))
    }

    fn visit_f64<E: Error>(self, v: f64) -> Result<Content<'de>, E> {
        Ok(Content::F64(v))
    }

    fn visit_char<E: Error>(self, v: char) -> Result<Content<'de>, E> {
        Ok(Content::Char(v))
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<Content<'de>, E> {
        Ok(Content::String(v.to_owned()))
    }

    fn visit_borrowed_str<E: Error>(self, v: &'de str) -> Result<Content<'de>, E> {
        Ok(Content::Str(v))
    }

    fn visit_string<E: Error>(self, v: String) -> Result<Content<'de>, E> {
        Ok(Content::String(v))
    }

    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Content<'de>, E> {
        Ok(Content::ByteBuf(v.to_vec()))
    }

    fn visit_borrowed_bytes<E: Error>(self, v: &'de [u8]) -> Result<Content<'de>, E> {
        Ok(Content::Bytes(v))
    }

    fn visit_byte_buf<E: Error>(self, v: Vec<u8>) -> Result<Content<'de>, E> {
        Ok(Content::ByteBuf(v))
    }

    fn visit_unit<E: Error>(self) -> Result<Content<'de>, E> {
        Ok(Content::Unit)
    }

    fn visit_none<E: Error>(self) -> Result<Content<'de>, E> {
        Ok(Content::None)
    }

    fn visit_some<D: Deserializer<'de>>(self, deserializer: D) -> Result<Content<'de>, D::Error> {
        let inner = self.nested::<D::Error>()?.deserialize(deserializer)?;
        Ok(Content::Some(Box::new(inner)))
    }

    fn visit_newtype_struct<D: Deserializer<'de>>(
        self,
        deserializer: D,
    ) -> Result<Content<'de>, D::Error> {
        let inner = self.nested::<D::Error>()?.deserialize(deserializer)?;
        Ok(Content::Newtype(Box::new(inner)))
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Content<'de>, A::Error> {
        let mut items = Vec::new();
        while let Some(item) = seq.next_element_seed(self.nested::<A::Error>()?)? {
            items.push(item);
        }
        Ok(Content::Seq(items))
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Content<'de>, A::Error> {
        let mut entries = Vec::new();
        while let Some(key) = map.next_key_seed(self.nested::<A::Error>()?)? {
            let value = map.next_value_seed(self.nested::<A::Error>()?)?;
            entries.push((key, value));
        }
        Ok(Content::Map(entries))
    }

    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Content<'de>, A::Error> {
        let _ = data;
        Err(A::Error::custom(
            "untagged and internally tagged enums do not support enum input",
        ))
    }
}
