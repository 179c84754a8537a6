//! The state of an array or object being written: one type serves every
//! compound shape, because in JSON they differ only in their brackets.

use super::escape::write_string;
use super::key::KeyWriter;
use super::Writer;
use crate::json::Error;
use kavro::ser::{
    SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant, SerializeTuple,
    SerializeTupleStruct, SerializeTupleVariant,
};
use kavro::Serialize;

/// An open array or object. `closing` is what `end` writes: `]` or `}`, and
/// one more `}` for a variant, whose content sits inside `{"Variant": ...}`.
pub(crate) struct Compound<'a> {
    writer: &'a mut Writer,
    first: bool,
    closing: &'static str,
}

impl<'a> Compound<'a> {
    /// Writes `opening` and starts a compound closed later by `closing`.
    pub(super) fn open(writer: &'a mut Writer, opening: &str, closing: &'static str) -> Self {
        writer.out.push_str(opening);
        Compound {
            writer,
            first: true,
            closing,
        }
    }

    fn separate(&mut self) {
        if !self.first {
            self.writer.out.push(',');
        }
        self.first = false;
    }

    fn element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.separate();
        value.serialize(&mut *self.writer)
    }

    fn field<T: ?Sized + Serialize>(&mut self, key: &str, value: &T) -> Result<(), Error> {
        self.separate();
        write_string(&mut self.writer.out, key);
        self.writer.out.push(':');
        value.serialize(&mut *self.writer)
    }

    fn close(self) -> Result<(), Error> {
        self.writer.out.push_str(self.closing);
        Ok(())
    }
}

macro_rules! array_state {
    ($($trait:ident :: $method:ident;)*) => {$(
        impl $trait for Compound<'_> {
            type Ok = ();
            type Error = Error;
            fn $method<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
                self.element(value)
            }
            fn end(self) -> Result<(), Error> {
                self.close()
            }
        }
    )*};
}

array_state! {
    SerializeSeq::serialize_element;
    SerializeTuple::serialize_element;
    SerializeTupleStruct::serialize_field;
    SerializeTupleVariant::serialize_field;
}

macro_rules! object_state {
    ($($trait:ident;)*) => {$(
        impl $trait for Compound<'_> {
            type Ok = ();
            type Error = Error;
            fn serialize_field<T: ?Sized + Serialize>(
                &mut self,
                key: &'static str,
                value: &T,
            ) -> Result<(), Error> {
                self.field(key, value)
            }
            fn end(self) -> Result<(), Error> {
                self.close()
            }
        }
    )*};
}

object_state! {
    SerializeStruct;
    SerializeStructVariant;
}

impl SerializeMap for Compound<'_> {
    type Ok = ();
    type Error = Error;

    fn serialize_key<T: ?Sized + Serialize>(&mut self, key: &T) -> Result<(), Error> {
        self.separate();
        key.serialize(KeyWriter {
            out: &mut self.writer.out,
        })?;
        self.writer.out.push(':');
        Ok(())
    }

    fn serialize_value<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        value.serialize(&mut *self.writer)
    }

    fn end(self) -> Result<(), Error> {
        self.close()
    }
}
