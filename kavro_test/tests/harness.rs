//! The harness's own checks: what it reports when a value's calls and the
//! tokens disagree, and how its deserializer presents tokens in each mode.

use kavro::ser::{SerializeSeq, SerializeStruct};
use kavro::{Deserialize, Serialize, Serializer};
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_error, assert_de_tokens_error_compact, assert_ser_tokens,
    assert_ser_tokens_error, assert_tokens,
};
use std::panic::{catch_unwind, UnwindSafe};

fn panic_message(check: impl FnOnce() + UnwindSafe) -> String {
    let payload = catch_unwind(check).expect_err("the assertion passed");
    match payload.downcast::<String>() {
        Ok(message) => *message,
        Err(payload) => payload
            .downcast::<&str>()
            .map(|m| m.to_string())
            .unwrap_or_default(),
    }
}

/// Opens a struct with one length and writes another number of fields.
struct WrongLength;

impl Serialize for WrongLength {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut state = serializer.serialize_struct("W", 2)?;
        state.serialize_field("a", &1u8)?;
        state.skip_field("b")?;
        state.end()
    }
}

/// Swallows the error of its first element and goes on, as a careless
/// implementation might.
struct IgnoresErrors;

impl Serialize for IgnoresErrors {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut seq = serializer.serialize_seq(None)?;
        let _ = seq.serialize_element(&1u8);
        seq.serialize_element(&2u8)?;
        seq.end()
    }
}

#[test]
fn serializer_reports_the_first_difference() {
    let cases: Vec<(String, &str)> = vec![
        (panic_message(|| assert_ser_tokens(&1u8, &[T::U16(1)])), "token 0: expected U16(1), serialized U8(1)"),
        (
            panic_message(|| assert_ser_tokens(&"x", &[T::Str("y")])),
            "token 0: expected Str(\"y\"), serialized Str(\"x\")",
        ),
        (
            panic_message(|| assert_ser_tokens(&(1u8, 2u8), &[T::Tuple { len: 2 }, T::U8(1)])),
            "token 2: serialized U8(2) after the last expected token",
        ),
        (
            panic_message(|| assert_ser_tokens(&1u8, &[T::U8(1), T::U8(2)])),
            "1 expected tokens were not serialized: [U8(2)]",
        ),
        (
            panic_message(|| {
                assert_ser_tokens(&WrongLength, &[T::Struct { name: "W", len: 2 }, T::Str("a"), T::U8(1), T::SkippedField("b"), T::StructEnd])
            }),
            "Struct { name: \"W\", len: 2 } was opened with length 2, but 1 fields or elements were written",
        ),
        (
            panic_message(|| assert_ser_tokens(&IgnoresErrors, &[T::Seq { len: None }, T::U8(9), T::U8(2), T::SeqEnd])),
            "token 1: expected U8(9), serialized U8(1)",
        ),
        (
            panic_message(|| assert_ser_tokens_error(&1u8, &[T::U8(1)], "boom")),
            "serializing succeeded, expected the error \"boom\"",
        ),
    ];
    for (found, expected) in cases {
        assert_eq!(found, expected);
    }
}

#[test]
fn text_and_byte_tokens_are_alike_when_serializing() {
    for token in [T::Str("x"), T::BorrowedStr("x"), T::String("x")] {
        assert_ser_tokens("x", &[token]);
    }
    for token in [T::Bytes(b"x"), T::BorrowedBytes(b"x"), T::ByteBuf(b"x")] {
        assert_ser_tokens(&kavro::bytes::Bytes(b"x"), &[token]);
    }
}

#[test]
fn deserializer_checks_names_ends_and_leftovers() {
    assert_de_tokens_error::<(u8,)>(
        &[
            T::TupleStruct { name: "S", len: 1 },
            T::U8(1),
            T::U8(2),
            T::TupleStructEnd,
        ],
        "token 2: expected TupleStructEnd, found U8(2), which the visitor left unread",
    );
    assert_de_tokens_error::<(u8,)>(
        &[T::Tuple { len: 1 }, T::U8(1)],
        "unexpected end of tokens, expected TupleEnd",
    );
    assert_de_tokens_error::<std::marker::PhantomData<u8>>(
        &[T::UnitStruct { name: "Other" }],
        "token 0: expected the name `PhantomData`, found `Other`",
    );
    assert_eq!(
        panic_message(|| assert_de_tokens(&1u8, &[T::U8(1), T::U8(2)])),
        "1 tokens were left after deserializing: [U8(2)]"
    );
    assert_eq!(
        panic_message(|| assert_de_tokens(&1u8, &[T::U8(2)])),
        "assertion `left == right` failed: the deserialized value differs\n  left: 2\n right: 1"
    );
    // Skipped fields are passed over wherever they stand, trailing ones too.
    assert_de_tokens(
        &vec![1u8],
        &[
            T::Seq { len: None },
            T::SkippedField("x"),
            T::U8(1),
            T::SkippedField("y"),
            T::SeqEnd,
            T::SkippedField("z"),
        ],
    );
}

#[test]
fn compact_mode_refuses_self_description() {
    assert_de_tokens_error_compact::<kavro::de::IgnoredAny>(
        &[T::U8(1)],
        "deserialize_ignored_any is not supported",
    );
    // A typed request that the token does not answer is reported, where a
    // self-describing format would hand the token to the visitor.
    assert_de_tokens_error_compact::<String>(
        &[T::Seq { len: None }, T::SeqEnd],
        "invalid type: sequence, expected a string",
    );
    assert_de_tokens_error::<String>(
        &[T::Seq { len: None }, T::SeqEnd],
        "invalid type: sequence, expected a string",
    );
}

/// Records how the deserializer presented an enum.
#[derive(Debug, PartialEq)]
enum Seen {
    Name(String),
    Map(String, u8),
}

impl<'de> Deserialize<'de> for Seen {
    fn deserialize<D: kavro::Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct SeenVisitor;

        impl<'de> kavro::de::Visitor<'de> for SeenVisitor {
            type Value = Seen;

            fn expecting(&self, formatter: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {
                formatter.write_str("a variant")
            }

            fn visit_str<E: kavro::de::Error>(self, v: &str) -> Result<Seen, E> {
                Ok(Seen::Name(v.to_owned()))
            }

            fn visit_map<A: kavro::de::MapAccess<'de>>(self, mut map: A) -> Result<Seen, A::Error> {
                let (key, value) = map.next_entry::<String, (u8,)>()?.expect("one entry");
                assert!(map.next_key::<String>()?.is_none());
                Ok(Seen::Map(key, value.0))
            }
        }

        kavro::Deserializer::deserialize_any(deserializer, SeenVisitor)
    }
}

#[test]
fn variants_are_self_described_as_a_name_or_one_entry() {
    assert_de_tokens(
        &Seen::Name("A".to_owned()),
        &[T::UnitVariant {
            name: "E",
            index: 0,
            variant: "A",
        }],
    );
    assert_de_tokens(
        &Seen::Map("B".to_owned(), 7),
        &[
            T::TupleVariant {
                name: "E",
                index: 1,
                variant: "B",
                len: 1,
            },
            T::U8(7),
            T::TupleVariantEnd,
        ],
    );
    assert_tokens(
        &Ok::<u8, u8>(3),
        &[
            T::NewtypeVariant {
                name: "Result",
                index: 0,
                variant: "Ok",
            },
            T::U8(3),
        ],
    );
}
