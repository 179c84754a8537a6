//! The fixed texts of the runtime: error constructors, what `Unexpected`
//! and the visitor defaults print, and the messages of the support items.

use kavro::__private228::de::{borrow_cow_bytes, borrow_cow_str, missing_field};
use kavro::__private228::ser::{serialize_tagged_newtype, CannotSerializeVariant};
use kavro::de::{Error as _, Unexpected};
use kavro::{Serialize, Serializer};
use kavro_test::Token as T;
use kavro_test::{assert_ser_tokens, assert_ser_tokens_error, Deserializer, Error};
use std::borrow::Cow;

#[test]
fn error_constructors() {
    let cases = [
        (
            <Error as kavro::de::Error>::custom("free text"),
            "free text",
        ),
        (
            Error::invalid_type(Unexpected::Bool(true), &"a thing"),
            "invalid type: boolean `true`, expected a thing",
        ),
        (
            Error::invalid_value(Unexpected::Unsigned(5), &"x < 2"),
            "invalid value: integer `5`, expected x < 2",
        ),
        (
            Error::invalid_length(1, &"tuple struct S with 2 elements"),
            "invalid length 1, expected tuple struct S with 2 elements",
        ),
        (
            Error::unknown_field("f", &["a", "b"]),
            "unknown field `f`, expected one of `a`, `b`",
        ),
        (
            Error::unknown_field("f", &["a"]),
            "unknown field `f`, expected `a`",
        ),
        (
            Error::unknown_field("f", &[]),
            "unknown field `f`, there are no fields",
        ),
        (
            Error::unknown_variant("v", &["A", "B"]),
            "unknown variant `v`, expected one of `A`, `B`",
        ),
        (
            Error::unknown_variant("v", &[]),
            "unknown variant `v`, there are no variants",
        ),
        (Error::missing_field("f"), "missing field `f`"),
        (Error::duplicate_field("f"), "duplicate field `f`"),
    ];
    for (error, text) in cases {
        assert_eq!(error.0, text);
    }
}

#[test]
fn unexpected_texts() {
    let cases = [
        (Unexpected::Bool(false), "boolean `false`"),
        (Unexpected::Unsigned(7), "integer `7`"),
        (Unexpected::Signed(-7), "integer `-7`"),
        (Unexpected::Float(1.5), "floating point `1.5`"),
        (Unexpected::Float(2.0), "floating point `2.0`"),
        (Unexpected::Char('c'), "character `c`"),
        (Unexpected::Str("a\"b"), "string \"a\\\"b\""),
        (Unexpected::Bytes(b"ab"), "byte array"),
        (Unexpected::Unit, "unit value"),
        (Unexpected::Option, "Option value"),
        (Unexpected::NewtypeStruct, "newtype struct"),
        (Unexpected::Seq, "sequence"),
        (Unexpected::Map, "map"),
        (Unexpected::Enum, "enum"),
        (Unexpected::UnitVariant, "unit variant"),
        (Unexpected::NewtypeVariant, "newtype variant"),
        (Unexpected::TupleVariant, "tuple variant"),
        (Unexpected::StructVariant, "struct variant"),
        (Unexpected::Other("something else"), "something else"),
    ];
    for (unexpected, text) in cases {
        assert_eq!(unexpected.to_string(), text);
    }
}

fn cow_str(token: T) -> Result<Cow<'static, str>, Error> {
    borrow_cow_str(&mut Deserializer::new(Box::leak(Box::new([token]))))
}

fn cow_bytes(token: T) -> Result<Cow<'static, [u8]>, Error> {
    borrow_cow_bytes(&mut Deserializer::new(Box::leak(Box::new([token]))))
}

#[test]
fn borrowed_cows_borrow_only_borrowed_input() {
    assert!(matches!(
        cow_str(T::BorrowedStr("x")),
        Ok(Cow::Borrowed("x"))
    ));
    assert!(matches!(
        cow_str(T::BorrowedBytes(b"x")),
        Ok(Cow::Borrowed("x"))
    ));
    assert!(matches!(cow_str(T::Str("x")), Ok(Cow::Owned(text)) if text == "x"));
    assert!(matches!(cow_str(T::String("x")), Ok(Cow::Owned(text)) if text == "x"));
    assert!(matches!(cow_str(T::Bytes(b"x")), Ok(Cow::Owned(text)) if text == "x"));
    assert_eq!(
        cow_str(T::ByteBuf(b"\xff")).unwrap_err().0,
        "invalid value: byte array, expected a string"
    );
    assert_eq!(
        cow_str(T::U8(1)).unwrap_err().0,
        "invalid type: integer `1`, expected a string"
    );

    assert!(matches!(
        cow_bytes(T::BorrowedBytes(b"x")),
        Ok(Cow::Borrowed(b"x"))
    ));
    assert!(matches!(
        cow_bytes(T::BorrowedStr("x")),
        Ok(Cow::Borrowed(b"x"))
    ));
    assert!(matches!(cow_bytes(T::Bytes(b"x")), Ok(Cow::Owned(bytes)) if bytes == b"x"));
    assert!(matches!(cow_bytes(T::String("x")), Ok(Cow::Owned(bytes)) if bytes == b"x"));
    assert_eq!(
        cow_bytes(T::Bool(true)).unwrap_err().0,
        "invalid type: boolean `true`, expected a byte array"
    );
}

#[test]
fn missing_field_gives_none_for_options_only() {
    assert_eq!(missing_field::<Option<u8>, Error>("f"), Ok(None));
    assert_eq!(
        missing_field::<u8, Error>("f"),
        Err(Error("missing field `f`".to_owned()))
    );
    assert_eq!(
        missing_field::<Vec<u8>, Error>("f"),
        Err(Error("missing field `f`".to_owned()))
    );
}

/// Serializes a value through `serialize_tagged_newtype`, as an internally
/// tagged newtype variant `E::V` with tag `t` and serialize name `v` does.
struct TaggedNewtype<T>(T);

impl<V: Serialize> Serialize for TaggedNewtype<V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serialize_tagged_newtype(serializer, "E", "V", "t", "v", &self.0)
    }
}

#[test]
fn serialize_errors() {
    assert_eq!(
        <Error as kavro::ser::Error>::custom(CannotSerializeVariant(&())),
        Error("enum variant cannot be serialized".to_owned())
    );
    assert_ser_tokens_error(
        &TaggedNewtype(1u8),
        &[],
        "cannot serialize tagged newtype variant E::V containing an integer",
    );
    assert_ser_tokens_error(
        &TaggedNewtype(Some(1u8)),
        &[],
        "cannot serialize tagged newtype variant E::V containing an Option",
    );
    assert_ser_tokens_error(
        &TaggedNewtype(vec![1u8]),
        &[],
        "cannot serialize tagged newtype variant E::V containing a sequence",
    );
}

#[test]
fn tagged_newtype_puts_the_tag_into_maps_and_unit_content() {
    let map = std::collections::BTreeMap::from([("k", 1u8)]);
    assert_ser_tokens(
        &TaggedNewtype(&map),
        &[
            T::Map { len: Some(2) },
            T::Str("t"),
            T::Str("v"),
            T::Str("k"),
            T::U8(1),
            T::MapEnd,
        ],
    );
    assert_ser_tokens(
        &TaggedNewtype(()),
        &[
            T::Struct { name: "E", len: 1 },
            T::Str("t"),
            T::Str("v"),
            T::StructEnd,
        ],
    );
    assert_ser_tokens(
        &TaggedNewtype(std::marker::PhantomData::<u8>),
        &[
            T::Struct {
                name: "PhantomData",
                len: 1,
            },
            T::Str("t"),
            T::Str("v"),
            T::StructEnd,
        ],
    );
}
