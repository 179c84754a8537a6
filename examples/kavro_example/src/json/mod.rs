//! A small JSON format for the example: a writer that implements
//! `kavro::Serializer` and a reader that implements `kavro::Deserializer`.
//!
//! Values map onto JSON the obvious way: structs and maps become objects,
//! sequences, tuples and tuple structs become arrays, newtype structs are
//! their content, unit values and `None` are `null`, and an enum variant is
//! its name, or an object of one entry from its name to its content.

mod error;
mod reader;
mod writer;

pub use self::error::{Error, Location};
pub use self::reader::from_str;
pub use self::writer::to_string;
