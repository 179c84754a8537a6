//! The assertions tests call: each runs the harness's serializer or
//! deserializer over a token list and panics with the first difference.

use crate::de::Deserializer;
use crate::error::Error;
use crate::ser::Serializer;
use crate::token::Token;
use kavro::{Deserialize, Serialize};
use std::fmt::Debug;

/// Asserts that serializing `value` makes exactly the calls `tokens` lists.
#[track_caller]
pub fn assert_ser_tokens<T: ?Sized + Serialize>(value: &T, tokens: &[Token]) {
    let mut serializer = Serializer::new(tokens);
    let result = value.serialize(&mut serializer);
    if let Some(mismatch) = serializer.mismatch() {
        panic!("{}", mismatch);
    }
    if let Err(error) = result {
        panic!("serializing failed: {}", error);
    }
    assert_all_serialized(&serializer);
}

/// Asserts that serializing `value` makes the calls `tokens` lists and then
/// fails with exactly the message `error`.
#[track_caller]
pub fn assert_ser_tokens_error<T: ?Sized + Serialize>(value: &T, tokens: &[Token], error: &str) {
    let mut serializer = Serializer::new(tokens);
    let result = value.serialize(&mut serializer);
    if let Some(mismatch) = serializer.mismatch() {
        panic!("{}", mismatch);
    }
    match result {
        Ok(()) => panic!("serializing succeeded, expected the error {:?}", error),
        Err(Error(message)) => assert_eq!(message, error, "the serialize error differs"),
    }
    assert_all_serialized(&serializer);
}

#[track_caller]
fn assert_all_serialized(serializer: &Serializer<'_>) {
    let remaining = serializer.remaining();
    if !remaining.is_empty() {
        panic!(
            "{} expected tokens were not serialized: {:?}",
            remaining.len(),
            remaining
        );
    }
}

#[track_caller]
fn deserialize_all<'de, T: Deserialize<'de>>(
    mut deserializer: Deserializer<'de>,
) -> Result<T, Error> {
    let value = T::deserialize(&mut deserializer)?;
    let remaining = deserializer.remaining();
    if !remaining.is_empty() {
        panic!(
            "{} tokens were left after deserializing: {:?}",
            remaining.len(),
            remaining
        );
    }
    Ok(value)
}

#[track_caller]
fn assert_deserializes_to<'de, T>(value: &T, deserializer: Deserializer<'de>)
where
    T: Deserialize<'de> + PartialEq + Debug,
{
    match deserialize_all::<T>(deserializer) {
        Ok(found) => assert_eq!(&found, value, "the deserialized value differs"),
        Err(error) => panic!("deserializing failed: {}", error),
    }
}

/// Asserts that `tokens`, read by the self-describing deserializer, make
/// `value` and are used up.
#[track_caller]
pub fn assert_de_tokens<'de, T>(value: &T, tokens: &'de [Token])
where
    T: Deserialize<'de> + PartialEq + Debug,
{
    assert_deserializes_to(value, Deserializer::new(tokens));
}

/// Asserts the same as `assert_de_tokens` with `deserialize_any` refused.
#[track_caller]
pub fn assert_de_tokens_compact<'de, T>(value: &T, tokens: &'de [Token])
where
    T: Deserialize<'de> + PartialEq + Debug,
{
    assert_deserializes_to(value, Deserializer::compact(tokens));
}

#[track_caller]
fn assert_fails_with<'de, T: Deserialize<'de> + Debug>(
    deserializer: Deserializer<'de>,
    error: &str,
) {
    let mut deserializer = deserializer;
    match T::deserialize(&mut deserializer) {
        Ok(value) => panic!(
            "deserializing succeeded with {:?}, expected the error {:?}",
            value, error
        ),
        Err(Error(message)) => assert_eq!(message, error, "the deserialize error differs"),
    }
}

/// Asserts that reading `tokens` as a `T`, self-describing, fails with
/// exactly the message `error`.
#[track_caller]
pub fn assert_de_tokens_error<'de, T: Deserialize<'de> + Debug>(tokens: &'de [Token], error: &str) {
    assert_fails_with::<T>(Deserializer::new(tokens), error);
}

/// Asserts the same as `assert_de_tokens_error` with `deserialize_any` refused.
#[track_caller]
pub fn assert_de_tokens_error_compact<'de, T: Deserialize<'de> + Debug>(
    tokens: &'de [Token],
    error: &str,
) {
    assert_fails_with::<T>(Deserializer::compact(tokens), error);
}

/// Asserts that `value` serializes to `tokens` and that `tokens`
/// deserialize, self-describing, back to `value`.
#[track_caller]
pub fn assert_tokens<'de, T>(value: &T, tokens: &'de [Token])
where
    T: Serialize + Deserialize<'de> + PartialEq + Debug,
{
    assert_ser_tokens(value, tokens);
    assert_de_tokens(value, tokens);
}
