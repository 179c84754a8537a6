//! The keys and the tag value of adjacently tagged enums.

use crate::de::{
    Deserialize, DeserializeSeed, Deserializer, EnumAccess, Error, Unexpected, VariantAccess,
    Visitor,
};
use std::fmt;
use std::marker::PhantomData;

/// A key of an adjacently tagged enum's map under `deny_unknown_fields`.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum TagOrContentField {
    /// The tag key.
    Tag,
    /// The content key.
    Content,
}

/// A key of an adjacently tagged enum's map when other keys are skipped.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum TagContentOtherField {
    /// The tag key.
    Tag,
    /// The content key.
    Content,
    /// Any other key; its value is skipped.
    Other,
}

/// Key seed that knows only the tag and content keys, as text, bytes or the
/// indexes 0 and 1; any other key is an error.
pub struct TagOrContentFieldVisitor {
    /// The tag key.
    pub tag: &'static str,
    /// The content key.
    pub content: &'static str,
}

/// Key seed that recognises the tag and content keys, as text, bytes or the
/// indexes 0 and 1, and answers `Other` for every other key.
pub struct TagContentOtherFieldVisitor {
    /// The tag key.
    pub tag: &'static str,
    /// The content key.
    pub content: &'static str,
}

fn write_keys(formatter: &mut fmt::Formatter<'_>, tag: &str, content: &str) -> fmt::Result {
    write!(formatter, "`{}` or `{}`", tag, content)
}

impl<'de> DeserializeSeed<'de> for TagOrContentFieldVisitor {
    type Value = TagOrContentField;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self::Value, D::Error> {
        deserializer.deserialize_identifier(self)
    }
}

impl<'de> Visitor<'de> for TagOrContentFieldVisitor {
    type Value = TagOrContentField;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_keys(formatter, self.tag, self.content)
    }

    fn visit_u64<E: Error>(self, v: u64) -> Result<TagOrContentField, E> {
        match v {
            0 => Ok(TagOrContentField::Tag),
            1 => Ok(TagOrContentField::Content),
            _ => Err(E::invalid_value(Unexpected::Unsigned(v), &self)),
        }
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<TagOrContentField, E> {
        if v == self.tag {
            Ok(TagOrContentField::Tag)
        } else if v == self.content {
            Ok(TagOrContentField::Content)
        } else {
            Err(E::invalid_value(Unexpected::Str(v), &self))
        }
    }

    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<TagOrContentField, E> {
        if v == self.tag.as_bytes() {
            Ok(TagOrContentField::Tag)
        } else if v == self.content.as_bytes() {
            Ok(TagOrContentField::Content)
        } else {
            Err(E::invalid_value(Unexpected::Bytes(v), &self))
        }
    }
}

impl<'de> DeserializeSeed<'de> for TagContentOtherFieldVisitor {
    type Value = TagContentOtherField;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self::Value, D::Error> {
        deserializer.deserialize_identifier(self)
    }
}

// Keys of any scalar kind are accepted, since all that matters of a key
// that is neither tag nor content is that its value gets skipped.
impl<'de> Visitor<'de> for TagContentOtherFieldVisitor {
    type Value = TagContentOtherField;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        write_keys(formatter, self.tag, self.content)
    }

    fn visit_bool<E: Error>(self, _: bool) -> Result<TagContentOtherField, E> {
        Ok(TagContentOtherField::Other)
    }

    fn visit_i64<E: Error>(self, _: i64) -> Result<TagContentOtherField, E> {
        Ok(TagContentOtherField::Other)
    }

    fn visit_u64<E: Error>(self, v: u64) -> Result<TagContentOtherField, E> {
        Ok(match v {
            0 => TagContentOtherField::Tag,
            1 => TagContentOtherField::Content,
            _ => TagContentOtherField::Other,
        })
    }

    fn visit_f64<E: Error>(self, _: f64) -> Result<TagContentOtherField, E> {
        Ok(TagContentOtherField::Other)
    }

    fn visit_unit<E: Error>(self) -> Result<TagContentOtherField, E> {
        Ok(TagContentOtherField::Other)
    }

    fn visit_str<E: Error>(self, v: &str) -> Result<TagContentOtherField, E> {
        self.visit_bytes(v.as_bytes())
    }

    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<TagContentOtherField, E> {
        Ok(if v == self.tag.as_bytes() {
            TagContentOtherField::Tag
        } else if v == self.content.as_bytes() {
            TagContentOtherField::Content
        } else {
            TagContentOtherField::Other
        })
    }
}

/// Value seed of an adjacently tagged enum's tag: reads the tag value as a
/// unit variant of the enum, whose identifier `F` is the generated variant
/// identifier. This is the reading side of `AdjacentlyTaggedEnumVariant`;
/// a plain string is a unit variant to the deserializers as well.
pub struct AdjacentlyTaggedEnumVariantSeed<F> {
    /// The enum's source identifier.
    pub enum_name: &'static str,
    /// The names the enum accepts.
    pub variants: &'static [&'static str],
    /// The variant identifier type.
    pub fields_enum: PhantomData<F>,
}

impl<'de, F: Deserialize<'de>> DeserializeSeed<'de> for AdjacentlyTaggedEnumVariantSeed<F> {
    type Value = F;

    fn deserialize<D: Deserializer<'de>>(self, deserializer: D) -> Result<F, D::Error> {
        let visitor = AdjacentlyTaggedEnumVariantVisitor::<F> {
            enum_name: self.enum_name,
            fields_enum: PhantomData,
        };
        deserializer.deserialize_enum(self.enum_name, self.variants, visitor)
    }
}

struct AdjacentlyTaggedEnumVariantVisitor<F> {
    enum_name: &'static str,
    fields_enum: PhantomData<F>,
}

impl<'de, F: Deserialize<'de>> Visitor<'de> for AdjacentlyTaggedEnumVariantVisitor<F> {
    type Value = F;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(formatter, "variant of enum {}", self.enum_name)
    }

    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<F, A::Error> {
        let (variant, access) = data.variant::<F>()?;
        access.unit_variant()?;
        Ok(variant)
    }
}
