//! `TaggedContentVisitor`: reads an internally tagged enum's input once,
//! giving the tag and buffering everything else for the chosen variant.

use super::content::{Content, ContentVisitor};
use crate::de::{Deserialize, DeserializeSeed, Deserializer, Error, MapAccess, SeqAccess, Visitor};
use std::fmt;
use std::marker::PhantomData;

/// Visitor of an internally tagged enum's whole input. From a map it takes
/// the entry whose key is `tag`, wherever it stands, reads its value as `T`
/// (the variant identifier) and buffers the other entries in input order;
/// from a sequence it reads the first element as `T` and buffers the rest.
/// Reached through `deserialize_any`, so the input must be self-describing.
pub struct TaggedContentVisitor<'de, T> {
    tag: &'static str,
    expecting: &'static str,
    marker: PhantomData<(T, Content<'de>)>,
}

impl<'de, T> TaggedContentVisitor<'de, T> {
    /// `expecting` is the text of errors about input of the wrong shape.
    pub fn new(tag: &'static str, expecting: &'static str) -> Self {
        TaggedContentVisitor {
            tag,
            expecting,
            marker: PhantomData,
        }
    }
}

impl<'de, T: Deserialize<'de>> Visitor<'de> for TaggedContentVisitor<'de, T> {
    type Value = (T, Content<'de>);

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(self.expecting)
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Self::Value, A::Error> {
        let mut tag = None;
        let mut others = Vec::new();
        while let Some(key) = map.next_key_seed(TagOrOtherKey { tag: self.tag })? {
            match key {
                Key::Tag if tag.is_some() => return Err(A::Error::duplicate_field(self.tag)),
                Key::Tag => tag = Some(map.next_value::<T>()?),
                Key::Other(key) => {
                    let value = map.next_value_seed(ContentVisitor::new())?;
                    others.push((key, value));
                }
            }
        }
        match tag {
            Some(tag) => Ok((tag, Content::Map(others))),
            None => Err(A::Error::missing_field(self.tag)),
        }
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Self::Value, A::Error> {
        let tag = match seq.next_element::<T>()? {
            Some(tag) => tag,
            None => return Err(A::Error::invalid_length(0, &self)),
        };
        let mut rest = Vec::new();
        while let Some(item) = seq.next_element_seed(ContentVisitor::new())? {
            rest.push(item);
        }
        Ok((tag, Content::Seq(rest)))
    }
}

/// A map key as the tagged-content visitor sees it.
enum Key<'de> {
    Tag,
    Other(Content<'de>),
}

/// Reads a key of any type, recognising the tag as text or as bytes.
struct TagOrOtherKey {
    tag: &'static str,
}

impl<'de> DeserializeSeed<'de> for TagOrOtherKey {
    type Value = Key<'de>;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Key<'de>, D::Error> {
        let key = DeserializeSeed::deserialize(ContentVisitor::new(), deserializer)?;
        let is_tag = match key {
            Content::String(ref text) => text == self.tag,
            Content::Str(text) => text == self.tag,
            Content::ByteBuf(ref bytes) => bytes == self.tag.as_bytes(),
            Content::Bytes(bytes) => bytes == self.tag.as_bytes(),
            _ => false,
        };
        Ok(if is_tag { Key::Tag } else { Key::Other(key) })
    }
}
