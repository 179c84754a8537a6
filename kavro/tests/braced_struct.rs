//! A braced struct through the runtime: the struct form with a skipped
//! field, keys of every kind, duplicate and unknown keys, missing fields,
//! and the sequence form of formats without keys.

mod items;

use items::Rec;
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_compact, assert_de_tokens_error,
    assert_de_tokens_error_compact, assert_tokens,
};

fn rec(note: Option<&str>) -> Rec {
    Rec {
        id: 7,
        name: "ann".to_owned(),
        note: note.map(str::to_owned),
    }
}

#[test]
fn struct_form_round_trips_with_and_without_the_skippable_field() {
    assert_tokens(
        &rec(Some("hi")),
        &[
            T::Struct {
                name: "Rec",
                len: 3,
            },
            T::Str("id"),
            T::U32(7),
            T::Str("name"),
            T::Str("ann"),
            T::Str("note"),
            T::Some,
            T::Str("hi"),
            T::StructEnd,
        ],
    );
    // The skipped field is announced, left out of the length, and then
    // missing on the way back, where an Option becomes None.
    assert_tokens(
        &rec(None),
        &[
            T::Struct {
                name: "Rec",
                len: 2,
            },
            T::Str("id"),
            T::U32(7),
            T::Str("name"),
            T::Str("ann"),
            T::SkippedField("note"),
            T::StructEnd,
        ],
    );
}

#[test]
fn every_key_kind_selects_its_field() {
    let id_keys = [
        T::Str("id"),
        T::BorrowedStr("id"),
        T::String("id"),
        T::Bytes(b"id"),
        T::BorrowedBytes(b"id"),
        T::ByteBuf(b"id"),
        T::U8(0),
        T::U16(0),
        T::U32(0),
        T::U64(0),
    ];
    for key in id_keys {
        let tokens = [
            T::Map { len: None },
            key,
            T::U32(7),
            T::Str("label"),
            T::Str("ann"),
            T::MapEnd,
        ];
        assert_de_tokens(&rec(None), &tokens);
        assert_de_tokens_compact(&rec(None), &tokens);
    }
}

#[test]
fn unknown_keys_are_skipped_with_nested_values() {
    assert_de_tokens(
        &rec(None),
        &[
            T::Map { len: None },
            T::Str("extra"),
            T::Seq { len: None },
            T::Map { len: Some(1) },
            T::U8(1),
            T::Enum { name: "E" },
            T::Str("V"),
            T::Unit,
            T::MapEnd,
            T::SeqEnd,
            T::U64(9),
            T::Some,
            T::Str("ignored"),
            T::Str("id"),
            T::U32(7),
            T::Str("name"),
            T::Str("ann"),
            T::MapEnd,
        ],
    );
    // Skipping needs a self-describing format.
    assert_de_tokens_error_compact::<Rec>(
        &[T::Map { len: None }, T::Str("extra"), T::U8(1), T::MapEnd],
        "deserialize_ignored_any is not supported",
    );
}

#[test]
fn map_errors() {
    let cases: &[(&[T], &str)] = &[
        (
            &[
                T::Map { len: None },
                T::Str("id"),
                T::U32(1),
                T::Str("id"),
                T::U32(2),
                T::MapEnd,
            ],
            "duplicate field `id`",
        ),
        // The alias and the main name select one field, whose main name the
        // error reports.
        (
            &[
                T::Map { len: None },
                T::Str("label"),
                T::Str("a"),
                T::Str("name"),
                T::Str("b"),
                T::MapEnd,
            ],
            "duplicate field `name`",
        ),
        (
            &[T::Map { len: None }, T::Str("name"), T::Str("a"), T::MapEnd],
            "missing field `id`",
        ),
        (
            &[
                T::Map { len: None },
                T::Str("id"),
                T::Str("seven"),
                T::MapEnd,
            ],
            "invalid type: string \"seven\", expected u32",
        ),
        (
            &[T::Map { len: None }, T::Str("id"), T::I64(-1), T::MapEnd],
            "invalid value: integer `-1`, expected u32",
        ),
        (
            &[T::Bool(true)],
            "invalid type: boolean `true`, expected struct Rec",
        ),
        (
            &[
                T::Struct {
                    name: "Other",
                    len: 0,
                },
                T::StructEnd,
            ],
            "token 0: expected the name `Rec`, found `Other`",
        ),
    ];
    for (tokens, error) in cases {
        assert_de_tokens_error::<Rec>(tokens, error);
    }
}

#[test]
fn sequence_form_needs_no_self_description() {
    let full = [
        T::Seq { len: Some(3) },
        T::U32(7),
        T::Str("ann"),
        T::None,
        T::SeqEnd,
    ];
    assert_de_tokens_compact(&rec(None), &full);
    assert_de_tokens_compact(
        &rec(Some("hi")),
        &[
            T::Tuple { len: 3 },
            T::U32(7),
            T::Str("ann"),
            T::Some,
            T::Str("hi"),
            T::TupleEnd,
        ],
    );
    assert_de_tokens_error_compact::<Rec>(
        &[T::Seq { len: Some(1) }, T::U32(7), T::SeqEnd],
        "invalid length 1, expected struct Rec with 3 elements",
    );
    // The generated visitor reads exactly its fields; the deserializer
    // reports what it left behind.
    assert_de_tokens_error_compact::<Rec>(
        &[
            T::Seq { len: Some(4) },
            T::U32(7),
            T::Str("ann"),
            T::None,
            T::U8(1),
            T::SeqEnd,
        ],
        "token 4: expected SeqEnd, found U8(1), which the visitor left unread",
    );
}
