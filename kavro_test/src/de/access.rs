//! The access objects through which the token deserializer hands visitors
//! the elements of sequences and maps and the variants of enums.

use super::{unexpected, Deserializer};
use crate::error::Error;
use crate::token::Token;
use kavro::de::value::StrDeserializer;
use kavro::de::{
    self, DeserializeSeed, EnumAccess, Error as _, Expected, MapAccess, SeqAccess, Unexpected,
    VariantAccess, Visitor,
};

/// The elements of a sequence, or the entries of a map, up to `end`.
pub(super) struct Elements<'a, 'de> {
    pub(super) de: &'a mut Deserializer<'de>,
    pub(super) end: Token,
}

impl<'de> Elements<'_, 'de> {
    fn at_end(&mut self) -> Result<bool, Error> {
        match self.de.peek() {
            Some(token) => Ok(token == self.end),
            None => Err(Error(format!(
                "unexpected end of tokens, expected {:?}",
                self.end
            ))),
        }
    }
}

impl<'de> SeqAccess<'de> for Elements<'_, 'de> {
    type Error = Error;

    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, Error> {
        if self.at_end()? {
            return Ok(None);
        }
        seed.deserialize(&mut *self.de).map(Some)
    }
}

impl<'de> MapAccess<'de> for Elements<'_, 'de> {
    type Error = Error;

    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Error> {
        if self.at_end()? {
            return Ok(None);
        }
        seed.deserialize(&mut *self.de).map(Some)
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, Error> {
        seed.deserialize(&mut *self.de)
    }
}

/// The content that follows a variant token.
#[derive(Clone, Copy)]
pub(super) enum VariantBody {
    /// One value.
    Value,
    /// Elements up to the given end token.
    Elements(Token),
    /// Entries up to the given end token.
    Entries(Token),
}

/// A newtype, tuple or struct variant token presented as a map with one
/// entry: the variant's name, then its content.
pub(super) struct VariantAsMap<'a, 'de> {
    de: &'a mut Deserializer<'de>,
    variant: &'static str,
    body: Option<VariantBody>,
}

impl<'a, 'de> VariantAsMap<'a, 'de> {
    pub(super) fn new(
        de: &'a mut Deserializer<'de>,
        variant: &'static str,
        body: VariantBody,
    ) -> Self {
        VariantAsMap {
            de,
            variant,
            body: Some(body),
        }
    }
}

impl<'de> MapAccess<'de> for VariantAsMap<'_, 'de> {
    type Error = Error;

    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Error> {
        if self.body.is_none() {
            return Ok(None);
        }
        seed.deserialize(StrDeserializer::<Error>::new(self.variant))
            .map(Some)
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, Error> {
        match self.body.take() {
            Some(VariantBody::Value) => seed.deserialize(&mut *self.de),
            Some(body) => seed.deserialize(VariantBodyDeserializer {
                de: &mut *self.de,
                body,
            }),
            None => Err(Error("a map value was asked for before its key".to_owned())),
        }
    }
}

/// The elements or entries of a tuple or struct variant, as one value.
struct VariantBodyDeserializer<'a, 'de> {
    de: &'a mut Deserializer<'de>,
    body: VariantBody,
}

impl<'de> de::Deserializer<'de> for VariantBodyDeserializer<'_, 'de> {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.body {
            VariantBody::Elements(end) => self.de.visit_seq_until(end, visitor),
            VariantBody::Entries(end) => self.de.visit_map_until(end, visitor),
            VariantBody::Value => de::Deserializer::deserialize_any(self.de, visitor),
        }
    }
}

/// How the input names an enum's variant.
#[derive(Clone, Copy)]
pub(super) enum EnumForm {
    /// A `UnitVariant` token.
    Unit(&'static str),
    /// A `NewtypeVariant` token; the value follows.
    Newtype(&'static str),
    /// A `TupleVariant` token; elements follow.
    Tuple(&'static str),
    /// A `StructVariant` token; entries follow.
    Struct(&'static str),
    /// An `Enum` token: an identifier token follows, then the content.
    Explicit,
    /// A text token that names a unit variant; the token is still unread.
    Name,
}

pub(super) struct Enum<'a, 'de> {
    pub(super) de: &'a mut Deserializer<'de>,
    pub(super) form: EnumForm,
}

impl<'a, 'de> EnumAccess<'de> for Enum<'a, 'de> {
    type Error = Error;
    type Variant = Enum<'a, 'de>;

    fn variant_seed<V: DeserializeSeed<'de>>(self, seed: V) -> Result<(V::Value, Self), Error> {
        let variant = match self.form {
            EnumForm::Unit(name)
            | EnumForm::Newtype(name)
            | EnumForm::Tuple(name)
            | EnumForm::Struct(name) => seed.deserialize(StrDeserializer::<Error>::new(name))?,
            EnumForm::Explicit | EnumForm::Name => seed.deserialize(&mut *self.de)?,
        };
        Ok((variant, self))
    }
}

impl<'de> Enum<'_, 'de> {
    fn wrong_shape(&self, expected: &dyn Expected) -> Error {
        let found = match self.form {
            EnumForm::Unit(_) | EnumForm::Name => Unexpected::UnitVariant,
            EnumForm::Newtype(_) => Unexpected::NewtypeVariant,
            EnumForm::Tuple(_) => Unexpected::TupleVariant,
            EnumForm::Struct(_) => Unexpected::StructVariant,
            EnumForm::Explicit => Unexpected::Enum,
        };
        Error::invalid_type(found, expected)
    }
}

impl<'de> VariantAccess<'de> for Enum<'_, 'de> {
    type Error = Error;

    fn unit_variant(self) -> Result<(), Error> {
        match self.form {
            EnumForm::Unit(_) | EnumForm::Name => Ok(()),
            EnumForm::Explicit => match self.de.next()? {
                Token::Unit => Ok(()),
                token => Err(Error::invalid_type(unexpected(token), &"unit variant")),
            },
            _ => Err(self.wrong_shape(&"unit variant")),
        }
    }

    fn newtype_variant_seed<T: DeserializeSeed<'de>>(self, seed: T) -> Result<T::Value, Error> {
        match self.form {
            EnumForm::Newtype(_) | EnumForm::Explicit => seed.deserialize(self.de),
            _ => Err(self.wrong_shape(&"newtype variant")),
        }
    }

    fn tuple_variant<V: Visitor<'de>>(self, len: usize, visitor: V) -> Result<V::Value, Error> {
        match self.form {
            EnumForm::Tuple(_) => self.de.visit_seq_until(Token::TupleVariantEnd, visitor),
            EnumForm::Explicit => de::Deserializer::deserialize_tuple(self.de, len, visitor),
            _ => Err(self.wrong_shape(&"tuple variant")),
        }
    }

    fn struct_variant<V: Visitor<'de>>(
        self,
        fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        match self.form {
            EnumForm::Struct(_) => self.de.visit_map_until(Token::StructVariantEnd, visitor),
            EnumForm::Explicit => {
                let _ = fields;
                de::Deserializer::deserialize_map(self.de, visitor)
            }
            _ => Err(self.wrong_shape(&"struct variant")),
        }
    }
}
