//! The runtime's implementations for standard types, each written and read
//! back through the harness, and their range and shape errors.

use kavro::bytes::{ByteBuf, Bytes};
use kavro::de::IgnoredAny;
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_compact, assert_de_tokens_error, assert_ser_tokens,
    assert_ser_tokens_error, assert_tokens,
};
use std::borrow::Cow;
use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet, VecDeque};
use std::marker::PhantomData;
use std::path::PathBuf;
use std::rc::Rc;
use std::sync::Arc;
use std::time::Duration;

#[test]
fn scalars_and_text() {
    assert_tokens(&true, &[T::Bool(true)]);
    assert_tokens(&-8i8, &[T::I8(-8)]);
    assert_tokens(&-16i16, &[T::I16(-16)]);
    assert_tokens(&-32i32, &[T::I32(-32)]);
    assert_tokens(&-64i64, &[T::I64(-64)]);
    assert_tokens(&8u8, &[T::U8(8)]);
    assert_tokens(&16u16, &[T::U16(16)]);
    assert_tokens(&32u32, &[T::U32(32)]);
    assert_tokens(&64u64, &[T::U64(64)]);
    assert_tokens(&-1isize, &[T::I64(-1)]);
    assert_tokens(&1usize, &[T::U64(1)]);
    assert_tokens(&0.5f32, &[T::F32(0.5)]);
    assert_tokens(&0.25f64, &[T::F64(0.25)]);
    assert_tokens(&'c', &[T::Char('c')]);
    assert_tokens(&"text".to_owned(), &[T::Str("text")]);
    assert_tokens(&(), &[T::Unit]);
    assert_tokens(&PathBuf::from("a/b"), &[T::Str("a/b")]);
    assert_de_tokens(&'c', &[T::Str("c")]);
    assert_de_tokens(&2.0f64, &[T::U8(2)]);
}

#[test]
fn integers_accept_any_width_within_range() {
    assert_de_tokens_compact(&200u8, &[T::U64(200)]);
    assert_de_tokens_compact(&-5i64, &[T::I8(-5)]);
    assert_de_tokens_compact(&5u16, &[T::I32(5)]);
    let cases: &[(&[T], &str)] = &[
        (&[T::U16(300)], "invalid value: integer `300`, expected u8"),
        (&[T::I8(-1)], "invalid value: integer `-1`, expected u8"),
        (
            &[T::F64(1.0)],
            "invalid type: floating point `1.0`, expected u8",
        ),
        (&[T::Str("1")], "invalid type: string \"1\", expected u8"),
    ];
    for (tokens, error) in cases {
        assert_de_tokens_error::<u8>(tokens, error);
    }
    assert_de_tokens_error::<i8>(
        &[T::I64(-200)],
        "invalid value: integer `-200`, expected i8",
    );
    assert_de_tokens_error::<char>(
        &[T::Str("ab")],
        "invalid value: string \"ab\", expected a character",
    );
    assert_de_tokens_error::<bool>(&[T::Unit], "invalid type: unit value, expected a boolean");
}

#[test]
fn borrowed_text_and_bytes_need_borrowed_input() {
    assert_de_tokens(&"x", &[T::BorrowedStr("x")]);
    assert_de_tokens(&&b"x"[..], &[T::BorrowedBytes(b"x")]);
    assert_de_tokens(&&b"x"[..], &[T::BorrowedStr("x")]);
    assert_de_tokens_error::<&str>(
        &[T::Str("x")],
        "invalid type: string \"x\", expected a borrowed string",
    );
    assert_de_tokens_error::<&str>(
        &[T::String("x")],
        "invalid type: string \"x\", expected a borrowed string",
    );
    assert_de_tokens_error::<&[u8]>(
        &[T::Bytes(b"x")],
        "invalid type: byte array, expected a borrowed byte array",
    );
    // A plain Cow deserializes owned; only `borrow` fields borrow.
    assert_de_tokens(&Cow::<str>::Owned("x".to_owned()), &[T::BorrowedStr("x")]);
    assert_ser_tokens(&Cow::Borrowed("x"), &[T::Str("x")]);
}

#[test]
fn byte_strings_travel_as_bytes_only_when_wrapped() {
    assert_ser_tokens(&Bytes(b"ab"), &[T::Bytes(b"ab")]);
    assert_de_tokens(&Bytes(b"ab"), &[T::BorrowedBytes(b"ab")]);
    assert_tokens(&ByteBuf(b"ab".to_vec()), &[T::ByteBuf(b"ab")]);
    assert_de_tokens(&ByteBuf(b"ab".to_vec()), &[T::Str("ab")]);
    assert_tokens(
        &vec![1u8, 2],
        &[T::Seq { len: Some(2) }, T::U8(1), T::U8(2), T::SeqEnd],
    );
    assert_ser_tokens(
        &b"ab"[..],
        &[T::Seq { len: Some(2) }, T::U8(b'a'), T::U8(b'b'), T::SeqEnd],
    );
}

#[test]
fn sequences_sets_and_arrays() {
    let seq = |items: &[T]| {
        let mut tokens = vec![T::Seq {
            len: Some(items.len()),
        }];
        tokens.extend_from_slice(items);
        tokens.push(T::SeqEnd);
        tokens
    };
    assert_tokens(&VecDeque::from([1u8, 2]), &seq(&[T::U8(1), T::U8(2)]));
    assert_tokens(&BTreeSet::from([2u8, 1]), &seq(&[T::U8(1), T::U8(2)]));
    assert_tokens(&HashSet::from([1u8]), &seq(&[T::U8(1)]));
    assert_tokens(&Vec::<u8>::new(), &seq(&[]));
    assert_tokens(
        &[1u8, 2],
        &[T::Tuple { len: 2 }, T::U8(1), T::U8(2), T::TupleEnd],
    );
    assert_tokens(
        &(1u8, true, 'c'),
        &[
            T::Tuple { len: 3 },
            T::U8(1),
            T::Bool(true),
            T::Char('c'),
            T::TupleEnd,
        ],
    );
    assert_tokens(&(1u8,), &[T::Tuple { len: 1 }, T::U8(1), T::TupleEnd]);
    assert_de_tokens_compact(
        &[1u8, 2],
        &[T::Seq { len: None }, T::U8(1), T::U8(2), T::SeqEnd],
    );
    assert_de_tokens_error::<[u8; 2]>(
        &[T::Tuple { len: 1 }, T::U8(1), T::TupleEnd],
        "invalid length 1, expected an array of length 2",
    );
    assert_de_tokens_error::<(u8, u8)>(
        &[T::Tuple { len: 1 }, T::U8(1), T::TupleEnd],
        "invalid length 1, expected a tuple of size 2",
    );
}

#[test]
fn maps() {
    let tokens = [T::Map { len: Some(1) }, T::Str("k"), T::U8(1), T::MapEnd];
    assert_tokens(&BTreeMap::from([("k".to_owned(), 1u8)]), &tokens);
    assert_tokens(&HashMap::from([("k".to_owned(), 1u8)]), &tokens);
    assert_de_tokens(
        &BTreeMap::from([("k".to_owned(), 1u8)]),
        &[
            T::Struct { name: "S", len: 1 },
            T::Str("k"),
            T::U8(1),
            T::StructEnd,
        ],
    );
}

#[test]
fn wrappers() {
    assert_tokens(&Some(1u8), &[T::Some, T::U8(1)]);
    assert_tokens(&None::<u8>, &[T::None]);
    assert_de_tokens(&None::<u8>, &[T::Unit]);
    assert_tokens(&Box::new(1u8), &[T::U8(1)]);
    assert_tokens(&Rc::new(1u8), &[T::U8(1)]);
    assert_tokens(&Arc::new(1u8), &[T::U8(1)]);
    assert_tokens(
        &PhantomData::<u8>,
        &[T::UnitStruct {
            name: "PhantomData",
        }],
    );
    assert_tokens(
        &Ok::<u8, bool>(1),
        &[
            T::NewtypeVariant {
                name: "Result",
                index: 0,
                variant: "Ok",
            },
            T::U8(1),
        ],
    );
    assert_tokens(
        &Err::<u8, bool>(true),
        &[
            T::NewtypeVariant {
                name: "Result",
                index: 1,
                variant: "Err",
            },
            T::Bool(true),
        ],
    );
    assert_de_tokens(
        &Err::<u8, bool>(true),
        &[T::Enum { name: "Result" }, T::U32(1), T::Bool(true)],
    );
    assert_de_tokens_error::<Result<u8, u8>>(
        &[T::Enum { name: "Result" }, T::Str("Maybe"), T::U8(1)],
        "unknown variant `Maybe`, expected one of `Ok`, `Err`",
    );
}

#[test]
fn duration() {
    let tokens = [
        T::Struct {
            name: "Duration",
            len: 2,
        },
        T::Str("secs"),
        T::U64(3),
        T::Str("nanos"),
        T::U32(5),
        T::StructEnd,
    ];
    assert_tokens(&Duration::new(3, 5), &tokens);
    assert_de_tokens(
        &Duration::new(4, 5),
        &[
            T::Seq { len: Some(2) },
            T::U64(3),
            T::U32(1_000_000_005),
            T::SeqEnd,
        ],
    );
    assert_de_tokens_error::<Duration>(
        &[
            T::Seq { len: Some(2) },
            T::U64(u64::MAX),
            T::U32(1_000_000_000),
            T::SeqEnd,
        ],
        "overflow deserializing Duration",
    );
    assert_de_tokens_error::<Duration>(
        &[
            T::Struct {
                name: "Duration",
                len: 1,
            },
            T::Str("secs"),
            T::U64(3),
            T::StructEnd,
        ],
        "missing field `nanos`",
    );
}

#[cfg(unix)]
#[test]
fn a_path_that_is_not_utf8_cannot_be_serialized() {
    use std::ffi::OsStr;
    use std::os::unix::ffi::OsStrExt;
    let path = std::path::Path::new(OsStr::from_bytes(b"a\xff"));
    assert_ser_tokens_error(path, &[], "path contains invalid UTF-8 characters");
}

#[test]
fn ignored_any_consumes_one_whole_value() {
    assert_de_tokens(
        &IgnoredAny,
        &[
            T::Seq { len: None },
            T::Map { len: None },
            T::Str("k"),
            T::NewtypeVariant {
                name: "E",
                index: 0,
                variant: "V",
            },
            T::TupleStruct { name: "S", len: 1 },
            T::U8(1),
            T::TupleStructEnd,
            T::MapEnd,
            T::Enum { name: "E" },
            T::U8(0),
            T::Unit,
            T::SeqEnd,
        ],
    );
}
