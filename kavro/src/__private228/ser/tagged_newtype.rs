//! `serialize_tagged_newtype`: writes the content of an internally tagged
//! newtype variant with the tag entry in front.

use crate::ser::{Error, Impossible, Serialize, SerializeMap, SerializeStruct, Serializer};

/// Serializes `value` so that the struct or map it writes starts with the
/// entry `tag: variant_name`. `type_ident` and `variant_ident` are the
/// source identifiers, used in the error for content that has no entries to
/// put the tag beside.
pub fn serialize_tagged_newtype<S, T>(
    serializer: S,
    type_ident: &'static str,
    variant_ident: &'static str,
    tag: &'static str,
    variant_name: &'static str,
    value: &T,
) -> Result<S::Ok, S::Error>
where
    S: Serializer,
    T: ?Sized + Serialize,
{
    value.serialize(TaggingSerializer {
        type_ident,
        variant_ident,
        tag,
        variant_name,
        delegate: serializer,
    })
}

/// Passes structs and maps on to the delegate with the tag entry first and
/// the length grown by one; unit content becomes a struct holding the tag
/// alone.
struct TaggingSerializer<S> {
    type_ident: &'static str,
    variant_ident: &'static str,
    tag: &'static str,
    variant_name: &'static str,
    delegate: S,
}

impl<S: Serializer> TaggingSerializer<S> {
    fn reject(self, kind: &str) -> S::Error {
        S::Error::custom(format_args!(
            "cannot serialize tagged newtype variant {}::{} containing {}",
            self.type_ident, self.variant_ident, kind
        ))
    }

    fn tag_alone(self, name: &'static str) -> Result<S::Ok, S::Error> {
        let mut state = self.delegate.serialize_struct(name, 1)?;
        state.serialize_field(self.tag, self.variant_name)?;
        state.end()
    }
}

impl<S: Serializer> Serializer for TaggingSerializer<S> {
    type Ok = S::Ok;
    type Error = S::Error;
    type SerializeSeq = Impossible<S::Ok, S::Error>;
    type SerializeTuple = Impossible<S::Ok, S::Error>;
    type SerializeTupleStruct = Impossible<S::Ok, S::Error>;
    type SerializeTupleVariant = Impossible<S::Ok, S::Error>;
    type SerializeMap = S::SerializeMap;
    type SerializeStruct = S::SerializeStruct;
    type SerializeStructVariant = Impossible<S::Ok, S::Error>;

    reject_scalars! {
        serialize_bool(bool) => "a boolean";
        serialize_i8(i8) => "an integer";
        serialize_i16(i16) => "an integer";
        serialize_i32(i32) => "an integer";
        serialize_i64(i64) => "an integer";
        serialize_u8(u8) => "an integer";
        serialize_u16(u16) => "an integer";
        serialize_u32(u32) => "an integer";
        serialize_u64(u64) => "an integer";
        serialize_f32(f32) => "a float";
        serialize_f64(f64) => "a float";
        serialize_char(char) => "a char";
        serialize_str(&str) => "a string";
        serialize_bytes(&[u8]) => "a byte array";
    }

    fn serialize_none(self) -> Result<S::Ok, S::Error> {
        Err(self.reject("an Option"))
    }

    fn serialize_some<T: ?Sized + Serialize>(self, value: &T) -> Result<S::Ok, S::Error> {
        let _ = value;
        Err(self.reject("an Option"))
    }

    fn serialize_unit(self) -> Result<S::Ok, S::Error> {
        let name = self.type_ident;
        self.tag_alone(name)
    }

    fn serialize_unit_struct(self, name: &'static str) -> Result<S::Ok, S::Error> {
        self.tag_alone(name)
    }

    fn serialize_unit_variant(
        self,
        _name: &'static str,
        _variant_index: u32,
        _variant: &'static str,
    ) -> Result<S::Ok, S::Error> {
        Err(self.reject("a unit variant"))
    }

    fn serialize_newtype_struct<T: ?Sized + Serialize>(
        self,
        _name: &'static str,
        value: &T,
    ) -> Result<S::Ok, S::Error> {
        value.serialize(self)
    }

    fn serialize_newtype_variant<T: ?Sized + Serialize>(
        self,
        _name: &'static str,
        _variant_index: u32,
        _variant: &'static str,
        value: &T,
    ) -> Result<S::Ok, S::Error> {
        let _ = value;
        Err(self.reject("a newtype variant"))
    }

    reject_sequences!();

    fn serialize_map(self, len: Option<usize>) -> Result<Self::SerializeMap, S::Error> {
        let mut state = self.delegate.serialize_map(len.map(|len| len.saturating_add(1)))?;
        state.serialize_entry(self.tag, self.variant_name)?;
        Ok(state)
    }

    fn serialize_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStruct, S::Error> {
        let mut state = self.delegate.serialize_struct(name, len.saturating_add(1))?;
        state.serialize_field(self.tag, self.variant_name)?;
        Ok(state)
    }

    fn serialize_struct_variant(
        self,
        _name: &'static str,
        _variant_index: u32,
        _variant: &'static str,
        _len: usize,
    ) -> Result<Self::SerializeStructVariant, S::Error> {
        Err(self.reject("a struct variant"))
    }
}
