//! Buffered content: what `ContentVisitor` keeps of each kind of input, and
//! how `ContentDeserializer` presents it again to each kind of request.

use kavro::__private228::de::{content_as_str, Content, ContentDeserializer, ContentVisitor};
use kavro::de::{DeserializeSeed, IgnoredAny};
use kavro::Deserialize;
use kavro_test::Token as T;
use kavro_test::{Deserializer, Error};
use std::collections::BTreeMap;

fn buffer(tokens: &'static [T]) -> Result<Content<'static>, Error> {
    ContentVisitor::new().deserialize(&mut Deserializer::new(tokens))
}

fn read<T: Deserialize<'static>>(content: Content<'static>) -> Result<T, Error> {
    T::deserialize(ContentDeserializer::<Error>::new(content))
}

fn error(text: &str) -> Error {
    Error(text.to_owned())
}

#[test]
fn buffering_keeps_kind_and_borrowing() {
    let cases: &[(&[T], Content<'static>)] = &[
        (&[T::Bool(true)], Content::Bool(true)),
        (&[T::I16(-2)], Content::I16(-2)),
        (&[T::U32(2)], Content::U32(2)),
        (&[T::F32(0.5)], Content::F32(0.5)),
        (&[T::Char('c')], Content::Char('c')),
        (&[T::Str("s")], Content::String("s".to_owned())),
        (&[T::String("s")], Content::String("s".to_owned())),
        (&[T::BorrowedStr("s")], Content::Str("s")),
        (&[T::Bytes(b"b")], Content::ByteBuf(b"b".to_vec())),
        (&[T::BorrowedBytes(b"b")], Content::Bytes(b"b")),
        (&[T::Unit], Content::Unit),
        (&[T::None], Content::None),
        (
            &[T::Some, T::U8(1)],
            Content::Some(Box::new(Content::U8(1))),
        ),
        (
            &[T::NewtypeStruct { name: "N" }, T::U8(1)],
            Content::Newtype(Box::new(Content::U8(1))),
        ),
        (
            &[
                T::Map { len: None },
                T::U8(2),
                T::Unit,
                T::Str("a"),
                T::Seq { len: None },
                T::SeqEnd,
                T::MapEnd,
            ],
            Content::Map(vec![
                (Content::U8(2), Content::Unit),
                (Content::String("a".to_owned()), Content::Seq(vec![])),
            ]),
        ),
        // Variants in the self-describing style: a name, or one entry.
        (
            &[T::UnitVariant {
                name: "E",
                index: 0,
                variant: "A",
            }],
            Content::String("A".to_owned()),
        ),
        (
            &[
                T::TupleVariant {
                    name: "E",
                    index: 1,
                    variant: "B",
                    len: 1,
                },
                T::U8(1),
                T::TupleVariantEnd,
            ],
            Content::Map(vec![(
                Content::String("B".to_owned()),
                Content::Seq(vec![Content::U8(1)]),
            )]),
        ),
    ];
    for (tokens, content) in cases {
        assert_eq!(&buffer(tokens).unwrap(), content, "{:?}", tokens);
    }
    assert_eq!(
        buffer(&[T::Enum { name: "E" }, T::Str("A"), T::Unit]),
        Err(error(
            "untagged and internally tagged enums do not support enum input"
        ))
    );
}

#[test]
fn nesting_is_bounded() {
    let deep = |levels: usize| {
        let mut tokens = vec![T::Seq { len: None }; levels];
        tokens.extend(vec![T::SeqEnd; levels]);
        Box::leak(tokens.into_boxed_slice())
    };
    assert!(buffer(deep(128)).is_ok());
    assert_eq!(
        buffer(deep(129)),
        Err(error("buffered content nests deeper than 128 levels"))
    );
}

#[test]
fn requests_are_served_from_the_buffered_kind() {
    assert_eq!(read::<&str>(Content::Str("x")), Ok("x"));
    assert_eq!(
        read::<&str>(Content::String("x".to_owned())),
        Err(error(
            "invalid type: string \"x\", expected a borrowed string"
        ))
    );
    assert_eq!(read::<String>(Content::Bytes(b"x")), Ok("x".to_owned()));
    assert_eq!(read::<u8>(Content::U64(255)), Ok(255));
    assert_eq!(
        read::<u8>(Content::I8(-1)),
        Err(error("invalid value: integer `-1`, expected u8"))
    );
    assert_eq!(read::<f64>(Content::U8(2)), Ok(2.0));
    assert_eq!(read::<Option<u8>>(Content::None), Ok(None));
    assert_eq!(read::<Option<u8>>(Content::Unit), Ok(None));
    assert_eq!(
        read::<Option<u8>>(Content::Some(Box::new(Content::U8(1)))),
        Ok(Some(1))
    );
    assert_eq!(read::<Option<u8>>(Content::U8(1)), Ok(Some(1)));
    // An empty map is what a unit struct leaves once a tag is taken out.
    assert_eq!(read::<()>(Content::Map(vec![])), Ok(()));
    assert_eq!(
        read::<std::marker::PhantomData<u8>>(Content::Map(vec![])),
        Ok(std::marker::PhantomData)
    );
    assert_eq!(
        read::<IgnoredAny>(Content::Seq(vec![Content::Unit])),
        Ok(IgnoredAny)
    );
    assert_eq!(
        read::<BTreeMap<String, u8>>(Content::Map(vec![(Content::Str("k"), Content::U8(1))])),
        Ok(BTreeMap::from([("k".to_owned(), 1)]))
    );
}

#[test]
fn enums_from_content() {
    let newtype = Content::Map(vec![(Content::Str("Ok"), Content::U8(1))]);
    assert_eq!(read::<Result<u8, u8>>(newtype), Ok(Ok(1)));
    assert_eq!(
        read::<Result<u8, u8>>(Content::Str("Ok")),
        Err(error(
            "invalid type: unit variant, expected newtype variant"
        ))
    );
    assert_eq!(
        read::<Result<u8, u8>>(Content::Map(vec![])),
        Err(error("invalid value: map, expected map with a single key"))
    );
    assert_eq!(
        read::<Result<u8, u8>>(Content::U8(0)),
        Err(error("invalid type: integer `0`, expected enum Result"))
    );
}

#[test]
fn elements_left_unread_are_an_error() {
    let seq = Content::Seq(vec![Content::U8(1), Content::U8(2)]);
    assert_eq!(
        read::<(u8,)>(seq),
        Err(error("invalid length 2, expected 1 element in sequence"))
    );
    let seq = Content::Seq(vec![Content::U8(1), Content::U8(2), Content::U8(3)]);
    assert_eq!(
        read::<[u8; 2]>(seq),
        Err(error("invalid length 3, expected 2 elements in sequence"))
    );
}

#[test]
fn keys_read_as_text() {
    let cases = [
        (Content::Str("a"), Some("a")),
        (Content::String("a".to_owned()), Some("a")),
        (Content::Bytes(b"a"), Some("a")),
        (Content::ByteBuf(b"\xff".to_vec()), None),
        (Content::Char('a'), None),
        (Content::U8(1), None),
    ];
    for (content, text) in &cases {
        assert_eq!(content_as_str(content), *text, "{:?}", content);
    }
}
