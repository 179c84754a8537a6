//! The position in the JSON text, and the small moves every part of the
//! reader makes: skipping whitespace, looking at the next byte, expecting a
//! word, and building errors that say where they happened.

use crate::json::{Error, Location};

/// A byte offset into the input. It only ever stops on ASCII bytes or at the
/// start of a character, so slicing the input at it is always valid.
pub(super) struct Cursor<'de> {
    input: &'de str,
    offset: usize,
}

impl<'de> Cursor<'de> {
    pub(super) fn new(input: &'de str) -> Self {
        Cursor { input, offset: 0 }
    }

    pub(super) fn input(&self) -> &'de str {
        self.input
    }

    pub(super) fn offset(&self) -> usize {
        self.offset
    }

    /// The byte under the cursor, whitespace included.
    pub(super) fn peek(&self) -> Option<u8> {
        self.input.as_bytes().get(self.offset).copied()
    }

    /// Moves past the byte under the cursor, which must be ASCII.
    pub(super) fn bump(&mut self) {
        self.offset += 1;
    }

    /// Moves past `count` bytes already checked to be ASCII.
    pub(super) fn offset_by(&mut self, count: usize) {
        self.offset += count;
    }

    pub(super) fn skip_whitespace(&mut self) {
        while let Some(b' ' | b'\t' | b'\n' | b'\r') = self.peek() {
            self.bump();
        }
    }

    /// The first byte of the next token.
    pub(super) fn peek_token(&mut self) -> Option<u8> {
        self.skip_whitespace();
        self.peek()
    }

    /// Reads `word` (`null`, `true` or `false`), whose first byte has been
    /// seen already.
    pub(super) fn expect_word(&mut self, word: &str) -> Result<(), Error> {
        if self.input[self.offset..].starts_with(word) {
            self.offset += word.len();
            Ok(())
        } else {
            Err(self.error(format_args!("invalid literal, expected `{word}`")))
        }
    }

    /// Names what is under the cursor, for "expected ..., found ..." texts.
    pub(super) fn found(&self) -> String {
        match self
            .input
            .get(self.offset..)
            .and_then(|rest| rest.chars().next())
        {
            Some(ch) => format!("{ch:?}"),
            None => "the end of the input".to_string(),
        }
    }

    pub(super) fn location(&self) -> Location {
        Location::of_offset(self.input, self.offset)
    }

    /// An error at the cursor.
    pub(super) fn error(&self, message: impl std::fmt::Display) -> Error {
        Error::at(message, self.location())
    }

    /// An error at byte `offset`.
    pub(super) fn error_at(&self, offset: usize, message: impl std::fmt::Display) -> Error {
        Error::at(message, Location::of_offset(self.input, offset))
    }

    /// Places an error that a visitor raised at the value starting at
    /// `offset`, unless it already has a place.
    pub(super) fn locate(&self, error: Error, offset: usize) -> Error {
        error.or_at(Location::of_offset(self.input, offset))
    }
}
