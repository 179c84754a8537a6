//! An internally tagged enum through the runtime: `serialize_tagged_newtype`
//! on the way out; `TaggedContentVisitor`, the buffered content and
//! `InternallyTaggedUnitVisitor` on the way in.

mod items;

use items::{Marker, Rec, Shape};
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_error, assert_de_tokens_error_compact, assert_tokens,
};

fn rec() -> Rec {
    Rec {
        id: 1,
        name: "n".to_owned(),
        note: None,
    }
}

#[test]
fn every_variant_style_round_trips() {
    let cases: Vec<(Shape, Vec<T>)> = vec![
        (
            Shape::Dot,
            vec![
                T::Struct {
                    name: "Shape",
                    len: 1,
                },
                T::Str("type"),
                T::Str("Dot"),
                T::StructEnd,
            ],
        ),
        (
            Shape::Circle { r: 3 },
            vec![
                T::Struct {
                    name: "Shape",
                    len: 2,
                },
                T::Str("type"),
                T::Str("Circle"),
                T::Str("r"),
                T::U8(3),
                T::StructEnd,
            ],
        ),
        // The newtype's own struct carries the tag first, its length grown
        // by one; its skipped field is still announced.
        (
            Shape::Boxed(rec()),
            vec![
                T::Struct {
                    name: "Rec",
                    len: 3,
                },
                T::Str("type"),
                T::Str("Boxed"),
                T::Str("id"),
                T::U32(1),
                T::Str("name"),
                T::Str("n"),
                T::SkippedField("note"),
                T::StructEnd,
            ],
        ),
        // A unit struct becomes a struct holding the tag alone, and the
        // empty map left after the tag reads back as the unit struct.
        (
            Shape::Mark(Marker),
            vec![
                T::Struct {
                    name: "Marker",
                    len: 1,
                },
                T::Str("type"),
                T::Str("Mark"),
                T::StructEnd,
            ],
        ),
    ];
    for (shape, tokens) in &cases {
        assert_tokens(shape, tokens);
    }
}

#[test]
fn the_tag_is_found_anywhere_and_as_any_text_form() {
    let circle = Shape::Circle { r: 3 };
    assert_de_tokens(
        &circle,
        &[
            T::Map { len: None },
            T::Str("r"),
            T::U8(3),
            T::String("type"),
            T::BorrowedStr("Circle"),
            T::MapEnd,
        ],
    );
    assert_de_tokens(
        &circle,
        &[
            T::Map { len: None },
            T::Bytes(b"type"),
            T::Str("Circle"),
            T::U64(9),
            T::Bool(true),
            T::Str("r"),
            T::U8(3),
            T::MapEnd,
        ],
    );
    // Other entries of a unit variant are drained and ignored.
    assert_de_tokens(
        &Shape::Dot,
        &[
            T::Map { len: None },
            T::Str("extra"),
            T::Seq { len: None },
            T::U8(1),
            T::SeqEnd,
            T::Str("type"),
            T::Str("Dot"),
            T::MapEnd,
        ],
    );
    assert_de_tokens(
        &Shape::Dot,
        &[T::Map { len: None }, T::Str("type"), T::U32(0), T::MapEnd],
    );
}

#[test]
fn sequence_form_reads_the_tag_first() {
    assert_de_tokens(
        &Shape::Circle { r: 3 },
        &[
            T::Seq { len: Some(2) },
            T::Str("Circle"),
            T::U8(3),
            T::SeqEnd,
        ],
    );
    assert_de_tokens(
        &Shape::Dot,
        &[T::Seq { len: Some(1) }, T::Str("Dot"), T::SeqEnd],
    );
}

#[test]
fn errors() {
    let cases: &[(&[T], &str)] = &[
        (
            &[T::Map { len: None }, T::Str("r"), T::U8(3), T::MapEnd],
            "missing field `type`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("type"),
                T::Str("Dot"),
                T::Str("type"),
                T::Str("Dot"),
                T::MapEnd,
            ],
            "duplicate field `type`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("type"),
                T::Str("Square"),
                T::MapEnd,
            ],
            "unknown variant `Square`, expected one of `Dot`, `Circle`, `Boxed`, `Mark`",
        ),
        (
            &[T::Seq { len: Some(0) }, T::SeqEnd],
            "invalid length 0, expected internally tagged enum Shape",
        ),
        (
            &[T::U8(1)],
            "invalid type: integer `1`, expected internally tagged enum Shape",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("type"),
                T::Str("Circle"),
                T::Str("r"),
                T::Str("big"),
                T::MapEnd,
            ],
            "invalid type: string \"big\", expected u8",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("type"),
                T::Str("Circle"),
                T::MapEnd,
            ],
            "missing field `r`",
        ),
        // The buffered sequence still holds an element the variant did not read.
        (
            &[
                T::Seq { len: Some(3) },
                T::Str("Circle"),
                T::U8(3),
                T::U8(4),
                T::SeqEnd,
            ],
            "invalid length 2, expected 1 element in sequence",
        ),
    ];
    for (tokens, error) in cases {
        assert_de_tokens_error::<Shape>(tokens, error);
    }
    assert_de_tokens_error_compact::<Shape>(
        &[T::Map { len: None }, T::MapEnd],
        "deserialize_any is not supported",
    );
}
