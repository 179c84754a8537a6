//! Hands an enum to a visitor: a unit variant is written as its name, a
//! variant with content as `{"Variant": content}`.

use super::key::KeyReader;
use super::Reader;
use crate::json::Error;
use kavro::de::{DeserializeSeed, EnumAccess, Error as _, Unexpected, VariantAccess, Visitor};
use kavro::Deserialize;

/// The enum at the reader: `braced` when its `{` was just read, so that a
/// content follows the name.
pub(super) struct VariantReader<'a, 'de> {
    reader: &'a mut Reader<'de>,
    braced: bool,
}

impl<'a, 'de> VariantReader<'a, 'de> {
    pub(super) fn new(reader: &'a mut Reader<'de>, braced: bool) -> Self {
        VariantReader { reader, braced }
    }
}

/// The error for a variant that needs content but was written as a name.
fn no_content(wanted: &'static str) -> Error {
    Error::invalid_type(Unexpected::UnitVariant, &wanted)
}

impl<'a, 'de> EnumAccess<'de> for VariantReader<'a, 'de> {
    type Error = Error;
    type Variant = Self;

    fn variant_seed<V: DeserializeSeed<'de>>(self, seed: V) -> Result<(V::Value, Self), Error> {
        let variant = KeyReader::read(&mut self.reader.cursor, seed)?;
        if self.braced {
            self.reader.expect_colon()?;
        }
        Ok((variant, self))
    }
}

impl<'de> VariantAccess<'de> for VariantReader<'_, 'de> {
    type Error = Error;

    fn unit_variant(self) -> Result<(), Error> {
        if self.braced {
            // `{"Variant": null}` is accepted as well as `"Variant"`.
            <()>::deserialize(&mut *self.reader)?;
        }
        Ok(())
    }

    fn newtype_variant_seed<T: DeserializeSeed<'de>>(self, seed: T) -> Result<T::Value, Error> {
        if !self.braced {
            return Err(no_content("newtype variant"));
        }
        seed.deserialize(&mut *self.reader)
    }

    fn tuple_variant<V: Visitor<'de>>(self, _len: usize, visitor: V) -> Result<V::Value, Error> {
        if !self.braced {
            return Err(no_content("tuple variant"));
        }
        kavro::Deserializer::deserialize_seq(&mut *self.reader, visitor)
    }

    fn struct_variant<V: Visitor<'de>>(
        self,
        _fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        if !self.braced {
            return Err(no_content("struct variant"));
        }
        kavro::Deserializer::deserialize_map(&mut *self.reader, visitor)
    }
}
