//! Reads a `Deserialize` value from JSON text. The reader describes what the
//! input holds (`deserialize_any`), so every shape a derived implementation
//! asks for is served from the same few cases.

mod cursor;
mod enum_access;
mod key;
mod number;
mod seq_map_access;
mod string;
#[cfg(test)]
mod tests;

use self::cursor::Cursor;
use self::enum_access::VariantReader;
use self::number::Number;
use self::seq_map_access::{MapReader, SeqReader};
use crate::json::Error;
use kavro::de::Visitor;
use kavro::{Deserialize, Deserializer};
use std::borrow::Cow;

/// How many arrays and objects may nest. Reading recurses once per level, so
/// deeper input is refused instead of overflowing the stack.
const MAX_DEPTH: usize = 128;

/// Reads one `T` from `input`, which must hold exactly one JSON value (with
/// whitespace around it). Errors say what was wrong and where.
pub fn from_str<'de, T: Deserialize<'de>>(input: &'de str) -> Result<T, Error> {
    let mut reader = Reader {
        cursor: Cursor::new(input),
        depth: 0,
    };
    let value =
        T::deserialize(&mut reader).map_err(|error| error.or_at(reader.cursor.location()))?;
    if reader.cursor.peek_token().is_some() {
        return Err(reader.cursor.error(format_args!(
            "unexpected {} after the JSON value",
            reader.cursor.found()
        )));
    }
    Ok(value)
}

/// The reader's state; the deserializer is `&mut Reader`, so that nested
/// values move the same cursor.
pub(crate) struct Reader<'de> {
    cursor: Cursor<'de>,
    depth: usize,
}

impl<'de> Reader<'de> {
    /// Counts one more level, refused at the bracket that goes too deep.
    fn enter(&mut self) -> Result<(), Error> {
        if self.depth == MAX_DEPTH {
            return Err(self.cursor.error(format_args!(
                "arrays and objects nest deeper than {MAX_DEPTH} levels"
            )));
        }
        self.depth += 1;
        Ok(())
    }

    /// Reads the closing bracket of the array or object being left.
    fn leave(&mut self, closing: u8) -> Result<(), Error> {
        match self.cursor.peek_token() {
            Some(byte) if byte == closing => {
                self.cursor.bump();
                self.depth -= 1;
                Ok(())
            }
            // The visitor stopped reading before the end.
            Some(b',') if closing == b']' => Err(self.cursor.error("more elements than expected")),
            Some(b',') => Err(self.cursor.error("more entries than expected")),
            _ => Err(self.cursor.error(format_args!(
                "expected `{}`, found {}",
                char::from(closing),
                self.cursor.found()
            ))),
        }
    }

    fn expect_colon(&mut self) -> Result<(), Error> {
        if self.cursor.peek_token() != Some(b':') {
            return Err(self.cursor.error(format_args!(
                "expected `:` after an object key, found {}",
                self.cursor.found()
            )));
        }
        self.cursor.bump();
        Ok(())
    }

    /// Reads the array or object whose opening bracket is under the cursor
    /// through `visit`, then its closing bracket.
    fn nested<T>(
        &mut self,
        closing: u8,
        visit: impl FnOnce(&mut Self) -> Result<T, Error>,
    ) -> Result<T, Error> {
        self.enter()?;
        self.cursor.bump();
        let value = visit(self)?;
        self.leave(closing)?;
        Ok(value)
    }

    fn unexpected(&self, wanted: &str) -> Error {
        self.cursor.error(format_args!(
            "expected {wanted}, found {}",
            self.cursor.found()
        ))
    }
}

impl<'de> Deserializer<'de> for &mut Reader<'de> {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        let next = self.cursor.peek_token();
        // Whitespace before the value is not part of it.
        let start = self.cursor.offset();
        let result = match next {
            Some(b'n') => self
                .cursor
                .expect_word("null")
                .and_then(|()| visitor.visit_unit()),
            Some(b't') => self
                .cursor
                .expect_word("true")
                .and_then(|()| visitor.visit_bool(true)),
            Some(b'f') => self
                .cursor
                .expect_word("false")
                .and_then(|()| visitor.visit_bool(false)),
            Some(b'"') => match self.cursor.string()? {
                Cow::Borrowed(text) => visitor.visit_borrowed_str(text),
                Cow::Owned(text) => visitor.visit_string(text),
            },
            Some(b'-' | b'0'..=b'9') => match self.cursor.number()? {
                Number::Unsigned(value) => visitor.visit_u64(value),
                Number::Signed(value) => visitor.visit_i64(value),
                Number::Float(value) => visitor.visit_f64(value),
            },
            Some(b'[') => self.nested(b']', |reader| visitor.visit_seq(SeqReader::new(reader))),
            Some(b'{') => self.nested(b'}', |reader| visitor.visit_map(MapReader::new(reader))),
            _ => Err(self.unexpected("a JSON value")),
        };
        result.map_err(|error| self.cursor.locate(error, start))
    }

    fn deserialize_option<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        if self.cursor.peek_token() == Some(b'n') {
            self.cursor.expect_word("null")?;
            visitor.visit_none()
        } else {
            visitor.visit_some(self)
        }
    }

    fn deserialize_enum<V: Visitor<'de>>(
        self,
        _name: &'static str,
        _variants: &'static [&'static str],
        visitor: V,
    ) -> Result<V::Value, Error> {
        let next = self.cursor.peek_token();
        let start = self.cursor.offset();
        let result = match next {
            Some(b'"') => visitor.visit_enum(VariantReader::new(self, false)),
            Some(b'{') => self.nested(b'}', |reader| {
                visitor.visit_enum(VariantReader::new(reader, true))
            }),
            _ => Err(self.unexpected("a variant name or an object of one entry")),
        };
        result.map_err(|error| self.cursor.locate(error, start))
    }
}
