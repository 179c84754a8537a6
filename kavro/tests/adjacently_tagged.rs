//! An adjacently tagged enum through the runtime: the tag written as an
//! `AdjacentlyTaggedEnumVariant` and read back through
//! `AdjacentlyTaggedEnumVariantSeed`, the key seeds, the buffered content
//! when it comes before the tag, and the sequence form.

mod items;

use items::Adj;
use kavro::__private228::de::{
    TagContentOtherField, TagContentOtherFieldVisitor, TagOrContentField, TagOrContentFieldVisitor,
};
use kavro::de::DeserializeSeed;
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_compact, assert_de_tokens_error, assert_tokens,
    Deserializer, Error,
};

const STOP_TAG: T = T::UnitVariant {
    name: "Adj",
    index: 0,
    variant: "Stop",
};
const GO_TAG: T = T::UnitVariant {
    name: "Adj",
    index: 1,
    variant: "Go",
};

#[test]
fn unit_and_newtype_variants_round_trip() {
    assert_tokens(
        &Adj::Stop,
        &[
            T::Struct {
                name: "Adj",
                len: 1,
            },
            T::Str("t"),
            STOP_TAG,
            T::StructEnd,
        ],
    );
    let go = [
        T::Struct {
            name: "Adj",
            len: 2,
        },
        T::Str("t"),
        GO_TAG,
        T::Str("c"),
        T::U8(7),
        T::StructEnd,
    ];
    assert_tokens(&Adj::Go(7), &go);
    // With the tag first, a newtype's content is read straight from the map.
    assert_de_tokens_compact(&Adj::Go(7), &go);
}

#[test]
fn keys_in_any_order_and_other_keys_skipped() {
    let cases: &[(Adj, &[T])] = &[
        // The tag as a plain name is a unit variant too.
        (
            Adj::Go(7),
            &[
                T::Map { len: None },
                T::Str("t"),
                T::Str("Go"),
                T::Str("c"),
                T::U8(7),
                T::MapEnd,
            ],
        ),
        // Content first: buffered, then read once the tag is known.
        (
            Adj::Go(7),
            &[
                T::Map { len: None },
                T::Str("c"),
                T::U8(7),
                T::Str("t"),
                GO_TAG,
                T::MapEnd,
            ],
        ),
        (
            Adj::Go(7),
            &[
                T::Map { len: None },
                T::Str("x"),
                T::Seq { len: None },
                T::SeqEnd,
                T::Str("c"),
                T::U8(7),
                T::U64(5),
                T::Unit,
                T::Str("t"),
                T::Str("Go"),
                T::Str("y"),
                T::Bool(false),
                T::MapEnd,
            ],
        ),
        // Unit content goes through deserialize_any.
        (
            Adj::Stop,
            &[
                T::Map { len: None },
                T::Str("t"),
                T::Str("Stop"),
                T::Str("c"),
                T::Unit,
                T::MapEnd,
            ],
        ),
        (
            Adj::Stop,
            &[T::Map { len: None }, T::Bytes(b"t"), STOP_TAG, T::MapEnd],
        ),
        // Indexes 0 and 1 name the tag and the content.
        (
            Adj::Go(7),
            &[
                T::Map { len: None },
                T::U8(0),
                T::Str("Go"),
                T::U8(1),
                T::U8(7),
                T::MapEnd,
            ],
        ),
        (
            Adj::Go(7),
            &[T::Seq { len: Some(2) }, T::Str("Go"), T::U8(7), T::SeqEnd],
        ),
    ];
    for (value, tokens) in cases {
        assert_de_tokens(value, tokens);
    }
}

#[test]
fn errors() {
    let cases: &[(&[T], &str)] = &[
        (
            &[T::Map { len: None }, T::Str("t"), T::Str("Go"), T::MapEnd],
            "missing field `c`",
        ),
        (
            &[T::Map { len: None }, T::Str("c"), T::U8(7), T::MapEnd],
            "missing field `t`",
        ),
        (&[T::Map { len: None }, T::MapEnd], "missing field `t`"),
        (
            &[
                T::Map { len: None },
                T::Str("t"),
                T::Str("Go"),
                T::Str("t"),
                T::Str("Go"),
                T::MapEnd,
            ],
            "duplicate field `t`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("c"),
                T::U8(7),
                T::Str("c"),
                T::U8(7),
                T::MapEnd,
            ],
            "duplicate field `c`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("t"),
                T::Str("Go"),
                T::Str("c"),
                T::U8(7),
                T::Str("c"),
                T::U8(7),
                T::MapEnd,
            ],
            "duplicate field `c`",
        ),
        (
            &[T::Map { len: None }, T::Str("t"), T::Str("Run"), T::MapEnd],
            "unknown variant `Run`, expected one of `Stop`, `Go`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("t"),
                T::NewtypeVariant {
                    name: "Adj",
                    index: 1,
                    variant: "Go",
                },
                T::U8(1),
                T::MapEnd,
            ],
            "invalid type: newtype variant, expected unit variant",
        ),
        (
            &[T::Seq { len: Some(0) }, T::SeqEnd],
            "invalid length 0, expected adjacently tagged enum Adj",
        ),
        (
            &[T::Seq { len: Some(1) }, T::Str("Go"), T::SeqEnd],
            "invalid length 1, expected adjacently tagged enum Adj",
        ),
        (
            &[T::U8(1)],
            "invalid type: integer `1`, expected adjacently tagged enum Adj",
        ),
    ];
    for (tokens, error) in cases {
        assert_de_tokens_error::<Adj>(tokens, error);
    }
}

#[test]
fn key_seeds() {
    fn strict(token: T) -> Result<TagOrContentField, Error> {
        TagOrContentFieldVisitor {
            tag: "t",
            content: "c",
        }
        .deserialize(&mut Deserializer::new(&[token]))
    }
    fn lenient(token: T) -> Result<TagContentOtherField, Error> {
        TagContentOtherFieldVisitor {
            tag: "t",
            content: "c",
        }
        .deserialize(&mut Deserializer::new(&[token]))
    }
    assert_eq!(strict(T::Str("t")), Ok(TagOrContentField::Tag));
    assert_eq!(strict(T::ByteBuf(b"c")), Ok(TagOrContentField::Content));
    assert_eq!(strict(T::U64(1)), Ok(TagOrContentField::Content));
    assert_eq!(
        strict(T::Str("x")),
        Err(Error(
            "invalid value: string \"x\", expected `t` or `c`".to_owned()
        ))
    );
    assert_eq!(
        strict(T::U64(2)),
        Err(Error(
            "invalid value: integer `2`, expected `t` or `c`".to_owned()
        ))
    );
    for other in [
        T::Str("x"),
        T::U64(2),
        T::Bool(true),
        T::I8(-1),
        T::F64(0.5),
        T::Char('t'),
        T::Unit,
    ] {
        let expected = if other == T::Char('t') {
            TagContentOtherField::Tag
        } else {
            TagContentOtherField::Other
        };
        assert_eq!(lenient(other), Ok(expected), "{:?}", other);
    }
}
