//! Reads an object key or an enum variant name: always a JSON string, which
//! is handed over as text, or parsed as an integer for a key type that asks
//! for one (the writer puts integer keys in quotes).

use super::cursor::Cursor;
use crate::json::Error;
use kavro::de::{DeserializeSeed, Visitor};
use kavro::Deserializer;
use std::borrow::Cow;

/// Deserializer for the string under the cursor, as a key.
pub(super) struct KeyReader<'a, 'de> {
    cursor: &'a mut Cursor<'de>,
    start: usize,
}

impl<'a, 'de> KeyReader<'a, 'de> {
    /// Reads the key at the cursor with `seed`, placing the seed's errors
    /// (an unknown field, say) at the key.
    pub(super) fn read<K: DeserializeSeed<'de>>(
        cursor: &'a mut Cursor<'de>,
        seed: K,
    ) -> Result<K::Value, Error> {
        if cursor.peek_token() != Some(b'"') {
            return Err(cursor.error(format_args!(
                "expected a string key, found {}",
                cursor.found()
            )));
        }
        let start = cursor.offset();
        let result = seed.deserialize(KeyReader {
            cursor: &mut *cursor,
            start,
        });
        result.map_err(|error| cursor.locate(error, start))
    }
}

macro_rules! integer_keys {
    ($($method:ident => $visit:ident($ty:ty);)*) => {$(
        fn $method<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
            let text = self.cursor.string()?;
            match text.parse::<$ty>() {
                Ok(number) => visitor.$visit(number),
                Err(_) => Err(self.cursor.error_at(
                    self.start,
                    format_args!("expected an integer key, found {:?}", text),
                )),
            }
        }
    )*};
}

impl<'de> Deserializer<'de> for KeyReader<'_, 'de> {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self.cursor.string()? {
            Cow::Borrowed(text) => visitor.visit_borrowed_str(text),
            Cow::Owned(text) => visitor.visit_string(text),
        }
    }

    integer_keys! {
        deserialize_i8 => visit_i64(i64);
        deserialize_i16 => visit_i64(i64);
        deserialize_i32 => visit_i64(i64);
        deserialize_i64 => visit_i64(i64);
        deserialize_u8 => visit_u64(u64);
        deserialize_u16 => visit_u64(u64);
        deserialize_u32 => visit_u64(u64);
        deserialize_u64 => visit_u64(u64);
    }
}
