//! The `Visitor` trait: what a value does with each kind of input a
//! deserializer can present.

use super::{Deserializer, EnumAccess, Error, MapAccess, SeqAccess, Unexpected};
use std::fmt;

/// Receives one value from a deserializer. Every method has a default:
/// narrow integers widen to `visit_i64` / `visit_u64`, `f32` widens to
/// `visit_f64`, characters and owned or borrowed text reach `visit_str`,
/// bytes reach `visit_bytes`, and everything else is an `invalid_type`
/// error that names what the visitor's `expecting` says.
pub trait Visitor<'de>: Sized {
    /// What the visitor produces.
    type Value;

    /// Describes what the visitor accepts, as the end of "expected ...".
    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result;

    /// Receives a `bool`.
    fn visit_bool<E: Error>(self, v: bool) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Bool(v), &self))
    }

    /// Receives an `i8`; widens to `visit_i64`.
    fn visit_i8<E: Error>(self, v: i8) -> Result<Self::Value, E> {
        self.visit_i64(i64::from(v))
    }

    /// Receives an `i16`; widens to `visit_i64`.
    fn visit_i16<E: Error>(self, v: i16) -> Result<Self::Value, E> {
        self.visit_i64(i64::from(v))
    }

    /// Receives an `i32`; widens to `visit_i64`.
    fn visit_i32<E: Error>(self, v: i32) -> Result<Self::Value, E> {
        self.visit_i64(i64::from(v))
    }

    /// Receives an `i64`.
    fn visit_i64<E: Error>(self, v: i64) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Signed(v), &self))
    }

    /// Receives a `u8`; widens to `visit_u64`.
    fn visit_u8<E: Error>(self, v: u8) -> Result<Self::Value, E> {
        self.visit_u64(u64::from(v))
    }

    /// Receives a `u16`; widens to `visit_u64`.
    fn visit_u16<E: Error>(self, v: u16) -> Result<Self::Value, E> {
        self.visit_u64(u64::from(v))
    }

    /// Receives a `u32`; widens to `visit_u64`.
    fn visit_u32<E: Error>(self, v: u32) -> Result<Self::Value, E> {
        self.visit_u64(u64::from(v))
    }

    /// Receives a `u64`. Field and variant indexes arrive here.
    fn visit_u64<E: Error>(self, v: u64) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Unsigned(v), &self))
    }

    /// Receives an `f32`; widens to `visit_f64`.
    fn visit_f32<E: Error>(self, v: f32) -> Result<Self::Value, E> {
        self.visit_f64(f64::from(v))
    }

    /// Receives an `f64`.
    fn visit_f64<E: Error>(self, v: f64) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Float(v), &self))
    }

    /// Receives a `char`; passes it on to `visit_str` as text.
    fn visit_char<E: Error>(self, v: char) -> Result<Self::Value, E> {
        self.visit_str(v.encode_utf8(&mut [0u8; 4]))
    }

    /// Receives text that lives only as long as the call.
    fn visit_str<E: Error>(self, v: &str) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Str(v), &self))
    }

    /// Receives text borrowed from the input; passes it on to `visit_str`.
    fn visit_borrowed_str<E: Error>(self, v: &'de str) -> Result<Self::Value, E> {
        self.visit_str(v)
    }

    /// Receives owned text; passes it on to `visit_str`.
    fn visit_string<E: Error>(self, v: String) -> Result<Self::Value, E> {
        self.visit_str(&v)
    }

    /// Receives bytes that live only as long as the call.
    fn visit_bytes<E: Error>(self, v: &[u8]) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Bytes(v), &self))
    }

    /// Receives bytes borrowed from the input; passes them on to `visit_bytes`.
    fn visit_borrowed_bytes<E: Error>(self, v: &'de [u8]) -> Result<Self::Value, E> {
        self.visit_bytes(v)
    }

    /// Receives owned bytes; passes them on to `visit_bytes`.
    fn visit_byte_buf<E: Error>(self, v: Vec<u8>) -> Result<Self::Value, E> {
        self.visit_bytes(&v)
    }

    /// Receives an absent optional value.
    fn visit_none<E: Error>(self) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Option, &self))
    }

    /// Receives a present optional value, to be read from `deserializer`.
    fn visit_some<D: Deserializer<'de>>(self, deserializer: D) -> Result<Self::Value, D::Error> {
        let _ = deserializer;
        Err(D::Error::invalid_type(Unexpected::Option, &self))
    }

    /// Receives the unit value.
    fn visit_unit<E: Error>(self) -> Result<Self::Value, E> {
        Err(E::invalid_type(Unexpected::Unit, &self))
    }

    /// Receives a newtype struct whose content is read from `deserializer`.
    fn visit_newtype_struct<D: Deserializer<'de>>(
        self,
        deserializer: D,
    ) -> Result<Self::Value, D::Error> {
        let _ = deserializer;
        Err(D::Error::invalid_type(Unexpected::NewtypeStruct, &self))
    }

    /// Receives a sequence, read element by element through `seq`.
    fn visit_seq<A: SeqAccess<'de>>(self, seq: A) -> Result<Self::Value, A::Error> {
        let _ = seq;
        Err(A::Error::invalid_type(Unexpected::Seq, &self))
    }

    /// Receives a map, read entry by entry through `map`.
    fn visit_map<A: MapAccess<'de>>(self, map: A) -> Result<Self::Value, A::Error> {
        let _ = map;
        Err(A::Error::invalid_type(Unexpected::Map, &self))
    }

    /// Receives an enum: first the variant identifier, then its content.
    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Self::Value, A::Error> {
        let _ = data;
        Err(A::Error::invalid_type(Unexpected::Enum, &self))
    }
}
