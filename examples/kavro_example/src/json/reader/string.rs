//! Reads a JSON string literal, borrowing it from the input when it holds no
//! escape and decoding it into an owned `String` when it does.

use super::cursor::Cursor;
use crate::json::Error;
use std::borrow::Cow;

impl<'de> Cursor<'de> {
    /// Reads the string whose opening quote is under the cursor.
    pub(super) fn string(&mut self) -> Result<Cow<'de, str>, Error> {
        let opening = self.offset();
        self.bump();
        let mut decoded: Option<String> = None;
        let mut run_start = self.offset();
        loop {
            match self.peek() {
                None => return Err(self.error_at(opening, "string is never closed")),
                Some(b'"') => {
                    let run = &self.input()[run_start..self.offset()];
                    self.bump();
                    return Ok(match decoded {
                        Some(mut text) => {
                            text.push_str(run);
                            Cow::Owned(text)
                        }
                        None => Cow::Borrowed(run),
                    });
                }
                Some(b'\\') => {
                    let run = &self.input()[run_start..self.offset()];
                    let ch = self.escape()?;
                    let text = decoded.get_or_insert_with(String::new);
                    text.push_str(run);
                    text.push(ch);
                    run_start = self.offset();
                }
                Some(byte) if byte < b' ' => {
                    return Err(self.error("control character in a string must be escaped"));
                }
                Some(_) => self.bump(),
            }
        }
    }

    /// Reads one escape sequence, backslash under the cursor.
    fn escape(&mut self) -> Result<char, Error> {
        let backslash = self.offset();
        self.bump();
        let escaped = match self.peek() {
            Some(b'"') => '"',
            Some(b'\\') => '\\',
            Some(b'/') => '/',
            Some(b'b') => '\u{8}',
            Some(b'f') => '\u{c}',
            Some(b'n') => '\n',
            Some(b'r') => '\r',
            Some(b't') => '\t',
            Some(b'u') => {
                self.bump();
                return self.unicode_escape(backslash);
            }
            _ => {
                return Err(self.error_at(
                    backslash,
                    format_args!("invalid escape after `\\`: found {}", self.found()),
                ))
            }
        };
        self.bump();
        Ok(escaped)
    }

    /// Reads the digits of `\uXXXX`, and the low half that must follow a high
    /// surrogate.
    fn unicode_escape(&mut self, backslash: usize) -> Result<char, Error> {
        let first = self.hex4(backslash)?;
        let code = match first {
            0xD800..=0xDBFF => {
                if !self.input()[self.offset()..].starts_with("\\u") {
                    return Err(self.error_at(backslash, "unpaired surrogate in a `\\u` escape"));
                }
                self.offset_by(2);
                let second = self.hex4(backslash)?;
                if !(0xDC00..=0xDFFF).contains(&second) {
                    return Err(self.error_at(backslash, "unpaired surrogate in a `\\u` escape"));
                }
                0x10000 + ((u32::from(first) - 0xD800) << 10) + (u32::from(second) - 0xDC00)
            }
            0xDC00..=0xDFFF => {
                return Err(self.error_at(backslash, "unpaired surrogate in a `\\u` escape"))
            }
            bmp => u32::from(bmp),
        };
        // Surrogates are handled above, so every remaining code is a char.
        char::from_u32(code).ok_or_else(|| self.error_at(backslash, "invalid `\\u` escape"))
    }

    fn hex4(&mut self, backslash: usize) -> Result<u16, Error> {
        let digits = self
            .input()
            .as_bytes()
            .get(self.offset()..self.offset() + 4);
        let value = digits
            .filter(|digits| digits.iter().all(u8::is_ascii_hexdigit))
            // Four ASCII hex digits are valid UTF-8 and fit in a u16.
            .and_then(|digits| u16::from_str_radix(std::str::from_utf8(digits).ok()?, 16).ok())
            .ok_or_else(|| self.error_at(backslash, "a `\\u` escape needs four hex digits"))?;
        self.offset_by(4);
        Ok(value)
    }
}
