//! The token deserializer: presents a list of tokens to visitors, either as
//! a self-describing format (answering `deserialize_any`) or as a compact
//! one (refusing it).

mod access;

use self::access::{Elements, Enum, EnumForm, VariantAsMap, VariantBody};
use crate::error::Error;
use crate::token::Token;
use kavro::de::{self, Error as _, Unexpected, Visitor};

/// Deserializer over tokens, used as `&mut Deserializer`. `SkippedField`
/// tokens are passed over wherever they stand, and every compound value must
/// be read up to its end token.
pub struct Deserializer<'de> {
    tokens: &'de [Token],
    position: usize,
    self_describing: bool,
}

impl<'de> Deserializer<'de> {
    /// A self-describing deserializer: `deserialize_any` presents whatever
    /// the next token holds.
    pub fn new(tokens: &'de [Token]) -> Self {
        Deserializer {
            tokens,
            position: 0,
            self_describing: true,
        }
    }

    /// A compact deserializer: `deserialize_any` and `deserialize_ignored_any`
    /// fail, and every value must ask for the shape it expects.
    pub fn compact(tokens: &'de [Token]) -> Self {
        Deserializer {
            tokens,
            position: 0,
            self_describing: false,
        }
    }

    /// The tokens not read yet, after any skipped-field tokens.
    pub fn remaining(&mut self) -> &'de [Token] {
        self.peek();
        &self.tokens[self.position..]
    }

    fn peek(&mut self) -> Option<Token> {
        while let Some(Token::SkippedField(_)) = self.tokens.get(self.position) {
            self.position += 1;
        }
        self.tokens.get(self.position).copied()
    }

    fn next(&mut self) -> Result<Token, Error> {
        match self.peek() {
            Some(token) => {
                self.position += 1;
                Ok(token)
            }
            None => Err(Error("unexpected end of tokens".to_owned())),
        }
    }

    fn check_name(&self, found: &str, requested: &str) -> Result<(), Error> {
        if found == requested {
            Ok(())
        } else {
            Err(Error(format!(
                "token {}: expected the name `{}`, found `{}`",
                self.position.saturating_sub(1),
                requested,
                found
            )))
        }
    }

    fn expect_end(&mut self, end: Token) -> Result<(), Error> {
        if self.peek().is_none() {
            return Err(Error(format!(
                "unexpected end of tokens, expected {:?}",
                end
            )));
        }
        match self.next()? {
            token if token == end => Ok(()),
            token => Err(Error(format!(
                "token {}: expected {:?}, found {:?}, which the visitor left unread",
                self.position - 1,
                end,
                token
            ))),
        }
    }

    fn visit_seq_until<V: Visitor<'de>>(
        &mut self,
        end: Token,
        visitor: V,
    ) -> Result<V::Value, Error> {
        let value = visitor.visit_seq(Elements {
            de: &mut *self,
            end,
        })?;
        self.expect_end(end)?;
        Ok(value)
    }

    fn visit_map_until<V: Visitor<'de>>(
        &mut self,
        end: Token,
        visitor: V,
    ) -> Result<V::Value, Error> {
        let value = visitor.visit_map(Elements {
            de: &mut *self,
            end,
        })?;
        self.expect_end(end)?;
        Ok(value)
    }

    /// Reads a scalar token, or reports what stands there instead.
    fn visit_scalar<V: Visitor<'de>>(&mut self, visitor: V) -> Result<V::Value, Error> {
        let token = self.next()?;
        visit_token(token, visitor)
    }

    /// Serves a typed request that the next token does not answer: a
    /// self-describing format presents the token as it is, a compact one
    /// reports it.
    fn fallback<V: Visitor<'de>>(&mut self, visitor: V) -> Result<V::Value, Error> {
        if self.self_describing {
            de::Deserializer::deserialize_any(self, visitor)
        } else {
            let token = self.next()?;
            Err(Error::invalid_type(unexpected(token), &visitor))
        }
    }

    // Skips one whole value without recursing: `open` counts the compound
    // values entered, `owed` the values still to read at the outer level.
    fn skip_value(&mut self) -> Result<(), Error> {
        let mut open = 0usize;
        let mut owed = 1usize;
        while owed > 0 {
            let token = self.next()?;
            match token {
                Token::Seq { .. }
                | Token::Tuple { .. }
                | Token::TupleStruct { .. }
                | Token::Map { .. }
                | Token::Struct { .. }
                | Token::TupleVariant { .. }
                | Token::StructVariant { .. } => open += 1,
                Token::SeqEnd
                | Token::TupleEnd
                | Token::TupleStructEnd
                | Token::MapEnd
                | Token::StructEnd
                | Token::TupleVariantEnd
                | Token::StructVariantEnd => {
                    if open == 0 {
                        return Err(Error(format!(
                            "token {}: {:?} where a value was expected",
                            self.position - 1,
                            token
                        )));
                    }
                    open -= 1;
                    if open == 0 {
                        owed -= 1;
                    }
                }
                // These announce the value that follows them.
                Token::Some | Token::NewtypeStruct { .. } | Token::NewtypeVariant { .. } => {}
                // An enum is followed by its identifier and then its content.
                Token::Enum { .. } => {
                    if open == 0 {
                        owed += 1;
                    }
                }
                _ => {
                    if open == 0 {
                        owed -= 1;
                    }
                }
            }
        }
        Ok(())
    }
}

/// Hands a scalar token that was just read to the visitor, or reports it.
fn visit_token<'de, V: Visitor<'de>>(token: Token, visitor: V) -> Result<V::Value, Error> {
    match token {
        Token::Bool(v) => visitor.visit_bool(v),
        Token::I8(v) => visitor.visit_i8(v),
        Token::I16(v) => visitor.visit_i16(v),
        Token::I32(v) => visitor.visit_i32(v),
        Token::I64(v) => visitor.visit_i64(v),
        Token::U8(v) => visitor.visit_u8(v),
        Token::U16(v) => visitor.visit_u16(v),
        Token::U32(v) => visitor.visit_u32(v),
        Token::U64(v) => visitor.visit_u64(v),
        Token::F32(v) => visitor.visit_f32(v),
        Token::F64(v) => visitor.visit_f64(v),
        Token::Char(v) => visitor.visit_char(v),
        Token::Str(v) => visitor.visit_str(v),
        Token::BorrowedStr(v) => visitor.visit_borrowed_str(v),
        Token::String(v) => visitor.visit_string(v.to_owned()),
        Token::Bytes(v) => visitor.visit_bytes(v),
        Token::BorrowedBytes(v) => visitor.visit_borrowed_bytes(v),
        Token::ByteBuf(v) => visitor.visit_byte_buf(v.to_vec()),
        Token::Unit => visitor.visit_unit(),
        token => Err(Error::invalid_type(unexpected(token), &visitor)),
    }
}

/// How error messages name what a token holds.
fn unexpected(token: Token) -> Unexpected<'static> {
    match token {
        Token::Bool(v) => Unexpected::Bool(v),
        Token::I8(v) => Unexpected::Signed(i64::from(v)),
        Token::I16(v) => Unexpected::Signed(i64::from(v)),
        Token::I32(v) => Unexpected::Signed(i64::from(v)),
        Token::I64(v) => Unexpected::Signed(v),
        Token::U8(v) => Unexpected::Unsigned(u64::from(v)),
        Token::U16(v) => Unexpected::Unsigned(u64::from(v)),
        Token::U32(v) => Unexpected::Unsigned(u64::from(v)),
        Token::U64(v) => Unexpected::Unsigned(v),
        Token::F32(v) => Unexpected::Float(f64::from(v)),
        Token::F64(v) => Unexpected::Float(v),
        Token::Char(v) => Unexpected::Char(v),
        Token::Str(v) | Token::BorrowedStr(v) | Token::String(v) => Unexpected::Str(v),
        Token::Bytes(v) | Token::BorrowedBytes(v) | Token::ByteBuf(v) => Unexpected::Bytes(v),
        Token::None | Token::Some => Unexpected::Option,
        Token::Unit | Token::UnitStruct { .. } => Unexpected::Unit,
        Token::NewtypeStruct { .. } => Unexpected::NewtypeStruct,
        Token::Seq { .. } | Token::Tuple { .. } | Token::TupleStruct { .. } => Unexpected::Seq,
        Token::Map { .. } | Token::Struct { .. } => Unexpected::Map,
        Token::UnitVariant { .. } => Unexpected::UnitVariant,
        Token::NewtypeVariant { .. } => Unexpected::NewtypeVariant,
        Token::TupleVariant { .. } => Unexpected::TupleVariant,
        Token::StructVariant { .. } => Unexpected::StructVariant,
        Token::Enum { .. } => Unexpected::Enum,
        _ => Unexpected::Other("the end of a compound value"),
    }
}

// Scalars are served as identifiers are: whatever scalar the next token
// holds reaches the visitor.
macro_rules! forward_to_identifier {
    ($($method:ident)*) => {$(
        fn $method<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
            self.deserialize_identifier(visitor)
        }
    )*};
}

impl<'de> de::Deserializer<'de> for &mut Deserializer<'de> {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        if !self.self_describing {
            return Err(Error("deserialize_any is not supported".to_owned()));
        }
        let token = self.next()?;
        match token {
            Token::Seq { .. } => self.visit_seq_until(Token::SeqEnd, visitor),
            Token::Tuple { .. } => self.visit_seq_until(Token::TupleEnd, visitor),
            Token::TupleStruct { .. } => self.visit_seq_until(Token::TupleStructEnd, visitor),
            Token::Map { .. } => self.visit_map_until(Token::MapEnd, visitor),
            Token::Struct { .. } => self.visit_map_until(Token::StructEnd, visitor),
            Token::None => visitor.visit_none(),
            Token::Some => visitor.visit_some(self),
            Token::UnitStruct { .. } => visitor.visit_unit(),
            Token::NewtypeStruct { .. } => visitor.visit_newtype_struct(self),
            // Variants are shown the way a self-describing format writes
            // them: a unit variant as its name, the others as a map of one
            // entry from the name to the content.
            Token::UnitVariant { variant, .. } => visitor.visit_str(variant),
            Token::NewtypeVariant { variant, .. } => {
                visitor.visit_map(VariantAsMap::new(self, variant, VariantBody::Value))
            }
            Token::TupleVariant { variant, .. } => {
                let body = VariantBody::Elements(Token::TupleVariantEnd);
                visitor.visit_map(VariantAsMap::new(self, variant, body))
            }
            Token::StructVariant { variant, .. } => {
                let body = VariantBody::Entries(Token::StructVariantEnd);
                visitor.visit_map(VariantAsMap::new(self, variant, body))
            }
            Token::Enum { .. } => visitor.visit_enum(Enum {
                de: self,
                form: EnumForm::Explicit,
            }),
            token => visit_token(token, visitor),
        }
    }

    forward_to_identifier! {
        deserialize_bool deserialize_i8 deserialize_i16 deserialize_i32 deserialize_i64
        deserialize_u8 deserialize_u16 deserialize_u32 deserialize_u64 deserialize_f32
        deserialize_f64 deserialize_char deserialize_str deserialize_string deserialize_bytes
        deserialize_byte_buf
    }

    fn deserialize_option<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::None | Token::Unit) => {
                self.next()?;
                visitor.visit_none()
            }
            Some(Token::Some) => {
                self.next()?;
                visitor.visit_some(self)
            }
            _ => visitor.visit_some(self),
        }
    }

    fn deserialize_unit<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::Unit | Token::UnitStruct { .. }) => {
                self.next()?;
                visitor.visit_unit()
            }
            _ => self.fallback(visitor),
        }
    }

    fn deserialize_unit_struct<V: Visitor<'de>>(
        self,
        name: &'static str,
        visitor: V,
    ) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::UnitStruct { name: found }) => {
                self.next()?;
                self.check_name(found, name)?;
                visitor.visit_unit()
            }
            Some(Token::Unit) => {
                self.next()?;
                visitor.visit_unit()
            }
            _ => self.fallback(visitor),
        }
    }

    fn deserialize_newtype_struct<V: Visitor<'de>>(
        self,
        name: &'static str,
        visitor: V,
    ) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::NewtypeStruct { name: found }) => {
                self.next()?;
                self.check_name(found, name)?;
                visitor.visit_newtype_struct(self)
            }
            Some(Token::Seq { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::SeqEnd, visitor)
            }
            Some(Token::Tuple { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::TupleEnd, visitor)
            }
            _ => visitor.visit_newtype_struct(self),
        }
    }

    fn deserialize_seq<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::Seq { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::SeqEnd, visitor)
            }
            Some(Token::Tuple { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::TupleEnd, visitor)
            }
            Some(Token::TupleStruct { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::TupleStructEnd, visitor)
            }
            _ => self.fallback(visitor),
        }
    }

    fn deserialize_tuple<V: Visitor<'de>>(
        self,
        _len: usize,
        visitor: V,
    ) -> Result<V::Value, Error> {
        self.deserialize_seq(visitor)
    }

    fn deserialize_tuple_struct<V: Visitor<'de>>(
        self,
        name: &'static str,
        _len: usize,
        visitor: V,
    ) -> Result<V::Value, Error> {
        if let Some(Token::TupleStruct { name: found, .. }) = self.peek() {
            self.next()?;
            self.check_name(found, name)?;
            return self.visit_seq_until(Token::TupleStructEnd, visitor);
        }
        self.deserialize_seq(visitor)
    }

    fn deserialize_map<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.peek() {
            Some(Token::Map { .. }) => {
                self.next()?;
                self.visit_map_until(Token::MapEnd, visitor)
            }
            Some(Token::Struct { .. }) => {
                self.next()?;
                self.visit_map_until(Token::StructEnd, visitor)
            }
            Some(Token::Seq { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::SeqEnd, visitor)
            }
            Some(Token::Tuple { .. }) => {
                self.next()?;
                self.visit_seq_until(Token::TupleEnd, visitor)
            }
            _ => self.fallback(visitor),
        }
    }

    fn deserialize_struct<V: Visitor<'de>>(
        self,
        name: &'static str,
        _fields: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        if let Some(Token::Struct { name: found, .. }) = self.peek() {
            self.next()?;
            self.check_name(found, name)?;
            return self.visit_map_until(Token::StructEnd, visitor);
        }
        self.deserialize_map(visitor)
    }

    fn deserialize_enum<V: Visitor<'de>>(
        self,
        name: &'static str,
        _variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        let form = match self.peek() {
            Some(Token::UnitVariant { variant, .. }) => EnumForm::Unit(variant),
            Some(Token::NewtypeVariant { variant, .. }) => EnumForm::Newtype(variant),
            Some(Token::TupleVariant { variant, .. }) => EnumForm::Tuple(variant),
            Some(Token::StructVariant { variant, .. }) => EnumForm::Struct(variant),
            Some(Token::Enum { name: found }) => {
                self.next()?;
                self.check_name(found, name)?;
                return visitor.visit_enum(Enum {
                    de: self,
                    form: EnumForm::Explicit,
                });
            }
            // A bare name is a unit variant; the variant seed reads the token.
            Some(Token::Str(_) | Token::BorrowedStr(_) | Token::String(_)) => {
                return visitor.visit_enum(Enum {
                    de: self,
                    form: EnumForm::Name,
                });
            }
            _ => return self.fallback(visitor),
        };
        self.next()?;
        visitor.visit_enum(Enum { de: self, form })
    }

    // Every scalar is accepted, since the field identifiers of structs with
    // flattened fields collect keys of any scalar kind.
    fn deserialize_identifier<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.peek() {
            Some(
                Token::Bool(_)
                | Token::I8(_)
                | Token::I16(_)
                | Token::I32(_)
                | Token::I64(_)
                | Token::U8(_)
                | Token::U16(_)
                | Token::U32(_)
                | Token::U64(_)
                | Token::F32(_)
                | Token::F64(_)
                | Token::Char(_)
                | Token::Str(_)
                | Token::BorrowedStr(_)
                | Token::String(_)
                | Token::Bytes(_)
                | Token::BorrowedBytes(_)
                | Token::ByteBuf(_)
                | Token::Unit,
            ) => self.visit_scalar(visitor),
            _ => self.fallback(visitor),
        }
    }

    fn deserialize_ignored_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        if !self.self_describing {
            return Err(Error("deserialize_ignored_any is not supported".to_owned()));
        }
        self.skip_value()?;
        visitor.visit_unit()
    }
}
