//! Derived enum implementations in every representation read exactly the
//! tokens their representation asks for, round-trip with the derived
//! Serialize, and fail with the runtime's texts where the input does not fit.

use deserialize_e2e::*;
use kavro_test::Token as T;
use kavro_test::{assert_de_tokens, assert_de_tokens_error, assert_tokens};
use std::borrow::Cow;

#[test]
fn externally_tagged_round_trips_every_variant_style() {
    let ext = "Ext";
    assert_tokens(&External::Unit, &[T::UnitVariant { name: ext, index: 0, variant: "Unit" }]);
    assert_tokens(&External::Newtype(7), &[T::NewtypeVariant { name: ext, index: 1, variant: "Newtype" }, T::U8(7)]);
    assert_tokens(
        &External::Tuple(1, 2),
        &[T::TupleVariant { name: ext, index: 2, variant: "Tuple", len: 2 }, T::U8(1), T::U16(2), T::TupleVariantEnd],
    );
    assert_tokens(
        &External::Struct { x: 3 },
        &[T::StructVariant { name: ext, index: 3, variant: "Struct", len: 1 }, T::Str("x"), T::U8(3), T::StructVariantEnd],
    );
    assert_tokens(&External::Renamed, &[T::UnitVariant { name: ext, index: 4, variant: "renamed" }]);
}

#[test]
fn externally_tagged_names_aliases_and_indexes_select_variants() {
    // The variant identifier: its alias, its index, and a bare name.
    assert_de_tokens(&External::Renamed, &[T::Enum { name: "Ext" }, T::Str("old"), T::Unit]);
    assert_de_tokens(&External::Newtype(9), &[T::Enum { name: "Ext" }, T::U32(1), T::U8(9)]);
    assert_de_tokens(&External::Unit, &[T::Str("Unit")]);
    assert_de_tokens_error::<External>(
        &[T::Enum { name: "Ext" }, T::Str("Renamed"), T::Unit],
        "unknown variant `Renamed`, expected one of `Unit`, `Newtype`, `Tuple`, `Struct`, `old`, `renamed`",
    );
    assert_de_tokens_error::<External>(
        &[T::UnitVariant { name: "Ext", index: 1, variant: "Newtype" }],
        "invalid type: unit variant, expected newtype variant",
    );
}

#[test]
fn externally_tagged_skips_withs_and_other() {
    // A skipped variant's name is unknown, so `other` takes it.
    assert_de_tokens(&ExternalAttrs::Unknown, &[T::Enum { name: "ExternalAttrs" }, T::Str("Skipped"), T::Unit]);
    assert_de_tokens(&ExternalAttrs::Unknown, &[T::Enum { name: "ExternalAttrs" }, T::Str("nope"), T::Unit]);
    // A newtype variant whose field is skipped is read as a unit variant.
    assert_de_tokens(
        &ExternalAttrs::SkippedField(0),
        &[T::UnitVariant { name: "ExternalAttrs", index: 1, variant: "SkippedField" }],
    );
    for (variant, expected) in [("FieldWith", ExternalAttrs::FieldWith(8)), ("VariantWith", ExternalAttrs::VariantWith(8))] {
        assert_de_tokens(&expected, &[T::NewtypeVariant { name: "ExternalAttrs", index: 0, variant }, T::U8(4)]);
    }
    assert_de_tokens_error::<ExternalEmpty>(
        &[T::Enum { name: "ExternalEmpty" }, T::Str("A"), T::Unit],
        "unknown variant `A`, there are no variants",
    );
}

#[test]
fn externally_tagged_variants_borrow_from_the_input() {
    let value = BorrowedVariants::Str("in");
    assert_de_tokens(&value, &[T::NewtypeVariant { name: "BorrowedVariants", index: 0, variant: "Str" }, T::BorrowedStr("in")]);
    let tokens = [
        T::StructVariant { name: "BorrowedVariants", index: 1, variant: "Cow", len: 1 },
        T::Str("c"),
        T::BorrowedStr("cow"),
        T::StructVariantEnd,
    ];
    let mut de = kavro_test::Deserializer::new(&tokens);
    match <BorrowedVariants as kavro::Deserialize>::deserialize(&mut de).unwrap() {
        BorrowedVariants::Cow { c: Cow::Borrowed(c) } => assert_eq!(c, "cow"),
        other => panic!("expected a borrowed Cow, got {:?}", other),
    }
}

#[test]
fn internally_tagged_round_trips_and_reads_the_tag_anywhere() {
    assert_tokens(&Internal::Unit, &[T::Struct { name: "Internal", len: 1 }, T::Str("type"), T::Str("Unit"), T::StructEnd]);
    assert_tokens(
        &Internal::Struct { x: 1 },
        &[T::Struct { name: "Internal", len: 2 }, T::Str("type"), T::Str("Struct"), T::Str("x"), T::U8(1), T::StructEnd],
    );
    assert_tokens(
        &Internal::Newtype(Payload { x: 2 }),
        &[T::Struct { name: "Payload", len: 2 }, T::Str("type"), T::Str("Newtype"), T::Str("x"), T::U8(2), T::StructEnd],
    );
    // The tag after the content, and the alias of a renamed variant.
    assert_de_tokens(
        &Internal::Renamed { a: 5 },
        &[T::Map { len: Some(2) }, T::Str("a"), T::U8(5), T::Str("type"), T::Str("rr"), T::MapEnd],
    );
    assert_de_tokens_error::<Internal>(&[T::Map { len: Some(1) }, T::Str("x"), T::U8(1), T::MapEnd], "missing field `type`");
    assert_de_tokens_error::<Internal>(
        &[T::Map { len: Some(1) }, T::Str("type"), T::Str("Renamed"), T::MapEnd],
        "unknown variant `Renamed`, expected one of `Unit`, `Struct`, `Newtype`, `r`, `rr`",
    );
}

#[test]
fn internally_tagged_skipped_fields_and_variant_with() {
    assert_de_tokens(
        &InternalAttrs::SkippedField(0),
        &[T::Map { len: Some(1) }, T::Str("type"), T::Str("SkippedField"), T::MapEnd],
    );
    // The variant-level function reads the content the tag leaves: here the
    // rest of the sequence after the tag.
    assert_de_tokens(
        &InternalAttrs::With { a: 1, b: 2 },
        &[T::Seq { len: Some(3) }, T::Str("With"), T::U8(2), T::U8(1), T::SeqEnd],
    );
}

#[test]
fn adjacently_tagged_round_trips_every_variant_style() {
    let tag = |index, variant| T::UnitVariant { name: "Adjacent", index, variant };
    assert_tokens(&Adjacent::Unit, &[T::Struct { name: "Adjacent", len: 1 }, T::Str("t"), tag(0, "Unit"), T::StructEnd]);
    assert_tokens(
        &Adjacent::Newtype(3),
        &[T::Struct { name: "Adjacent", len: 2 }, T::Str("t"), tag(1, "Newtype"), T::Str("c"), T::U8(3), T::StructEnd],
    );
    assert_tokens(
        &Adjacent::Tuple(1, 2),
        &[
            T::Struct { name: "Adjacent", len: 2 },
            T::Str("t"),
            tag(2, "Tuple"),
            T::Str("c"),
            T::Tuple { len: 2 },
            T::U8(1),
            T::U8(2),
            T::TupleEnd,
            T::StructEnd,
        ],
    );
    assert_tokens(
        &Adjacent::Struct { x: 4 },
        &[
            T::Struct { name: "Adjacent", len: 2 },
            T::Str("t"),
            tag(3, "Struct"),
            T::Str("c"),
            T::Struct { name: "Struct", len: 1 },
            T::Str("x"),
            T::U8(4),
            T::StructEnd,
            T::StructEnd,
        ],
    );
}

#[test]
fn adjacently_tagged_key_orders_missing_and_repeated_keys() {
    // Content first (buffered), other keys skipped between and around.
    assert_de_tokens(
        &Adjacent::Newtype(6),
        &[
            T::Map { len: Some(4) },
            T::Str("x"),
            T::U8(0),
            T::Str("c"),
            T::U8(6),
            T::Str("y"),
            T::Bool(true),
            T::Str("t"),
            T::Str("Newtype"),
            T::MapEnd,
        ],
    );
    // Without content: unit variants need none, an optional newtype is None.
    assert_de_tokens(&Adjacent::Unit, &[T::Map { len: Some(1) }, T::Str("t"), T::Str("Unit"), T::MapEnd]);
    assert_de_tokens(&Adjacent::Optional(None), &[T::Map { len: Some(1) }, T::Str("t"), T::Str("Optional"), T::MapEnd]);
    // A two-element sequence is tag then content.
    assert_de_tokens(&Adjacent::Newtype(1), &[T::Seq { len: Some(2) }, T::Str("Newtype"), T::U8(1), T::SeqEnd]);

    let errors: &[(&[T], &str)] = &[
        (&[T::Map { len: Some(1) }, T::Str("t"), T::Str("Newtype"), T::MapEnd], "missing field `c`"),
        (&[T::Map { len: Some(1) }, T::Str("c"), T::U8(1), T::MapEnd], "missing field `t`"),
        (&[T::Map { len: Some(0) }, T::MapEnd], "missing field `t`"),
        (&[T::Map { len: Some(2) }, T::Str("t"), T::Str("Unit"), T::Str("t"), T::MapEnd], "duplicate field `t`"),
        (&[T::Map { len: Some(2) }, T::Str("c"), T::U8(1), T::Str("c"), T::MapEnd], "duplicate field `c`"),
        (
            &[T::Map { len: Some(3) }, T::Str("t"), T::Str("Newtype"), T::Str("c"), T::U8(1), T::Str("z"), T::U8(0), T::Str("c"), T::MapEnd],
            "duplicate field `c`",
        ),
        (&[T::Seq { len: Some(0) }, T::SeqEnd], "invalid length 0, expected adjacently tagged enum Adjacent"),
        (&[T::Seq { len: Some(1) }, T::Str("Newtype"), T::SeqEnd], "invalid length 1, expected adjacently tagged enum Adjacent"),
    ];
    for (tokens, error) in errors {
        assert_de_tokens_error::<Adjacent>(tokens, error);
    }
}

#[test]
fn adjacently_tagged_skipped_newtype_field_takes_its_default_with_or_without_content() {
    let dim = Light::Dim(Opaque(0));
    assert_tokens(
        &dim,
        &[T::Struct { name: "Light", len: 1 }, T::Str("t"), T::UnitVariant { name: "Light", index: 1, variant: "Dim" }, T::StructEnd],
    );
    assert_de_tokens(&dim, &[T::Map { len: Some(2) }, T::Str("t"), T::Str("Dim"), T::Str("c"), T::Unit, T::MapEnd]);
    assert_de_tokens(&dim, &[T::Map { len: Some(2) }, T::Str("c"), T::Unit, T::Str("t"), T::Str("Dim"), T::MapEnd]);
}

#[test]
fn adjacently_tagged_deny_unknown_fields_refuses_other_keys() {
    assert_de_tokens(&AdjacentStrict::A(1), &[T::Map { len: Some(2) }, T::Str("t"), T::Str("A"), T::Str("c"), T::U8(1), T::MapEnd]);
    assert_de_tokens_error::<AdjacentStrict>(
        &[T::Map { len: Some(3) }, T::Str("x"), T::U8(0), T::MapEnd],
        "invalid value: string \"x\", expected `t` or `c`",
    );
}

#[test]
fn untagged_tries_variants_in_order() {
    assert_tokens(&Untagged::Unit, &[T::Unit]);
    assert_tokens(&Untagged::Num(5), &[T::U8(5)]);
    assert_tokens(&Untagged::Pair(1, 2), &[T::Tuple { len: 2 }, T::U8(1), T::U8(2), T::TupleEnd]);
    assert_tokens(&Untagged::Struct { s: "v".to_owned() }, &[T::Struct { name: "Untagged", len: 1 }, T::Str("s"), T::Str("v"), T::StructEnd]);
    assert_tokens(&Untagged::Text("w".to_owned()), &[T::Str("w")]);
    assert_de_tokens_error::<Untagged>(&[T::Bool(true)], "data did not match any variant of untagged enum Untagged");
    assert_de_tokens_error::<UntaggedExpecting>(&[T::Str("x")], "a number or a flag");
    assert_de_tokens(&UntaggedExpecting::Flag(false), &[T::Bool(false)]);
}

#[test]
fn mixed_enums_try_the_tagged_part_first() {
    assert_de_tokens(&Mixed::A, &[T::Str("A")]);
    assert_de_tokens(&Mixed::B(2), &[T::NewtypeVariant { name: "Mixed", index: 1, variant: "B" }, T::U8(2)]);
    // A name that is no tagged variant falls to the untagged one.
    assert_de_tokens(&Mixed::Fallback("C".to_owned()), &[T::Str("C")]);
    assert_de_tokens_error::<Mixed>(&[T::U8(1)], "data did not match any variant of untagged enum Mixed");
}

#[test]
fn generic_enums_carry_their_parameters() {
    assert_tokens(
        &GenericAdjacent::One(5u16),
        &[
            T::Struct { name: "GenericAdjacent", len: 2 },
            T::Str("t"),
            T::UnitVariant { name: "GenericAdjacent", index: 0, variant: "One" },
            T::Str("c"),
            T::U16(5),
            T::StructEnd,
        ],
    );
    assert_de_tokens(
        &GenericAdjacent::Many { items: vec![1u8, 2] },
        &[
            T::Map { len: Some(2) },
            T::Str("c"),
            T::Map { len: Some(1) },
            T::Str("items"),
            T::Seq { len: Some(2) },
            T::U8(1),
            T::U8(2),
            T::SeqEnd,
            T::MapEnd,
            T::Str("t"),
            T::Str("Many"),
            T::MapEnd,
        ],
    );
    assert_tokens(
        &GenericExternal::<u8>::Name(Cow::Borrowed("n")),
        &[T::NewtypeVariant { name: "GenericExternal", index: 1, variant: "Name" }, T::Str("n")],
    );
    assert_tokens(
        &GenericExternal::<'_, u8>::Value(3),
        &[T::NewtypeVariant { name: "GenericExternal", index: 0, variant: "Value" }, T::U8(3)],
    );
}
