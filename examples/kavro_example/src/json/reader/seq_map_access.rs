//! Hands the elements of a JSON array and the entries of a JSON object to a
//! visitor, handling the commas between them. The closing bracket is left
//! for the reader, which checks it once the visitor is done.

use super::key::KeyReader;
use super::Reader;
use crate::json::Error;
use kavro::de::{DeserializeSeed, MapAccess, SeqAccess};

/// Moves to the next item of an array or object closed by `closing`: gives
/// `false` at the closing bracket, and passes a separating comma.
fn next_item(reader: &mut Reader<'_>, first: bool, closing: u8) -> Result<bool, Error> {
    let kind = if closing == b']' {
        "an array"
    } else {
        "an object"
    };
    match reader.cursor.peek_token() {
        Some(byte) if byte == closing => return Ok(false),
        _ if first => return Ok(true),
        Some(b',') => reader.cursor.bump(),
        _ => {
            let closing = char::from(closing);
            return Err(reader.cursor.error(format_args!(
                "expected `,` or `{closing}` in {kind}, found {}",
                reader.cursor.found()
            )));
        }
    }
    if reader.cursor.peek_token() == Some(closing) {
        return Err(reader
            .cursor
            .error(format_args!("trailing comma in {kind}")));
    }
    Ok(true)
}

/// The elements of the array whose `[` was just read.
pub(super) struct SeqReader<'a, 'de> {
    reader: &'a mut Reader<'de>,
    first: bool,
}

impl<'a, 'de> SeqReader<'a, 'de> {
    pub(super) fn new(reader: &'a mut Reader<'de>) -> Self {
        SeqReader {
            reader,
            first: true,
        }
    }
}

impl<'de> SeqAccess<'de> for SeqReader<'_, 'de> {
    type Error = Error;

    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, Error> {
        if !next_item(self.reader, self.first, b']')? {
            return Ok(None);
        }
        self.first = false;
        seed.deserialize(&mut *self.reader).map(Some)
    }
}

/// The entries of the object whose `{` was just read.
pub(super) struct MapReader<'a, 'de> {
    reader: &'a mut Reader<'de>,
    first: bool,
}

impl<'a, 'de> MapReader<'a, 'de> {
    pub(super) fn new(reader: &'a mut Reader<'de>) -> Self {
        MapReader {
            reader,
            first: true,
        }
    }
}

impl<'de> MapAccess<'de> for MapReader<'_, 'de> {
    type Error = Error;

    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Error> {
        if !next_item(self.reader, self.first, b'}')? {
            return Ok(None);
        }
        self.first = false;
        KeyReader::read(&mut self.reader.cursor, seed).map(Some)
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, Error> {
        self.reader.expect_colon()?;
        seed.deserialize(&mut *self.reader)
    }
}
