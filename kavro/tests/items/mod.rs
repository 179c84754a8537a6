//! Derived items that the runtime's tests send through it, so that the
//! runtime is tested against the calls the generated code really makes.
//! Each test crate uses some of them.

#![allow(dead_code)]

use kavro::de::{Deserialize, Deserializer, Error, Visitor};
use kavro_derive::{Deserialize, Serialize};
use std::fmt;

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
pub struct Rec {
    pub id: u32,
    #[kavro(alias = "label")]
    pub name: String,
    #[kavro(skip_serializing_if = "Option::is_none")]
    pub note: Option<String>,
}

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
#[kavro(deny_unknown_fields)]
pub struct Outer {
    pub version: u8,
    #[kavro(flatten)]
    pub rec: Rec,
}

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
#[kavro(tag = "t", content = "c")]
pub enum Adj {
    Stop,
    Go(u8),
}

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
pub struct Marker;

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
#[kavro(tag = "type")]
pub enum Shape {
    Dot,
    Circle { r: u8 },
    Boxed(Rec),
    Mark(Marker),
}

#[derive(Serialize, Deserialize, Clone, Debug, PartialEq)]
#[kavro(untagged)]
pub enum Loose<'a> {
    Nothing,
    Small(u8),
    Big(u64),
    Pair(u8, u8),
    Named { name: &'a str },
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(field_identifier, rename_all = "lowercase")]
pub enum Key<'a> {
    Alpha,
    Beta,
    Other(#[kavro(borrow)] Raw<'a>),
}

#[derive(Deserialize, Debug, PartialEq)]
#[kavro(variant_identifier)]
pub enum Color {
    Red,
    #[kavro(alias = "Lime")]
    Green,
}

/// An identifier that records which visitor method delivered it, so that
/// tests can see what each `IdentifierDeserializer` impl presents.
#[derive(Debug, PartialEq)]
pub enum Raw<'a> {
    Index(u64),
    Str(String),
    BorrowedStr(&'a str),
    Bytes(Vec<u8>),
    BorrowedBytes(&'a [u8]),
}

impl<'de: 'a, 'a> Deserialize<'de> for Raw<'a> {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct RawVisitor;

        impl<'de> Visitor<'de> for RawVisitor {
            type Value = Raw<'de>;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("an identifier")
            }

            fn visit_u64<E: Error>(self, v: u64) -> Result<Raw<'de>, E> {
                Ok(Raw::Index(v))
            }

            fn visit_str<E: Error>(self, v: &str) -> Result<Raw<'de>, E> {
                Ok(Raw::Str(v.to_owned()))
            }

            fn visit_borrowed_str<E: Error>(self, v: &'de str) -> Result<Raw<'de>, E> {
                Ok(Raw::BorrowedStr(v))
            }

            fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Raw<'de>, E> {
                Ok(Raw::Bytes(v.to_vec()))
            }

            fn visit_borrowed_bytes<E: Error>(self, v: &'de [u8]) -> Result<Raw<'de>, E> {
                Ok(Raw::BorrowedBytes(v))
            }
        }

        deserializer.deserialize_identifier(RawVisitor)
    }
}
