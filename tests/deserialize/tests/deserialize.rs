//! Derived implementations rebuild values from exactly the deserializer
//! tokens their shape and attributes ask for, and fail with the runtime's
//! texts where the input does not fit.

#![allow(deprecated)]

use deserialize_e2e::*;
use kavro_test::Token as T;
use kavro_test::{assert_de_tokens, assert_de_tokens_compact, assert_de_tokens_error, assert_tokens};
use std::borrow::Cow;
use std::collections::BTreeMap;
use std::marker::PhantomData;

#[test]
fn unit_newtype_and_tuple_structs() {
    assert_de_tokens_compact(&Unit, &[T::UnitStruct { name: "Unit" }]);
    assert_de_tokens_compact(&Newtype(7), &[T::NewtypeStruct { name: "Newtype" }, T::U8(7)]);
    assert_de_tokens_compact(&Empty(), &[T::TupleStruct { name: "Empty", len: 0 }, T::TupleStructEnd]);
    assert_de_tokens_compact(
        &Tuple(1, 0, 3),
        &[T::TupleStruct { name: "Tuple", len: 2 }, T::U8(1), T::U32(3), T::TupleStructEnd],
    );
    assert_de_tokens_compact(&Old, &[T::UnitStruct { name: "Old" }]);
}

#[test]
fn skipped_newtype_fields_ignore_the_content_of_either_form() {
    let skipped = SkippedNewtype(Opaque(0));
    let name = "SkippedNewtype";
    assert_de_tokens(&skipped, &[T::NewtypeStruct { name }, T::Str("ignored")]);
    assert_de_tokens(&skipped, &[T::NewtypeStruct { name }, T::Map { len: Some(1) }, T::Str("a"), T::U8(1), T::MapEnd]);
    assert_de_tokens(&skipped, &[T::TupleStruct { name, len: 0 }, T::TupleStructEnd]);
    // The container default's field, as in the sequence form.
    assert_de_tokens(&DefaultedNewtype(5), &[T::NewtypeStruct { name: "DefaultedNewtype" }, T::U8(9)]);
}

#[test]
fn short_sequences_report_length_or_take_defaults() {
    assert_de_tokens_error::<Tuple>(
        &[T::TupleStruct { name: "Tuple", len: 1 }, T::U8(1), T::TupleStructEnd],
        "invalid length 1, expected tuple struct Tuple with 2 elements",
    );
    // The container default fills what the sequence leaves out; its
    // `expecting` replaces every text.
    assert_de_tokens(&Pair(1, 9), &[T::TupleStruct { name: "Pair", len: 1 }, T::U8(1), T::TupleStructEnd]);
    assert_de_tokens_error::<Pair>(&[T::Bool(true)], "invalid type: boolean `true`, expected a pair");
    assert_de_tokens_error::<Point>(
        &[T::Seq { len: Some(1) }, T::I32(1), T::SeqEnd],
        "invalid length 1, expected struct Point with 2 elements",
    );
}

#[test]
fn braced_structs_from_maps_and_sequences() {
    let point = Point { x: 1, y: -2 };
    assert_de_tokens_compact(
        &point,
        &[T::Struct { name: "Point", len: 2 }, T::Str("x"), T::I32(1), T::Str("y"), T::I32(-2), T::StructEnd],
    );
    assert_de_tokens(&point, &[T::Seq { len: Some(2) }, T::I32(1), T::I32(-2), T::SeqEnd]);
    // Keys by index and as bytes; unknown keys are skipped.
    assert_de_tokens(
        &point,
        &[
            T::Map { len: Some(3) },
            T::U64(1),
            T::I32(-2),
            T::Bytes(b"x"),
            T::I32(1),
            T::Str("z"),
            T::Str("ignored"),
            T::MapEnd,
        ],
    );
    assert_de_tokens_error::<Point>(
        &[T::Struct { name: "Point", len: 1 }, T::Str("x"), T::I32(1), T::StructEnd],
        "missing field `y`",
    );
    assert_de_tokens_error::<Point>(
        &[T::Struct { name: "Point", len: 2 }, T::Str("x"), T::I32(1), T::Str("x"), T::I32(1), T::StructEnd],
        "duplicate field `x`",
    );
}

#[test]
fn renames_aliases_skips_and_defaults() {
    let expected = Braced { first_field: 1, second: 2, hidden: 0, optional: 0, answer: 42 };
    for second in ["b", "other"] {
        assert_de_tokens_compact(
            &expected,
            &[
                T::Struct { name: "renamed", len: 2 },
                T::Str("firstField"),
                T::U8(1),
                T::Str(second),
                T::U8(2),
                T::StructEnd,
            ],
        );
    }
    assert_de_tokens_error::<Braced>(
        &[T::Struct { name: "renamed", len: 2 }, T::Str("b"), T::U8(2), T::Str("other"), T::U8(2), T::StructEnd],
        "duplicate field `b`",
    );
    assert_de_tokens(
        &Defaults { a: 5, b: 2 },
        &[T::Struct { name: "Defaults", len: 1 }, T::Str("a"), T::U8(5), T::StructEnd],
    );
    assert_de_tokens(&Defaults { a: 5, b: 2 }, &[T::Seq { len: Some(1) }, T::U8(5), T::SeqEnd]);
}

#[test]
fn unknown_fields_denied() {
    assert_de_tokens_error::<Strict>(
        &[T::Struct { name: "Strict", len: 1 }, T::Str("b"), T::U8(1), T::StructEnd],
        "unknown field `b`, expected `a`",
    );
    assert_de_tokens_error::<StrictNothing>(
        &[T::Struct { name: "StrictNothing", len: 1 }, T::Str("a"), T::U8(1), T::StructEnd],
        "unknown field `a`, there are no fields",
    );
    assert_de_tokens(&StrictNothing {}, &[T::Struct { name: "StrictNothing", len: 0 }, T::StructEnd]);
}

#[test]
fn tagged_structs_read_back_their_tag_key_and_deny_the_others() {
    assert_tokens(
        &TaggedStrict { a: 1 },
        &[T::Struct { name: "TaggedStrict", len: 2 }, T::Str("kind"), T::Str("TaggedStrict"), T::Str("a"), T::U8(1), T::StructEnd],
    );
    // The tag's value is not looked at, and the key may stand anywhere.
    assert_de_tokens(
        &TaggedStrict { a: 1 },
        &[T::Map { len: Some(2) }, T::Str("a"), T::U8(1), T::Bytes(b"kind"), T::Seq { len: Some(0) }, T::SeqEnd, T::MapEnd],
    );
    assert_de_tokens_error::<TaggedStrict>(
        &[T::Struct { name: "TaggedStrict", len: 2 }, T::Str("kind"), T::Str("TaggedStrict"), T::Str("b"), T::U8(1), T::StructEnd],
        "unknown field `b`, expected `a`",
    );
    assert_tokens(
        &TaggedStrictNothing {},
        &[T::Struct { name: "TaggedStrictNothing", len: 1 }, T::Str("kind"), T::Str("TaggedStrictNothing"), T::StructEnd],
    );
    assert_de_tokens_error::<TaggedStrictNothing>(
        &[T::Struct { name: "TaggedStrictNothing", len: 1 }, T::Str("a"), T::U8(1), T::StructEnd],
        "unknown field `a`, there are no fields",
    );
}

#[test]
fn deserialize_with_functions() {
    assert_de_tokens(
        &With { a: 6, b: 1 },
        &[T::Struct { name: "With", len: 2 }, T::Str("a"), T::U8(3), T::Str("b"), T::U8(1), T::StructEnd],
    );
    assert_de_tokens(&With { a: 6, b: 1 }, &[T::Seq { len: Some(2) }, T::U8(3), T::U8(1), T::SeqEnd]);
    assert_de_tokens_error::<With>(
        &[T::Struct { name: "With", len: 1 }, T::Str("b"), T::U8(1), T::StructEnd],
        "missing field `a`",
    );
    assert_de_tokens(&NewtypeWith(8), &[T::NewtypeStruct { name: "NewtypeWith" }, T::U8(4)]);
    assert_de_tokens(
        &TupleWith(1, 4),
        &[T::TupleStruct { name: "TupleWith", len: 2 }, T::U8(1), T::U8(2), T::TupleStructEnd],
    );
}

#[test]
fn generic_and_borrowed_fields() {
    assert_de_tokens(
        &Generic { value: 5u32 },
        &[T::Struct { name: "Generic", len: 1 }, T::Str("value"), T::U32(5), T::StructEnd],
    );
    let borrowed = Borrowing { s: "text", c: Cow::Borrowed("cow") };
    assert_de_tokens(
        &borrowed,
        &[
            T::Struct { name: "Borrowing", len: 2 },
            T::Str("s"),
            T::BorrowedStr("text"),
            T::Str("c"),
            T::BorrowedStr("cow"),
            T::StructEnd,
        ],
    );
    assert_de_tokens(
        &StaticBorrow { s: "forever" },
        &[T::Struct { name: "StaticBorrow", len: 1 }, T::Str("s"), T::BorrowedStr("forever"), T::StructEnd],
    );
}

#[test]
fn flattened_fields_collect_other_keys() {
    let mut rest = BTreeMap::new();
    rest.insert("extra".to_string(), 3);
    assert_de_tokens(
        &Flattened { a: 1, rest },
        &[T::Map { len: None }, T::Str("a"), T::U8(1), T::Str("extra"), T::U8(3), T::MapEnd],
    );
    assert_de_tokens(
        &FlattenedStrict { a: 1, inner: Inner { x: 2 } },
        &[T::Map { len: None }, T::Str("x"), T::U8(2), T::Str("a"), T::U8(1), T::MapEnd],
    );
    assert_de_tokens_error::<FlattenedStrict>(
        &[T::Map { len: None }, T::Str("a"), T::U8(1), T::Str("x"), T::U8(2), T::Str("y"), T::U8(0), T::MapEnd],
        "unknown field `y`",
    );
}

#[test]
fn conversions_and_transparent() {
    assert_de_tokens(&Transparent::<String> { inner: 4, marker: PhantomData }, &[T::U8(4)]);
    assert_de_tokens(&TransparentDefaulted { inner: 4, kept: "from the default".to_owned() }, &[T::U8(4)]);
    assert_de_tokens(&FromU8(40), &[T::U8(4)]);
    assert_de_tokens(&Positive(3), &[T::I8(3)]);
    assert_de_tokens_error::<Positive>(&[T::I8(-1)], "-1 is not positive");
}

#[test]
fn remote_types_through_getters() {
    assert_de_tokens(
        &UsesRemote { point: remote::Point::new(1, 2), pair: remote::Pair(3, 4) },
        &[
            T::Struct { name: "UsesRemote", len: 2 },
            T::Str("point"),
            T::Struct { name: "PointDef", len: 2 },
            T::Str("x"),
            T::I32(1),
            T::Str("y"),
            T::I32(2),
            T::StructEnd,
            T::Str("pair"),
            T::TupleStruct { name: "PairDef", len: 2 },
            T::U8(3),
            T::U8(4),
            T::TupleStructEnd,
            T::StructEnd,
        ],
    );
}

#[test]
fn identifier_enums() {
    for token in [T::Str("alpha"), T::Bytes(b"alpha"), T::U64(0)] {
        assert_de_tokens(&FieldId::Alpha, &[token]);
    }
    for token in [T::Str("beta"), T::Str("b"), T::U64(1)] {
        assert_de_tokens(&FieldId::Beta, &[token]);
    }
    assert_de_tokens_error::<FieldId>(&[T::Str("gamma")], "unknown field `gamma`, expected one of `alpha`, `b`, `beta`");
    assert_de_tokens_error::<FieldId>(&[T::U64(2)], "invalid value: integer `2`, expected field index 0 <= i < 2");
    for token in [T::Str("z"), T::Bytes(b"z"), T::U64(1)] {
        assert_de_tokens(&FieldOther::Other, &[token]);
    }
    assert_de_tokens(&FieldNewtype::Other("z".to_string()), &[T::Str("z")]);
    assert_de_tokens(&FieldNewtype::A, &[T::Str("A")]);
    assert_de_tokens(&FieldBorrowed::Other("z"), &[T::BorrowedStr("z")]);
    assert_de_tokens(&Color::Green, &[T::Str("Green")]);
    assert_de_tokens_error::<Color>(&[T::Str("Blue")], "unknown variant `Blue`, expected one of `Red`, `Green`");
    assert_de_tokens_error::<Color>(&[T::Bool(true)], "invalid type: boolean `true`, expected a color");
}
