//! Reads a JSON number, checking its grammar, and tells integers (which keep
//! their exact value) from floats.

use super::cursor::Cursor;
use crate::json::Error;

/// A number as the input wrote it.
pub(super) enum Number {
    Unsigned(u64),
    Signed(i64),
    Float(f64),
}

impl Cursor<'_> {
    /// Reads the number whose first byte (`-` or a digit) is under the cursor.
    pub(super) fn number(&mut self) -> Result<Number, Error> {
        let start = self.offset();
        let negative = self.peek() == Some(b'-');
        if negative {
            self.bump();
        }
        match self.peek() {
            Some(b'0') => self.bump(),
            Some(b'1'..=b'9') => self.digits(),
            _ => return Err(self.error(format_args!("expected a digit, found {}", self.found()))),
        }
        let mut integral = true;
        if self.peek() == Some(b'.') {
            integral = false;
            self.bump();
            self.required_digits()?;
        }
        if let Some(b'e' | b'E') = self.peek() {
            integral = false;
            self.bump();
            if let Some(b'+' | b'-') = self.peek() {
                self.bump();
            }
            self.required_digits()?;
        }
        let text = &self.input()[start..self.offset()];
        let out_of_range = || self.error_at(start, format_args!("number `{text}` is out of range"));
        if integral && negative {
            text.parse().map(Number::Signed).map_err(|_| out_of_range())
        } else if integral {
            text.parse()
                .map(Number::Unsigned)
                .map_err(|_| out_of_range())
        } else {
            match text.parse::<f64>() {
                Ok(value) if value.is_finite() => Ok(Number::Float(value)),
                _ => Err(out_of_range()),
            }
        }
    }

    fn digits(&mut self) {
        while let Some(b'0'..=b'9') = self.peek() {
            self.bump();
        }
    }

    fn required_digits(&mut self) -> Result<(), Error> {
        match self.peek() {
            Some(b'0'..=b'9') => {
                self.digits();
                Ok(())
            }
            _ => Err(self.error(format_args!("expected a digit, found {}", self.found()))),
        }
    }
}
