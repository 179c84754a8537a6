//! Flattened fields through the runtime: `FlatMapSerializer` on the way
//! out; the collected entries and `FlatMapDeserializer` on the way in, which
//! takes every entry it uses so that the check for leftovers sees only
//! unknown keys.

mod items;

use items::{Outer, Rec};
use kavro::__private228::de::{Content, FlatMapDeserializer};
use kavro::__private228::ser::FlatMapSerializer;
use kavro::ser::SerializeMap;
use kavro::{Deserialize, Serialize, Serializer};
use kavro_test::Token as T;
use kavro_test::{
    assert_de_tokens, assert_de_tokens_error, assert_ser_tokens, assert_ser_tokens_error,
    assert_tokens, Error,
};
use std::collections::BTreeMap;
use std::marker::PhantomData;

fn outer(note: Option<&str>) -> Outer {
    Outer {
        version: 2,
        rec: Rec {
            id: 7,
            name: "ann".to_owned(),
            note: note.map(str::to_owned),
        },
    }
}

#[test]
fn flattened_struct_round_trips_through_the_parent_map() {
    // The skipped field of the flattened struct leaves no trace in a map.
    assert_tokens(
        &outer(None),
        &[
            T::Map { len: None },
            T::Str("version"),
            T::U8(2),
            T::Str("id"),
            T::U32(7),
            T::Str("name"),
            T::Str("ann"),
            T::MapEnd,
        ],
    );
    assert_tokens(
        &outer(Some("hi")),
        &[
            T::Map { len: None },
            T::Str("version"),
            T::U8(2),
            T::Str("id"),
            T::U32(7),
            T::Str("name"),
            T::Str("ann"),
            T::Str("note"),
            T::Some,
            T::Str("hi"),
            T::MapEnd,
        ],
    );
    // The parent's own keys may stand between the collected ones.
    assert_de_tokens(
        &outer(None),
        &[
            T::Map { len: None },
            T::Str("id"),
            T::U32(7),
            T::Str("version"),
            T::U8(2),
            T::Str("label"),
            T::Str("ann"),
            T::MapEnd,
        ],
    );
}

#[test]
fn leftover_keys_are_reported_after_the_flattened_fields_took_theirs() {
    let prefix = [
        T::Map { len: None },
        T::Str("version"),
        T::U8(2),
        T::Str("id"),
        T::U32(7),
        T::Str("label"),
        T::Str("ann"),
    ];
    // One key of every scalar kind, to reach each collecting visitor method.
    let leftovers: &[(&[T], &str)] = &[
        (&[T::Str("extra")], "unknown field `extra`"),
        (&[T::BorrowedStr("extra")], "unknown field `extra`"),
        (&[T::String("extra")], "unknown field `extra`"),
        (&[T::Bytes(b"extra")], "unknown field `extra`"),
        (&[T::BorrowedBytes(b"extra")], "unknown field `extra`"),
        (&[T::ByteBuf(b"\xff")], "unexpected map key"),
        (&[T::Bool(true)], "unexpected map key"),
        (&[T::I8(-1)], "unexpected map key"),
        (&[T::I16(-1)], "unexpected map key"),
        (&[T::I32(-1)], "unexpected map key"),
        (&[T::I64(-1)], "unexpected map key"),
        (&[T::U8(1)], "unexpected map key"),
        (&[T::U16(1)], "unexpected map key"),
        (&[T::U32(1)], "unexpected map key"),
        (&[T::U64(1)], "unexpected map key"),
        (&[T::F32(1.5)], "unexpected map key"),
        (&[T::F64(1.5)], "unexpected map key"),
        (&[T::Char('x')], "unexpected map key"),
        (&[T::Unit], "unexpected map key"),
    ];
    for (key, error) in leftovers {
        let mut tokens = prefix.to_vec();
        tokens.extend_from_slice(key);
        tokens.extend([T::U8(0), T::MapEnd]);
        assert_de_tokens_error::<Outer>(&tokens, error);
    }
    assert_de_tokens_error::<Outer>(
        &[
            T::Map { len: None },
            T::Str("version"),
            T::U8(2),
            T::Str("name"),
            T::Str("ann"),
            T::MapEnd,
        ],
        "missing field `id`",
    );
}

type Collected<'de> = Vec<Option<(Content<'de>, Content<'de>)>>;

fn collected(entries: &[(&'static str, u8)]) -> Collected<'static> {
    entries
        .iter()
        .map(|&(key, value)| Some((Content::Str(key), Content::U8(value))))
        .collect()
}

fn remaining_keys(entries: &Collected<'_>) -> Vec<String> {
    entries
        .iter()
        .flatten()
        .map(|(key, _)| format!("{:?}", key))
        .collect()
}

#[test]
fn a_struct_takes_only_its_own_fields() {
    let mut entries = collected(&[("id", 1), ("x", 2)]);
    entries.push(Some((Content::Str("name"), Content::Str("n"))));
    entries.push(Some((Content::U8(9), Content::Unit)));
    let rec = Rec::deserialize(FlatMapDeserializer::<Error>(&mut entries, PhantomData)).unwrap();
    assert_eq!(
        rec,
        Rec {
            id: 1,
            name: "n".to_owned(),
            note: None
        }
    );
    assert_eq!(remaining_keys(&entries), ["Str(\"x\")", "U8(9)"]);
}

#[test]
fn a_flattened_map_or_a_nested_flatten_takes_everything_left() {
    let mut entries = collected(&[("a", 1), ("b", 2)]);
    let map = BTreeMap::<String, u8>::deserialize(FlatMapDeserializer::<Error>(
        &mut entries,
        PhantomData,
    ))
    .unwrap();
    assert_eq!(
        map,
        BTreeMap::from([("a".to_owned(), 1), ("b".to_owned(), 2)])
    );
    assert!(remaining_keys(&entries).is_empty());
    // Keys that are not text are taken too, and fail a map of string keys.
    let mut entries = vec![Some((Content::U8(9), Content::Unit))];
    let map = BTreeMap::<String, u8>::deserialize(FlatMapDeserializer::<Error>(
        &mut entries,
        PhantomData,
    ));
    assert_eq!(
        map.unwrap_err(),
        Error("invalid type: integer `9`, expected a string".to_owned())
    );

    // Outer is itself flattened here: it reads its fields from the entries,
    // collects the rest and hands them on to its own flattened Rec.
    let mut entries = collected(&[("version", 2), ("id", 7)]);
    entries.push(Some((
        Content::Str("name"),
        Content::String("ann".to_owned()),
    )));
    let nested =
        Outer::deserialize(FlatMapDeserializer::<Error>(&mut entries, PhantomData)).unwrap();
    assert_eq!(nested, outer(None));
}

#[test]
fn only_structs_maps_enums_and_their_wrappers_can_be_flattened() {
    let mut entries = collected(&[("a", 1)]);
    let error =
        u8::deserialize(FlatMapDeserializer::<Error>(&mut entries, PhantomData)).unwrap_err();
    assert_eq!(error, Error("can only flatten structs and maps".to_owned()));
    let some = Option::<BTreeMap<String, u8>>::deserialize(FlatMapDeserializer::<Error>(
        &mut entries,
        PhantomData,
    ));
    assert_eq!(some, Ok(Some(BTreeMap::from([("a".to_owned(), 1)]))));

    // An externally tagged enum takes the first entry named by a variant.
    let mut entries = collected(&[("x", 1), ("Err", 2), ("Ok", 3)]);
    let result =
        Result::<u8, u8>::deserialize(FlatMapDeserializer::<Error>(&mut entries, PhantomData));
    assert_eq!(result, Ok(Err(2)));
    assert_eq!(remaining_keys(&entries), ["Str(\"x\")", "Str(\"Ok\")"]);
}

/// Writes `value` flattened into a map, as a struct's flattened field is.
struct Flattened<V>(V);

impl<V: Serialize> Serialize for Flattened<V> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut map = serializer.serialize_map(None)?;
        map.serialize_entry("before", &0u8)?;
        self.0.serialize(FlatMapSerializer(&mut map))?;
        map.end()
    }
}

#[test]
fn flat_map_serializer_forwards_entries_and_rejects_other_shapes() {
    let map = BTreeMap::from([("k", 1u8)]);
    assert_ser_tokens(
        &Flattened(Some(&map)),
        &[
            T::Map { len: None },
            T::Str("before"),
            T::U8(0),
            T::Str("k"),
            T::U8(1),
            T::MapEnd,
        ],
    );
    assert_ser_tokens(
        &Flattened(()),
        &[T::Map { len: None }, T::Str("before"), T::U8(0), T::MapEnd],
    );
    // A flattened externally tagged newtype variant is one entry.
    assert_ser_tokens(
        &Flattened(Ok::<u8, u8>(5)),
        &[
            T::Map { len: None },
            T::Str("before"),
            T::U8(0),
            T::Str("Ok"),
            T::U8(5),
            T::MapEnd,
        ],
    );
    let rejected: &[(&dyn ErasedSerialize, &str)] = &[
        (
            &Flattened(1u8),
            "can only flatten structs and maps (got an integer)",
        ),
        (
            &Flattened("text"),
            "can only flatten structs and maps (got a string)",
        ),
        (
            &Flattened(vec![1u8]),
            "can only flatten structs and maps (got a sequence)",
        ),
        (
            &Flattened((1u8, 2u8)),
            "can only flatten structs and maps (got a tuple)",
        ),
    ];
    for (value, error) in rejected {
        value.check_error(error);
    }
}

/// Lets values of different types share one table.
trait ErasedSerialize {
    fn check_error(&self, error: &str);
}

impl<V: Serialize> ErasedSerialize for Flattened<V> {
    fn check_error(&self, error: &str) {
        assert_ser_tokens_error(
            self,
            &[T::Map { len: None }, T::Str("before"), T::U8(0)],
            error,
        );
    }
}
