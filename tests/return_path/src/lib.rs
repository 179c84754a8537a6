//! Items of many shapes through the checked derives: each expansion reaches
//! the compiler by the fast return path (runs of call-site tokens as text),
//! and the rig compares what the compiler built, token by token with spans,
//! with the same expansion sent token by token. A difference is a compile
//! error at the item; agreement leaves the expansion, which must compile.

#![allow(dead_code)]

use kavro_rig_derives::{CheckedDeserialize as Deserialize, CheckedSerialize as Serialize};
use std::borrow::Cow;
use std::collections::BTreeMap;

/// Doc comments, renames that need escapes or are not ASCII, a raw
/// identifier and a keyword-like name.
#[derive(Serialize, Deserialize)]
#[kavro(rename_all = "camelCase", deny_unknown_fields)]
pub struct Shapes {
    /// A documented field.
    pub first_field: u32,
    #[kavro(rename = "with \"quotes\" and \\ backslash")]
    pub quoted: String,
    #[kavro(rename = "é")]
    pub accented: Option<u8>,
    pub r#type: bool,
    #[kavro(skip)]
    pub skipped: (),
    #[kavro(default, skip_serializing_if = "Option::is_none")]
    pub maybe: Option<Vec<i64>>,
    pub map: BTreeMap<String, (u8, char)>,
}

/// Lifetimes, generics, bounds and a where clause.
#[derive(Serialize, Deserialize)]
#[kavro(bound(serialize = "T: kavro::Serialize", deserialize = "T: kavro::Deserialize<'de>"))]
pub struct Generic<'a, T, const N: usize>
where
    T: Clone,
{
    #[kavro(borrow)]
    pub text: Cow<'a, str>,
    pub name: &'a str,
    pub items: Vec<T>,
    pub array: [u8; N],
}

#[derive(Serialize, Deserialize)]
pub struct Newtype(pub u64);

#[derive(Serialize, Deserialize)]
pub struct Tuple(pub i8, #[kavro(skip)] pub u8, pub String);

#[derive(Serialize, Deserialize)]
pub struct Unit;

#[derive(Serialize, Deserialize)]
pub struct Flattened {
    pub id: u32,
    #[kavro(flatten)]
    pub rest: BTreeMap<String, u32>,
}

#[derive(Serialize, Deserialize)]
pub enum External {
    Unit,
    #[kavro(rename = "renamed")]
    Newtype(u8),
    Tuple(u8, u16),
    Struct { a: u8, #[kavro(default)] b: u16 },
    #[kavro(skip)]
    Hidden,
}

#[derive(Serialize, Deserialize)]
#[kavro(tag = "type", rename_all = "snake_case")]
pub enum Internal {
    First { x: i32 },
    SecondOne,
    Third(Inner),
}

#[derive(Serialize, Deserialize)]
pub struct Inner {
    pub y: f64,
}

#[derive(Serialize, Deserialize)]
#[kavro(tag = "t", content = "c")]
pub enum Adjacent<T> {
    Value(T),
    Pair(T, T),
    Nothing,
}

#[derive(Serialize, Deserialize)]
#[kavro(untagged)]
pub enum Untagged {
    Number(i64),
    Text(String),
    Record { key: String },
}

#[derive(Serialize, Deserialize)]
pub enum Mixed {
    Known { v: u8 },
    #[kavro(untagged)]
    Other(String),
}

/// Custom functions, and a transparent and a conversion container.
#[derive(Serialize, Deserialize)]
pub struct WithFunctions {
    #[kavro(serialize_with = "as_text", deserialize_with = "from_text")]
    pub value: u32,
}

fn as_text<S: kavro::Serializer>(value: &u32, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str(&value.to_string())
}

fn from_text<'de, D: kavro::Deserializer<'de>>(deserializer: D) -> Result<u32, D::Error> {
    let text = <String as kavro::Deserialize>::deserialize(deserializer)?;
    text.parse().map_err(kavro::de::Error::custom)
}

#[derive(Serialize, Deserialize)]
#[kavro(transparent)]
pub struct Transparent {
    pub inner: Vec<u8>,
}

#[derive(Serialize, Deserialize, Clone)]
#[kavro(into = "u8", from = "u8")]
pub struct Converted(u8);

impl From<Converted> for u8 {
    fn from(c: Converted) -> u8 {
        c.0
    }
}

impl From<u8> for Converted {
    fn from(v: u8) -> Converted {
        Converted(v)
    }
}

/// A remote type, read through a getter.
pub mod other {
    pub struct Point {
        x: i32,
        pub y: i32,
    }

    impl Point {
        pub fn new(x: i32, y: i32) -> Point {
            Point { x, y }
        }
        pub fn x(&self) -> i32 {
            self.x
        }
    }
}

#[derive(Serialize, Deserialize)]
#[kavro(remote = "other::Point")]
pub struct PointDef {
    #[kavro(getter = "other::Point::x")]
    x: i32,
    y: i32,
}

impl From<PointDef> for other::Point {
    fn from(p: PointDef) -> other::Point {
        other::Point::new(p.x, p.y)
    }
}

/// Items made by a macro: fragments arrive as invisible groups, paths
/// through `$crate`.
macro_rules! made {
    ($name:ident, $ty:ty, $len:expr) => {
        #[derive(Serialize, Deserialize)]
        pub struct $name {
            pub field: $ty,
            pub array: [u8; $len],
            pub inner: $crate::Inner,
        }
    };
}

made!(MadeByMacro, Option<String>, 1 + 2);

/// Texts the engine writes from the user's: a name that is not ASCII, and
/// an expectation with quotes, a backslash and an apostrophe.
#[derive(Serialize, Deserialize)]
#[kavro(expecting = "a \"quoted\" value, it's \\ here")]
pub struct Größe {
    pub wert: u8,
}
