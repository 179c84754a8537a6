//! Items that derive Serialize, shared by the tests of this crate.

#![allow(dead_code)]

use kavro::Serializer;
use kavro_derive::Serialize;

/// Serializes any displayable value as its text, for `serialize_with`.
pub fn as_text<T: std::fmt::Display, S: Serializer>(value: &T, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str(&value.to_string())
}

/// Serializes two values as their sum, for a variant-level `serialize_with`.
pub fn sum<S: Serializer>(a: &u8, b: &u8, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u16(u16::from(*a) + u16::from(*b))
}

/// A variant-level `serialize_with` for a unit variant.
pub fn unit_marker<S: Serializer>(serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_str("marker")
}

pub fn is_zero(value: &u8) -> bool {
    *value == 0
}

#[derive(Serialize)]
pub struct Unit;

#[derive(Serialize)]
pub struct Newtype(pub u8);

#[derive(Serialize)]
pub struct Tuple(pub u8, #[kavro(skip_serializing)] pub u8, pub u16);

/// Its only field is skipped, so nothing asks `T` to be serializable.
#[derive(Serialize)]
pub struct SkippedNewtype<T>(#[kavro(skip_serializing)] pub T);

/// Implements no runtime trait.
pub struct Opaque;

#[derive(Serialize)]
#[kavro(rename_all = "camelCase")]
pub struct Braced<'a, T> {
    pub first_field: u8,
    #[kavro(rename = "second")]
    pub text: &'a str,
    #[kavro(skip_serializing_if = "is_zero")]
    pub maybe: u8,
    #[kavro(skip_serializing)]
    pub hidden: T,
    #[kavro(serialize_with = "as_text")]
    pub shown: u32,
}

#[derive(Serialize)]
pub struct Inner {
    pub z: u8,
}

#[derive(Serialize)]
pub struct Flattened {
    pub a: u8,
    #[kavro(flatten)]
    pub inner: Inner,
}

#[derive(Serialize)]
#[kavro(tag = "kind")]
pub struct TaggedStruct {
    pub a: u8,
}

#[derive(Serialize)]
#[kavro(transparent)]
pub struct Transparent(pub u8);

#[derive(Serialize, Clone)]
#[kavro(into = "u16")]
pub struct Converted(pub u8);

impl From<Converted> for u16 {
    fn from(value: Converted) -> u16 {
        u16::from(value.0) * 10
    }
}

#[derive(Serialize)]
pub struct Generic<T = u8> {
    pub value: T,
}

#[derive(Serialize)]
#[repr(packed)]
pub struct Packed {
    pub a: u8,
    pub b: u16,
}

#[derive(Serialize)]
pub enum External {
    A,
    B(u8),
    C(u8, #[kavro(skip_serializing)] u8, u8),
    D { x: u8 },
    #[kavro(skip_serializing)]
    E(u8),
    #[kavro(rename = "f")]
    F(#[kavro(skip_serializing)] u8),
    #[kavro(serialize_with = "sum")]
    G(u8, u8),
    #[kavro(serialize_with = "unit_marker")]
    H,
    #[kavro(untagged)]
    I(u8),
}

#[derive(Serialize)]
#[kavro(tag = "type")]
pub enum Internal {
    A,
    B(Inner),
    C { x: u8 },
    #[kavro(rename = "d")]
    D { #[kavro(skip_serializing)] y: u8 },
}

#[derive(Serialize)]
#[kavro(tag = "t", content = "c")]
pub enum Adjacent<T> {
    A,
    B(u8),
    C(u8, T),
    D { x: u8 },
    #[kavro(serialize_with = "unit_marker")]
    E,
    F(#[kavro(skip_serializing)] u8),
}

#[derive(Serialize)]
#[kavro(untagged)]
pub enum Untagged {
    A,
    B(u8),
    C(u8, u8),
    D { x: u8 },
}

#[derive(Serialize)]
pub enum FlattenExternal {
    V {
        a: u8,
        #[kavro(flatten)]
        inner: Inner,
    },
}

#[derive(Serialize)]
#[kavro(tag = "t")]
pub enum FlattenInternal {
    V {
        a: u8,
        #[kavro(flatten)]
        inner: Inner,
    },
}

#[derive(Serialize)]
#[kavro(untagged)]
pub enum FlattenUntagged {
    V {
        #[kavro(flatten, skip_serializing)]
        inner: Inner,
    },
}

pub mod other {
    pub struct Point {
        pub x: i32,
        y: i32,
    }

    impl Point {
        pub fn new(x: i32, y: i32) -> Point {
            Point { x, y }
        }
        pub fn y(&self) -> i32 {
            self.y
        }
    }

    pub enum Shape {
        Dot,
        Line(i32),
    }

    pub struct Meters(u32);

    impl Meters {
        pub fn new(value: u32) -> Meters {
            Meters(value)
        }
        pub fn value(&self) -> u32 {
            self.0
        }
    }
}

#[derive(Serialize)]
#[kavro(remote = "other::Point")]
pub struct PointDef {
    pub x: i32,
    #[kavro(getter = "other::Point::y")]
    y: i32,
}

#[derive(Serialize)]
#[kavro(remote = "other::Shape")]
pub enum ShapeDef {
    Dot,
    Line(i32),
}

#[derive(Serialize)]
#[kavro(remote = "other::Meters", transparent)]
pub struct MetersDef(#[kavro(getter = "other::Meters::value")] u32);

#[derive(Serialize)]
pub struct UsesRemote {
    #[kavro(with = "PointDef")]
    pub point: other::Point,
    #[kavro(with = "ShapeDef")]
    pub shape: other::Shape,
}

#[derive(Serialize)]
pub struct UsesTransparentRemote {
    #[kavro(with = "MetersDef")]
    pub length: other::Meters,
}

#[derive(Serialize)]
#[deprecated]
pub struct Old;
