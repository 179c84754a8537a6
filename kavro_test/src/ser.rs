//! The checking serializer: compares every call with the next expected
//! token as it happens, and checks that each compound value holds as many
//! fields or elements as the length it was opened with.

use crate::error::Error;
use crate::token::Token;
use kavro::ser::{
    self, Serialize, SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant,
    SerializeTuple, SerializeTupleStruct, SerializeTupleVariant,
};
use std::fmt;

/// Serializer that checks a value's calls against expected tokens. It is
/// used as `&mut Serializer`. The first mismatch is kept, and every later
/// call fails, so the value's own error handling cannot hide it.
pub struct Serializer<'a> {
    tokens: &'a [Token],
    position: usize,
    mismatch: Option<String>,
}

impl<'a> Serializer<'a> {
    /// A serializer expecting exactly `tokens`.
    pub fn new(tokens: &'a [Token]) -> Self {
        Serializer {
            tokens,
            position: 0,
            mismatch: None,
        }
    }

    /// The expected tokens that no call has matched yet.
    pub fn remaining(&self) -> &'a [Token] {
        &self.tokens[self.position..]
    }

    /// The first difference between the calls and the tokens, if any.
    pub fn mismatch(&self) -> Option<&str> {
        self.mismatch.as_deref()
    }

    fn fail(&mut self, message: String) -> Error {
        if self.mismatch.is_none() {
            self.mismatch = Some(message.clone());
        }
        Error(message)
    }

    fn expect(&mut self, call: Call<'_>) -> Result<(), Error> {
        if let Some(mismatch) = &self.mismatch {
            return Err(Error(mismatch.clone()));
        }
        match self.tokens.get(self.position) {
            Some(expected) if call.matches(expected) => {
                self.position += 1;
                Ok(())
            }
            Some(expected) => {
                let message = format!(
                    "token {}: expected {:?}, serialized {}",
                    self.position, expected, call
                );
                Err(self.fail(message))
            }
            None => {
                let message = format!(
                    "token {}: serialized {} after the last expected token",
                    self.position, call
                );
                Err(self.fail(message))
            }
        }
    }
}

/// One observed call. Text and bytes are borrowed from the value, so they
/// are compared without making tokens of them.
enum Call<'v> {
    Token(Token),
    Str(&'v str),
    Bytes(&'v [u8]),
}

impl Call<'_> {
    // The three text tokens, and the three byte tokens, differ only in how
    // the deserializer presents them; a serializer writes them alike.
    fn matches(&self, expected: &Token) -> bool {
        match (self, expected) {
            (Call::Token(token), expected) => token == expected,
            (Call::Str(text), Token::Str(e) | Token::BorrowedStr(e) | Token::String(e)) => {
                text == e
            }
            (Call::Bytes(bytes), Token::Bytes(e) | Token::BorrowedBytes(e) | Token::ByteBuf(e)) => {
                bytes == e
            }
            _ => false,
        }
    }
}

impl fmt::Display for Call<'_> {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Call::Token(token) => write!(formatter, "{:?}", token),
            Call::Str(text) => write!(formatter, "Str({:?})", text),
            Call::Bytes(bytes) => write!(formatter, "Bytes({:?})", bytes),
        }
    }
}

/// The state of every compound value: it counts what is written and checks
/// the count against the opening length at `end`.
pub struct Compound<'s, 'a> {
    serializer: &'s mut Serializer<'a>,
    opened: Token,
    len: Option<usize>,
    written: usize,
    end: Token,
}

impl<'s, 'a> Compound<'s, 'a> {
    fn open(
        serializer: &'s mut Serializer<'a>,
        opened: Token,
        len: Option<usize>,
        end: Token,
    ) -> Result<Self, Error> {
        serializer.expect(Call::Token(opened))?;
        Ok(Compound {
            serializer,
            opened,
            len,
            written: 0,
            end,
        })
    }

    fn element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.written += 1;
        value.serialize(&mut *self.serializer)
    }

    fn field<T: ?Sized + Serialize>(&mut self, key: &'static str, value: &T) -> Result<(), Error> {
        self.written += 1;
        self.serializer.expect(Call::Str(key))?;
        value.serialize(&mut *self.serializer)
    }

    fn skip(&mut self, key: &'static str) -> Result<(), Error> {
        self.serializer
            .expect(Call::Token(Token::SkippedField(key)))
    }

    fn finish(self) -> Result<(), Error> {
        if let Some(len) = self.len {
            if len != self.written {
                let message = format!(
                    "{:?} was opened with length {}, but {} fields or elements were written",
                    self.opened, len, self.written
                );
                return Err(self.serializer.fail(message));
            }
        }
        self.serializer.expect(Call::Token(self.end))
    }
}

impl<'s, 'a> ser::Serializer for &'s mut Serializer<'a> {
    type Ok = ();
    type Error = Error;
    type SerializeSeq = Compound<'s, 'a>;
    type SerializeTuple = Compound<'s, 'a>;
    type SerializeTupleStruct = Compound<'s, 'a>;
    type SerializeTupleVariant = Compound<'s, 'a>;
    type SerializeMap = Compound<'s, 'a>;
    type SerializeStruct = Compound<'s, 'a>;
    type SerializeStructVariant = Compound<'s, 'a>;

    fn serialize_bool(self, v: bool) -> Result<(), Error> {
        self.expect(Call::Token(Token::Bool(v)))
    }

    fn serialize_i8(self, v: i8) -> Result<(), Error> {
        self.expect(Call::Token(Token::I8(v)))
    }

    fn serialize_i16(self, v: i16) -> Result<(), Error> {
        self.expect(Call::Token(Token::I16(v)))
    }

    fn serialize_i32(self, v: i32) -> Result<(), Error> {
        self.expect(Call::Token(Token::I32(v)))
    }

    fn serialize_i64(self, v: i64) -> Result<(), Error> {
        self.expect(Call::Token(Token::I64(v)))
    }

    fn serialize_u8(self, v: u8) -> Result<(), Error> {
        self.expect(Call::Token(Token::U8(v)))
    }

    fn serialize_u16(self, v: u16) -> Result<(), Error> {
        self.expect(Call::Token(Token::U16(v)))
    }

    fn serialize_u32(self, v: u32) -> Result<(), Error> {
        self.expect(Call::Token(Token::U32(v)))
    }

    fn serialize_u64(self, v: u64) -> Result<(), Error> {
        self.expect(Call::Token(Token::U64(v)))
    }

    fn serialize_f32(self, v: f32) -> Result<(), Error> {
        self.expect(Call::Token(Token::F32(v)))
    }

    fn serialize_f64(self, v: f64) -> Result<(), Error> {
        self.expect(Call::Token(Token::F64(v)))
    }

    fn serialize_char(self, v: char) -> Result<(), Error> {
        self.expect(Call::Token(Token::Char(v)))
    }

    fn serialize_str(self, v: &str) -> Result<(), Error> {
        self.expect(Call::Str(v))
    }

    fn serialize_bytes(self, v: &[u8]) -> Result<(), Error> {
        self.expect(Call::Bytes(v))
    }

    fn serialize_none(self) -> Result<(), Error> {
        self.expect(Call::Token(Token::None))
    }

    fn serialize_some<T: ?Sized + Serialize>(self, value: &T) -> Result<(), Error> {
        self.expect(Call::Token(Token::Some))?;
        value.serialize(self)
    }

    fn serialize_unit(self) -> Result<(), Error> {
        self.expect(Call::Token(Token::Unit))
    }

    fn serialize_unit_struct(self, name: &'static str) -> Result<(), Error> {
        self.expect(Call::Token(Token::UnitStruct { name }))
    }

    fn serialize_unit_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
    ) -> Result<(), Error> {
        self.expect(Call::Token(Token::UnitVariant {
            name,
            index,
            variant,
        }))
    }

    fn serialize_newtype_struct<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.expect(Call::Token(Token::NewtypeStruct { name }))?;
        value.serialize(self)
    }

    fn serialize_newtype_variant<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.expect(Call::Token(Token::NewtypeVariant {
            name,
            index,
            variant,
        }))?;
        value.serialize(self)
    }

    fn serialize_seq(self, len: Option<usize>) -> Result<Compound<'s, 'a>, Error> {
        Compound::open(self, Token::Seq { len }, len, Token::SeqEnd)
    }

    fn serialize_tuple(self, len: usize) -> Result<Compound<'s, 'a>, Error> {
        Compound::open(self, Token::Tuple { len }, Some(len), Token::TupleEnd)
    }

    fn serialize_tuple_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Compound<'s, 'a>, Error> {
        Compound::open(
            self,
            Token::TupleStruct { name, len },
            Some(len),
            Token::TupleStructEnd,
        )
    }

    fn serialize_tuple_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Compound<'s, 'a>, Error> {
        let opened = Token::TupleVariant {
            name,
            index,
            variant,
            len,
        };
        Compound::open(self, opened, Some(len), Token::TupleVariantEnd)
    }

    fn serialize_map(self, len: Option<usize>) -> Result<Compound<'s, 'a>, Error> {
        Compound::open(self, Token::Map { len }, len, Token::MapEnd)
    }

    fn serialize_struct(self, name: &'static str, len: usize) -> Result<Compound<'s, 'a>, Error> {
        Compound::open(
            self,
            Token::Struct { name, len },
            Some(len),
            Token::StructEnd,
        )
    }

    fn serialize_struct_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Compound<'s, 'a>, Error> {
        let opened = Token::StructVariant {
            name,
            index,
            variant,
            len,
        };
        Compound::open(self, opened, Some(len), Token::StructVariantEnd)
    }
}

impl SerializeSeq for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.element(value)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

impl SerializeTuple for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.element(value)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

impl SerializeTupleStruct for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.element(value)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

impl SerializeTupleVariant for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.element(value)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

// A map entry counts once, at its key.
impl SerializeMap for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_key<T: ?Sized + Serialize>(&mut self, key: &T) -> Result<(), Error> {
        self.element(key)
    }

    fn serialize_value<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        value.serialize(&mut *self.serializer)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

impl SerializeStruct for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.field(key, value)
    }

    fn skip_field(&mut self, key: &'static str) -> Result<(), Error> {
        self.skip(key)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}

impl SerializeStructVariant for Compound<'_, '_> {
    type Ok = ();
    type Error = Error;

    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.field(key, value)
    }

    fn skip_field(&mut self, key: &'static str) -> Result<(), Error> {
        self.skip(key)
    }

    fn end(self) -> Result<(), Error> {
        self.finish()
    }
}
