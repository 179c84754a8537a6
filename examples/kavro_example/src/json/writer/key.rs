//! Writes the key of a map entry. JSON keys are strings, so text is written
//! as it is and integers are written in quotes; any other key is an error
//! rather than an object the reader could not take back.

use super::escape::write_string;
use crate::json::Error;
use kavro::ser::{Error as _, Impossible};
use kavro::{Serialize, Serializer};

/// Serializer for one map key, writing into the output of the value writer.
pub(super) struct KeyWriter<'a> {
    pub(super) out: &'a mut String,
}

fn key_must_be_text() -> Error {
    Error::custom("a JSON object key must be a string or an integer")
}

macro_rules! integer_keys {
    ($($method:ident($ty:ty);)*) => {$(
        fn $method(self, v: $ty) -> Result<(), Error> {
            write_string(self.out, &v.to_string());
            Ok(())
        }
    )*};
}

macro_rules! refused_keys {
    ($($method:ident($($arg:ident: $ty:ty),*);)*) => {$(
        fn $method(self, $($arg: $ty),*) -> Result<(), Error> {
            $(let _ = $arg;)*
            Err(key_must_be_text())
        }
    )*};
}

macro_rules! refused_compound_keys {
    ($($method:ident($($arg:ident: $ty:ty),*) -> $state:ty;)*) => {$(
        fn $method(self, $($arg: $ty),*) -> Result<$state, Error> {
            $(let _ = $arg;)*
            Err(key_must_be_text())
        }
    )*};
}

impl Serializer for KeyWriter<'_> {
    type Ok = ();
    type Error = Error;
    type SerializeSeq = Impossible<(), Error>;
    type SerializeTuple = Impossible<(), Error>;
    type SerializeTupleStruct = Impossible<(), Error>;
    type SerializeTupleVariant = Impossible<(), Error>;
    type SerializeMap = Impossible<(), Error>;
    type SerializeStruct = Impossible<(), Error>;
    type SerializeStructVariant = Impossible<(), Error>;

    integer_keys! {
        serialize_i8(i8);
        serialize_i16(i16);
        serialize_i32(i32);
        serialize_i64(i64);
        serialize_u8(u8);
        serialize_u16(u16);
        serialize_u32(u32);
        serialize_u64(u64);
    }

    fn serialize_str(self, v: &str) -> Result<(), Error> {
        write_string(self.out, v);
        Ok(())
    }

    fn serialize_char(self, v: char) -> Result<(), Error> {
        write_string(self.out, v.encode_utf8(&mut [0u8; 4]));
        Ok(())
    }

    // A unit variant is written as its name, so enums of names are keys too.
    fn serialize_unit_variant(
        self,
        _name: &'static str,
        _variant_index: u32,
        variant: &'static str,
    ) -> Result<(), Error> {
        self.serialize_str(variant)
    }

    fn serialize_newtype_struct<T: ?Sized + Serialize>(
        self,
        _name: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        value.serialize(self)
    }

    refused_keys! {
        serialize_bool(v: bool);
        serialize_f32(v: f32);
        serialize_f64(v: f64);
        serialize_bytes(v: &[u8]);
        serialize_none();
        serialize_unit();
        serialize_unit_struct(name: &'static str);
    }

    fn serialize_some<T: ?Sized + Serialize>(self, value: &T) -> Result<(), Error> {
        let _ = value;
        Err(key_must_be_text())
    }

    fn serialize_newtype_variant<T: ?Sized + Serialize>(
        self,
        _name: &'static str,
        _variant_index: u32,
        _variant: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        let _ = value;
        Err(key_must_be_text())
    }

    refused_compound_keys! {
        serialize_seq(len: Option<usize>) -> Self::SerializeSeq;
        serialize_tuple(len: usize) -> Self::SerializeTuple;
        serialize_tuple_struct(name: &'static str, len: usize) -> Self::SerializeTupleStruct;
        serialize_tuple_variant(name: &'static str, index: u32, variant: &'static str, len: usize)
            -> Self::SerializeTupleVariant;
        serialize_map(len: Option<usize>) -> Self::SerializeMap;
        serialize_struct(name: &'static str, len: usize) -> Self::SerializeStruct;
        serialize_struct_variant(name: &'static str, index: u32, variant: &'static str, len: usize)
            -> Self::SerializeStructVariant;
    }
}
