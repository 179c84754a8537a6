//! `IgnoredAny`: reads one value of any shape and keeps nothing of it, so
//! that unknown keys can be skipped together with their values.

use super::{
    Deserialize, Deserializer, EnumAccess, Error, MapAccess, SeqAccess, VariantAccess, Visitor,
};
use std::fmt;

/// A value that accepts and discards anything, nested values included.
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq)]
pub struct IgnoredAny;

impl<'de> Deserialize<'de> for IgnoredAny {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        deserializer.deserialize_ignored_any(IgnoredAny)
    }
}

impl<'de> Visitor<'de> for IgnoredAny {
    type Value = IgnoredAny;

    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str("anything at all")
    }

    fn visit_bool<E: Error>(self, _: bool) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_i64<E: Error>(self, _: i64) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_u64<E: Error>(self, _: u64) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_f64<E: Error>(self, _: f64) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_str<E: Error>(self, _: &str) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_bytes<E: Error>(self, _: &[u8]) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_none<E: Error>(self) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_some<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self, D::Error> {
        IgnoredAny::deserialize(deserializer)
    }

    fn visit_unit<E: Error>(self) -> Result<Self, E> {
        Ok(IgnoredAny)
    }

    fn visit_newtype_struct<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self, D::Error> {
        IgnoredAny::deserialize(deserializer)
    }

    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Self, A::Error> {
        while seq.next_element::<IgnoredAny>()?.is_some() {}
        Ok(IgnoredAny)
    }

    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Self, A::Error> {
        while map.next_entry::<IgnoredAny, IgnoredAny>()?.is_some() {}
        Ok(IgnoredAny)
    }

    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Self, A::Error> {
        let (IgnoredAny, variant) = data.variant::<IgnoredAny>()?;
        variant.newtype_variant::<IgnoredAny>()
    }
}
