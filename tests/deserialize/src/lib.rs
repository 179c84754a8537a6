//! Items that derive Deserialize, shared by the tests of this crate: every
//! struct shape, identifier enums, and the attributes that change how they
//! are read.

#![allow(dead_code, deprecated)]

use kavro::{Deserialize, Deserializer};
use kavro_derive::Deserialize;
use std::borrow::Cow;
use std::collections::BTreeMap;
use std::marker::PhantomData;

#[derive(Deserialize, Debug, PartialEq)]
pub struct Unit;

#[derive(Deserialize, Debug, PartialEq)]
pub struct Newtype(pub u8);

#[derive(Deserialize, Debug, PartialEq)]
pub struct Empty();

#[derive(Deserialize, Debug, PartialEq)]
pub struct Tuple(pub u8, #[kavro(skip_deserializing)] pub u16, pub u32);

/// Its only field is skipped, so `T` needs a default and nothing more.
#[derive(Deserialize, Debug, PartialEq)]
pub struct SkippedNewtype<T>(#[kavro(skip_deserializing)] pub T);

/// Implements no runtime trait.
#[derive(Default, Debug, PartialEq)]
pub struct Opaque(pub u8);

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(default)]
pub struct DefaultedNewtype(#[kavro(skip_deserializing)] pub u8);

impl Default for DefaultedNewtype {
    fn default() -> Self {
        DefaultedNewtype(5)
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(expecting = "a pair", default)]
pub struct Pair(pub u8, pub u8);

impl Default for Pair {
    fn default() -> Self {
        Pair(7, 9)
    }
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct Point {
    pub x: i32,
    pub y: i32,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(rename = "renamed", rename_all = "camelCase")]
pub struct Braced {
    pub first_field: u8,
    #[kavro(alias = "other", rename = "b")]
    pub second: u8,
    #[kavro(skip_deserializing)]
    pub hidden: u8,
    #[kavro(default)]
    pub optional: u8,
    #[kavro(default = "forty_two")]
    pub answer: u8,
}

pub fn forty_two() -> u8 {
    42
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(deny_unknown_fields)]
pub struct Strict {
    pub a: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(deny_unknown_fields)]
pub struct StrictNothing {}

/// Reads back the tag key its Serialize writes, though it denies unknown keys.
#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "kind", deny_unknown_fields)]
pub struct TaggedStrict {
    pub a: u8,
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "kind", deny_unknown_fields)]
pub struct TaggedStrictNothing {}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(default = "Defaults::make")]
pub struct Defaults {
    pub a: u8,
    pub b: u8,
}

impl Defaults {
    pub fn make() -> Self {
        Defaults { a: 1, b: 2 }
    }
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct Generic<T> {
    pub value: T,
}

pub fn doubled<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
    Ok(u8::deserialize(deserializer)? * 2)
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct With {
    #[kavro(deserialize_with = "doubled")]
    pub a: u8,
    pub b: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct NewtypeWith(#[kavro(deserialize_with = "doubled")] pub u8);

#[derive(Deserialize, Debug, PartialEq)]
pub struct TupleWith(pub u8, #[kavro(deserialize_with = "doubled")] pub u8);

#[derive(Deserialize, Debug, PartialEq)]
pub struct Borrowing<'a, 'b> {
    pub s: &'a str,
    #[kavro(borrow)]
    pub c: Cow<'b, str>,
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct StaticBorrow {
    pub s: &'static str,
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct Flattened {
    pub a: u8,
    #[kavro(flatten)]
    pub rest: BTreeMap<String, u8>,
}

#[derive(Deserialize, Debug, PartialEq)]
pub struct Inner {
    pub x: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(deny_unknown_fields)]
pub struct FlattenedStrict {
    pub a: u8,
    #[kavro(flatten)]
    pub inner: Inner,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(transparent)]
pub struct Transparent<T> {
    pub inner: u8,
    pub marker: PhantomData<T>,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(transparent, default = "TransparentDefaulted::make")]
pub struct TransparentDefaulted {
    pub inner: u8,
    #[kavro(skip_deserializing)]
    pub kept: String,
}

impl TransparentDefaulted {
    pub fn make() -> Self {
        TransparentDefaulted { inner: 1, kept: "from the default".to_owned() }
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(from = "u8")]
pub struct FromU8(pub u16);

impl From<u8> for FromU8 {
    fn from(value: u8) -> Self {
        FromU8(value as u16 * 10)
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(try_from = "i8")]
pub struct Positive(pub u8);

impl TryFrom<i8> for Positive {
    type Error = String;
    fn try_from(value: i8) -> Result<Self, String> {
        if value > 0 { Ok(Positive(value as u8)) } else { Err(format!("{} is not positive", value)) }
    }
}

#[deprecated]
#[derive(Deserialize, Debug, PartialEq)]
pub struct Old;

pub mod remote {
    #[derive(Debug, PartialEq)]
    pub struct Point {
        x: i32,
        pub y: i32,
    }
    impl Point {
        pub fn new(x: i32, y: i32) -> Self {
            Point { x, y }
        }
        pub fn x(&self) -> i32 {
            self.x
        }
    }
    #[derive(Debug, PartialEq)]
    pub struct Pair(pub u8, pub u8);
}

#[derive(Deserialize)]
#[kavro(remote = "remote::Point")]
pub struct PointDef {
    #[kavro(getter = "remote::Point::x")]
    x: i32,
    y: i32,
}

impl From<PointDef> for remote::Point {
    fn from(def: PointDef) -> Self {
        remote::Point::new(def.x, def.y)
    }
}

#[derive(Deserialize)]
#[kavro(remote = "remote::Pair")]
pub struct PairDef(pub u8, pub u8);

#[derive(Deserialize, Debug, PartialEq)]
pub struct UsesRemote {
    #[kavro(with = "PointDef")]
    pub point: remote::Point,
    #[kavro(with = "PairDef")]
    pub pair: remote::Pair,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(field_identifier, rename_all = "lowercase")]
pub enum FieldId {
    Alpha,
    #[kavro(alias = "b")]
    Beta,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(field_identifier)]
pub enum FieldOther {
    A,
    #[kavro(other)]
    Other,
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(field_identifier)]
pub enum FieldNewtype {
    A,
    Other(String),
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(field_identifier)]
pub enum FieldBorrowed<'a> {
    A,
    #[kavro(borrow)]
    Other(&'a str),
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(variant_identifier, expecting = "a color")]
pub enum Color {
    Red,
    Green,
}

// Enums in every representation. The ones that also derive Serialize are
// checked in round trips; `kavro_derive::Serialize` is named in full so the
// struct items above keep their plain derive.

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(rename = "Ext")]
pub enum External {
    Unit,
    Newtype(u8),
    Tuple(u8, u16),
    Struct { x: u8 },
    #[kavro(rename = "renamed", alias = "old")]
    Renamed,
}

#[derive(Deserialize, Debug, PartialEq)]
pub enum ExternalAttrs {
    #[kavro(skip_deserializing)]
    Skipped,
    SkippedField(#[kavro(skip_deserializing)] u8),
    FieldWith(#[kavro(deserialize_with = "doubled")] u8),
    #[kavro(deserialize_with = "doubled")]
    VariantWith(u8),
    #[kavro(other)]
    Unknown,
}

#[derive(Deserialize, Debug, PartialEq)]
pub enum ExternalEmpty {}

#[derive(Deserialize, Debug, PartialEq)]
pub enum BorrowedVariants<'a> {
    Str(&'a str),
    Cow {
        #[kavro(borrow)]
        c: Cow<'a, str>,
    },
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
pub struct Payload {
    pub x: u8,
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "type")]
pub enum Internal {
    Unit,
    Struct { x: u8 },
    Newtype(Payload),
    #[kavro(rename = "r", alias = "rr")]
    Renamed { a: u8 },
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(tag = "type")]
pub enum InternalAttrs {
    SkippedField(#[kavro(skip_deserializing)] u8),
    #[kavro(deserialize_with = "pair_of_u8")]
    With { a: u8, b: u8 },
}

/// Reads the two fields in reverse order, so that the test sees the function ran.
pub fn pair_of_u8<'de, D: Deserializer<'de>>(deserializer: D) -> Result<(u8, u8), D::Error> {
    let (b, a) = <(u8, u8)>::deserialize(deserializer)?;
    Ok((a, b))
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "t", content = "c")]
pub enum Adjacent {
    Unit,
    Newtype(u8),
    Tuple(u8, u8),
    Struct { x: u8 },
    Optional(Option<u8>),
}

/// A skipped field is written with no content, and read back from none.
#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "t", content = "c")]
pub enum Light<T> {
    Off,
    Dim(#[kavro(skip)] T),
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(tag = "t", content = "c", deny_unknown_fields)]
pub enum AdjacentStrict {
    A(u8),
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(untagged)]
pub enum Untagged {
    Unit,
    Num(u8),
    Pair(u8, u8),
    Struct { s: String },
    Text(String),
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(untagged, expecting = "a number or a flag")]
pub enum UntaggedExpecting {
    Num(u8),
    Flag(bool),
}

#[derive(Deserialize, Debug, PartialEq)]
pub enum Mixed {
    A,
    B(u8),
    #[kavro(untagged)]
    Fallback(String),
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
#[kavro(tag = "t", content = "c")]
pub enum GenericAdjacent<T> {
    One(T),
    Many { items: Vec<T> },
}

#[derive(kavro_derive::Serialize, Deserialize, Debug, PartialEq)]
pub enum GenericExternal<'a, T> {
    Value(T),
    #[kavro(borrow)]
    Name(Cow<'a, str>),
}
