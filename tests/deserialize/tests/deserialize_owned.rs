//! `DeserializeOwned` in a bound, as application code writes it: a trait of
//! its own over derived types, read from input that the reading function owns
//! and drops before the value leaves it.

use kavro::de::DeserializeOwned;
use kavro::Serialize;
use kavro_derive::{Deserialize, Serialize};
use kavro_test::{assert_ser_tokens, Token as T};
use std::fmt::Debug;

/// What a store asks of the records it keeps.
trait Record: Serialize + DeserializeOwned + PartialEq + Debug {}

impl<R: Serialize + DeserializeOwned + PartialEq + Debug> Record for R {}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Account {
    id: u32,
    name: String,
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Event {
    Opened(Account),
    Closed { id: u32 },
}

/// A generic derived type, owned whenever its parameter is.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Versioned<T> {
    version: u8,
    record: T,
}

/// Reads an `R` from a copy of `tokens` that this function owns: only a value
/// that borrows nothing from it can be returned.
fn load<R: Record>(tokens: &[T]) -> R {
    let buffer = tokens.to_vec();
    let mut deserializer = kavro_test::Deserializer::new(&buffer);
    R::deserialize(&mut deserializer).expect("the record reads back")
}

fn store_and_load<R: Record>(record: &R, tokens: &[T]) {
    assert_ser_tokens(record, tokens);
    assert_eq!(&load::<R>(tokens), record);
}

/// Inside generic code, `Versioned<R>` must be proven a record from `R: Record`
/// alone, through the derived implementations.
fn store_and_load_versioned<R: Record>(record: R, record_tokens: &[T]) {
    let mut tokens = vec![T::Struct { name: "Versioned", len: 2 }, T::Str("version"), T::U8(2), T::Str("record")];
    tokens.extend_from_slice(record_tokens);
    tokens.push(T::StructEnd);
    store_and_load(&Versioned { version: 2, record }, &tokens);
}

#[test]
fn derived_types_meet_a_deserialize_owned_bound() {
    let account = || Account { id: 7, name: "ann".to_owned() };
    let account_tokens = [
        T::Struct { name: "Account", len: 2 },
        T::Str("id"),
        T::U32(7),
        T::Str("name"),
        T::Str("ann"),
        T::StructEnd,
    ];
    store_and_load(&account(), &account_tokens);

    let mut opened = vec![T::NewtypeVariant { name: "Event", index: 0, variant: "Opened" }];
    opened.extend(account_tokens);
    store_and_load(&Event::Opened(account()), &opened);
    store_and_load(
        &Event::Closed { id: 3 },
        &[
            T::StructVariant { name: "Event", index: 1, variant: "Closed", len: 1 },
            T::Str("id"),
            T::U32(3),
            T::StructVariantEnd,
        ],
    );
    store_and_load_versioned(account(), &account_tokens);
}
