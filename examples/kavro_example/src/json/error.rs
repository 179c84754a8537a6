//! The one error type of the JSON writer and reader: a message, and for the
//! reader the line and column of the input where it arose.

use std::fmt;

/// Where in the JSON text an error arose, both counted from 1. Columns count
/// characters, not bytes, so that they match what an editor shows.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Location {
    /// Line, from 1.
    pub line: usize,
    /// Column within the line, from 1.
    pub column: usize,
}

impl Location {
    /// The location of byte `offset` of `input`.
    pub(crate) fn of_offset(input: &str, offset: usize) -> Location {
        let before = &input[..offset.min(input.len())];
        let line_start = before.rfind('\n').map_or(0, |newline| newline + 1);
        Location {
            line: before.matches('\n').count() + 1,
            column: before[line_start..].chars().count() + 1,
        }
    }
}

/// A failure to write a value as JSON or to read one from JSON text.
#[derive(Clone, Debug, PartialEq)]
pub struct Error {
    message: String,
    location: Option<Location>,
}

impl Error {
    /// An error at a known place of the input.
    pub(crate) fn at(message: impl fmt::Display, location: Location) -> Error {
        Error {
            message: message.to_string(),
            location: Some(location),
        }
    }

    /// Gives the error `location` unless it already has one: errors that
    /// visitors raise through `custom` know nothing of the input.
    pub(crate) fn or_at(mut self, location: Location) -> Error {
        self.location.get_or_insert(location);
        self
    }

    /// What went wrong, without the location.
    pub fn message(&self) -> &str {
        &self.message
    }

    /// Where in the input it went wrong; `None` for writer errors.
    pub fn location(&self) -> Option<Location> {
        self.location
    }
}

impl fmt::Display for Error {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(&self.message)?;
        if let Some(Location { line, column }) = self.location {
            write!(formatter, " at line {line}, column {column}")?;
        }
        Ok(())
    }
}

impl std::error::Error for Error {}

impl kavro::ser::Error for Error {
    fn custom<T: fmt::Display>(msg: T) -> Self {
        Error {
            message: msg.to_string(),
            location: None,
        }
    }
}

impl kavro::de::Error for Error {
    fn custom<T: fmt::Display>(msg: T) -> Self {
        Error {
            message: msg.to_string(),
            location: None,
        }
    }
}
