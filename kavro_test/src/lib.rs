//! Test harness for `Serialize` and `Deserialize` implementations: a value
//! is checked against the exact sequence of serializer calls it makes, and
//! rebuilt from a sequence of tokens that a deserializer presents.
//!
//! The deserializer runs in two modes. Self-describing mode answers
//! `deserialize_any` the way a format with type information would, which
//! untagged and internally tagged enums need. Compact mode refuses
//! `deserialize_any`, to show that a type never depends on it.

#![warn(missing_docs)]

mod assert;
mod de;
mod error;
mod ser;
mod token;

pub use crate::assert::{
    assert_de_tokens, assert_de_tokens_compact, assert_de_tokens_error,
    assert_de_tokens_error_compact, assert_ser_tokens, assert_ser_tokens_error, assert_tokens,
};
pub use crate::de::Deserializer;
pub use crate::error::Error;
pub use crate::ser::Serializer;
pub use crate::token::Token;
