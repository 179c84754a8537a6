//! Serialization: `Serialize` on the value side, `Serializer` and its
//! compound states on the format side, and the error trait a format's error
//! type implements.
//!
//! Generated code calls every method in the `Trait::method(receiver, ..)`
//! form, so each operation is a trait method under the path given here.

mod impls;
mod impossible;

pub use self::impossible::Impossible;

use std::fmt::Display;

/// Error of a serializer; generated code builds one through `custom` for
/// values that cannot be serialized.
pub trait Error: Sized + std::error::Error {
    /// Makes an error from any displayable message.
    fn custom<T: Display>(msg: T) -> Self;
}

/// A value that can describe itself to any serializer.
pub trait Serialize {
    /// Hands this value to `serializer`, one call per part of its shape.
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error>;
}

/// A data format's writer. Scalars are written by one call; compound values
/// open a state with one call, fill it, and close it with the state's `end`.
pub trait Serializer: Sized {
    /// What a completed value gives the caller.
    type Ok;
    /// The format's error.
    type Error: Error;
    /// State returned by `serialize_seq`.
    type SerializeSeq: SerializeSeq<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_tuple`.
    type SerializeTuple: SerializeTuple<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_tuple_struct`.
    type SerializeTupleStruct: SerializeTupleStruct<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_tuple_variant`.
    type SerializeTupleVariant: SerializeTupleVariant<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_map`.
    type SerializeMap: SerializeMap<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_struct`.
    type SerializeStruct: SerializeStruct<Ok = Self::Ok, Error = Self::Error>;
    /// State returned by `serialize_struct_variant`.
    type SerializeStructVariant: SerializeStructVariant<Ok = Self::Ok, Error = Self::Error>;

    /// Writes a `bool`.
    fn serialize_bool(self, v: bool) -> Result<Self::Ok, Self::Error>;
    /// Writes an `i8`.
    fn serialize_i8(self, v: i8) -> Result<Self::Ok, Self::Error>;
    /// Writes an `i16`.
    fn serialize_i16(self, v: i16) -> Result<Self::Ok, Self::Error>;
    /// Writes an `i32`.
    fn serialize_i32(self, v: i32) -> Result<Self::Ok, Self::Error>;
    /// Writes an `i64`.
    fn serialize_i64(self, v: i64) -> Result<Self::Ok, Self::Error>;
    /// Writes a `u8`.
    fn serialize_u8(self, v: u8) -> Result<Self::Ok, Self::Error>;
    /// Writes a `u16`.
    fn serialize_u16(self, v: u16) -> Result<Self::Ok, Self::Error>;
    /// Writes a `u32`.
    fn serialize_u32(self, v: u32) -> Result<Self::Ok, Self::Error>;
    /// Writes a `u64`.
    fn serialize_u64(self, v: u64) -> Result<Self::Ok, Self::Error>;
    /// Writes an `f32`.
    fn serialize_f32(self, v: f32) -> Result<Self::Ok, Self::Error>;
    /// Writes an `f64`.
    fn serialize_f64(self, v: f64) -> Result<Self::Ok, Self::Error>;
    /// Writes a `char`.
    fn serialize_char(self, v: char) -> Result<Self::Ok, Self::Error>;
    /// Writes a string. Names, keys and tags of generated code come here too
    /// when they are serialized as values.
    fn serialize_str(self, v: &str) -> Result<Self::Ok, Self::Error>;
    /// Writes a byte string.
    fn serialize_bytes(self, v: &[u8]) -> Result<Self::Ok, Self::Error>;
    /// Writes an absent optional value.
    fn serialize_none(self) -> Result<Self::Ok, Self::Error>;
    /// Writes a present optional value.
    fn serialize_some<T: ?Sized + Serialize>(self, value: &T) -> Result<Self::Ok, Self::Error>;
    /// Writes `()`, and the unit variants of untagged enums.
    fn serialize_unit(self) -> Result<Self::Ok, Self::Error>;
    /// Writes a unit struct such as `struct U;`.
    fn serialize_unit_struct(self, name: &'static str) -> Result<Self::Ok, Self::Error>;
    /// Writes a unit variant of an externally tagged enum.
    fn serialize_unit_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
    ) -> Result<Self::Ok, Self::Error>;
    /// Writes a newtype struct such as `struct N(u8);`.
    fn serialize_newtype_struct<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        value: &T,
    ) -> Result<Self::Ok, Self::Error>;
    /// Writes a newtype variant of an externally tagged enum.
    fn serialize_newtype_variant<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<Self::Ok, Self::Error>;
    /// Opens a sequence whose length may be unknown.
    fn serialize_seq(self, len: Option<usize>) -> Result<Self::SerializeSeq, Self::Error>;
    /// Opens a fixed-length anonymous tuple.
    fn serialize_tuple(self, len: usize) -> Result<Self::SerializeTuple, Self::Error>;
    /// Opens a tuple struct of `len` fields.
    fn serialize_tuple_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Self::SerializeTupleStruct, Self::Error>;
    /// Opens a tuple variant of an externally tagged enum.
    fn serialize_tuple_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeTupleVariant, Self::Error>;
    /// Opens a map whose length may be unknown.
    fn serialize_map(self, len: Option<usize>) -> Result<Self::SerializeMap, Self::Error>;
    /// Opens a braced struct of `len` written fields (skipped ones not counted).
    fn serialize_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStruct, Self::Error>;
    /// Opens a struct variant of an externally tagged enum.
    fn serialize_struct_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStructVariant, Self::Error>;
}

/// State of a sequence being written.
pub trait SerializeSeq {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the next element.
    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Self::Error>;
    /// Closes the sequence.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of an anonymous tuple being written.
pub trait SerializeTuple {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the next element.
    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Self::Error>;
    /// Closes the tuple.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of a tuple struct being written.
pub trait SerializeTupleStruct {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the next field.
    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Self::Error>;
    /// Closes the tuple struct.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of a tuple variant being written.
pub trait SerializeTupleVariant {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the next field.
    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Self::Error>;
    /// Closes the tuple variant.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of a map being written. Braced structs with a flattened field are
/// written through this state as well.
pub trait SerializeMap {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the key of the next entry.
    fn serialize_key<T: ?Sized + Serialize>(&mut self, key: &T) -> Result<(), Self::Error>;
    /// Writes the value of the entry whose key was just written.
    fn serialize_value<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Self::Error>;
    /// Writes one whole entry: the key, then the value.
    fn serialize_entry<K: ?Sized + Serialize, V: ?Sized + Serialize>(
        &mut self,
        key: &K,
        value: &V,
    ) -> Result<(), Self::Error> {
        self.serialize_key(key)?;
        self.serialize_value(value)
    }
    /// Closes the map.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of a braced struct being written.
pub trait SerializeStruct {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the field named `key`.
    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Self::Error>;
    /// Tells the format that the field named `key` was left out by
    /// `skip_serializing_if`; formats that care about positions use it.
    fn skip_field(&mut self, key: &'static str) -> Result<(), Self::Error> {
        let _ = key;
        Ok(())
    }
    /// Closes the struct.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// State of a struct variant being written.
pub trait SerializeStructVariant {
    /// Must match the serializer's `Ok`.
    type Ok;
    /// Must match the serializer's `Error`.
    type Error: Error;
    /// Writes the field named `key`.
    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Self::Error>;
    /// Tells the format that the field named `key` was left out by
    /// `skip_serializing_if`.
    fn skip_field(&mut self, key: &'static str) -> Result<(), Self::Error> {
        let _ = key;
        Ok(())
    }
    /// Closes the struct variant.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}
