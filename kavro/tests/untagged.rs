//! An untagged enum through the runtime: the input is buffered once and
//! every variant is tried on it through the same `ContentRefDeserializer`.

mod items;

use items::Loose;
use kavro::__private228::de::{Content, ContentRefDeserializer};
use kavro::Deserialize;
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_error, assert_de_tokens_error_compact, assert_tokens, Error,
};

#[test]
fn each_variant_style_round_trips() {
    let cases: Vec<(Loose<'static>, Vec<T>)> = vec![
        (Loose::Nothing, vec![T::Unit]),
        (Loose::Small(5), vec![T::U8(5)]),
        (Loose::Big(300), vec![T::U64(300)]),
        (
            Loose::Pair(1, 2),
            vec![T::Tuple { len: 2 }, T::U8(1), T::U8(2), T::TupleEnd],
        ),
        // Borrowed text stays borrowed through the buffer.
        (
            Loose::Named { name: "x" },
            vec![
                T::Struct {
                    name: "Loose",
                    len: 1,
                },
                T::Str("name"),
                T::BorrowedStr("x"),
                T::StructEnd,
            ],
        ),
    ];
    for (value, tokens) in &cases {
        assert_tokens(value, tokens);
    }
}

#[test]
fn the_first_variant_that_accepts_the_input_wins() {
    assert_de_tokens(&Loose::Small(5), &[T::U64(5)]);
    assert_de_tokens(&Loose::Big(256), &[T::U16(256)]);
    assert_de_tokens(&Loose::Nothing, &[T::None]);
    assert_de_tokens(
        &Loose::Pair(1, 2),
        &[T::Seq { len: None }, T::U8(1), T::U8(2), T::SeqEnd],
    );
}

#[test]
fn input_that_no_variant_accepts() {
    let cases: &[&[T]] = &[
        &[T::Bool(true)],
        &[T::I8(-1)],
        // Transient text cannot become the borrowed field.
        &[T::Map { len: None }, T::Str("name"), T::Str("x"), T::MapEnd],
        // A tuple variant reads two elements; the third fails the attempt.
        &[
            T::Tuple { len: 3 },
            T::U8(1),
            T::U8(2),
            T::U8(3),
            T::TupleEnd,
        ],
    ];
    for tokens in cases {
        assert_de_tokens_error::<Loose>(
            tokens,
            "data did not match any variant of untagged enum Loose",
        );
    }
    assert_de_tokens_error_compact::<Loose>(&[T::U8(1)], "deserialize_any is not supported");
}

#[test]
fn one_buffer_serves_repeated_attempts() {
    fn copied<T: Copy>(value: T) -> (T, T) {
        (value, value)
    }
    let content = Content::Seq(vec![Content::U8(1), Content::Str("two")]);
    let (first, second) = copied(ContentRefDeserializer::<Error>::new(&content));
    assert_eq!(
        u8::deserialize(first).unwrap_err(),
        Error("invalid type: sequence, expected u8".to_owned())
    );
    assert_eq!(<(u8, &str)>::deserialize(second), Ok((1, "two")));
    // The buffer is untouched by the attempts.
    assert_eq!(
        content,
        Content::Seq(vec![Content::U8(1), Content::Str("two")])
    );
}
