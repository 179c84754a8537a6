//! Identifier enums through the runtime: names, bytes and indexes through
//! `deserialize_identifier`, the newtype fallthrough through each
//! `IdentifierDeserializer` impl, and the errors for unknown names and
//! indexes.

mod items;

use items::{Color, Key, Raw};
use kavro_test::Token as T;
use kavro_test::{assert_de_tokens_compact, assert_de_tokens_error_compact};

#[test]
fn known_names_bytes_and_indexes_select_their_variant() {
    let cases = [
        (T::Str("alpha"), Key::Alpha),
        (T::String("alpha"), Key::Alpha),
        (T::BorrowedStr("beta"), Key::Beta),
        (T::ByteBuf(b"beta"), Key::Beta),
        (T::BorrowedBytes(b"alpha"), Key::Alpha),
        // Narrow indexes reach the generated visit_u64 through the visitor's
        // widening defaults.
        (T::U8(1), Key::Beta),
        (T::U32(0), Key::Alpha),
    ];
    for (token, key) in cases {
        assert_de_tokens_compact(&key, &[token]);
    }
}

#[test]
fn unknown_identifiers_reach_the_newtype_variant_in_their_own_form() {
    // Each IdentifierDeserializer impl presents the identifier through the
    // visitor method that matches how it arrived.
    let cases = [
        (T::U64(7), Raw::Index(7)),
        (T::Str("zeta"), Raw::Str("zeta".to_owned())),
        (T::String("zeta"), Raw::Str("zeta".to_owned())),
        (T::BorrowedStr("zeta"), Raw::BorrowedStr("zeta")),
        (T::Bytes(b"zeta"), Raw::Bytes(b"zeta".to_vec())),
        (T::BorrowedBytes(b"zeta"), Raw::BorrowedBytes(b"zeta")),
    ];
    for (token, raw) in cases {
        assert_de_tokens_compact(&Key::Other(raw), &[token]);
    }
}

#[test]
fn variant_identifier_accepts_aliases() {
    assert_de_tokens_compact(&Color::Green, &[T::Str("Lime")]);
    assert_de_tokens_compact(&Color::Green, &[T::Bytes(b"Lime")]);
    assert_de_tokens_compact(&Color::Red, &[T::U16(0)]);
}

#[test]
fn variant_identifier_errors() {
    let cases: &[(T, &str)] = &[
        (
            T::Str("Blue"),
            "unknown variant `Blue`, expected one of `Red`, `Green`, `Lime`",
        ),
        (
            T::Bytes(b"\xffx"),
            "unknown variant `\u{fffd}x`, expected one of `Red`, `Green`, `Lime`",
        ),
        (
            T::U64(5),
            "invalid value: integer `5`, expected variant index 0 <= i < 2",
        ),
        (
            T::Bool(true),
            "invalid type: boolean `true`, expected variant identifier",
        ),
        (
            T::Seq { len: None },
            "invalid type: sequence, expected variant identifier",
        ),
    ];
    for (token, error) in cases {
        assert_de_tokens_error_compact::<Color>(&[*token], error);
    }
}
