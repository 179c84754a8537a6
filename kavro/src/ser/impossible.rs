//! A compound state that cannot exist, for serializers that reject some
//! compound shapes outright and still have to name a state type for them.

use super::{
    Error, Serialize, SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant,
    SerializeTuple, SerializeTupleStruct, SerializeTupleVariant,
};
use std::marker::PhantomData;

enum Void {}

/// Uninhabited compound state: a serializer names it for the shapes it
/// always refuses, so none of its methods can ever run.
pub struct Impossible<Ok, E> {
    void: Void,
    marker: PhantomData<(Ok, E)>,
}

macro_rules! impossible_state {
    ($($trait:ident :: $method:ident;)*) => {$(
        impl<Ok, E: Error> $trait for Impossible<Ok, E> {
            type Ok = Ok;
            type Error = E;
            fn $method<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), E> {
                let _ = value;
                match self.void {}
            }
            fn end(self) -> Result<Ok, E> {
                match self.void {}
            }
        }
    )*};
}

impossible_state! {
    SerializeSeq::serialize_element;
    SerializeTuple::serialize_element;
    SerializeTupleStruct::serialize_field;
    SerializeTupleVariant::serialize_field;
}

impl<Ok, E: Error> SerializeMap for Impossible<Ok, E> {
    type Ok = Ok;
    type Error = E;
    fn serialize_key<T: ?Sized + Serialize>(&mut self, key: &T) -> Result<(), E> {
        let _ = key;
        match self.void {}
    }
    fn serialize_value<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), E> {
        let _ = value;
        match self.void {}
    }
    fn end(self) -> Result<Ok, E> {
        match self.void {}
    }
}

macro_rules! impossible_struct_state {
    ($($trait:ident;)*) => {$(
        impl<Ok, E: Error> $trait for Impossible<Ok, E> {
            type Ok = Ok;
            type Error = E;
            fn serialize_field<T: ?Sized + Serialize>(
                &mut self,
                key: &'static str,
                value: &T,
            ) -> Result<(), E> {
                let _ = (key, value);
                match self.void {}
            }
            fn end(self) -> Result<Ok, E> {
                match self.void {}
            }
        }
    )*};
}

impossible_struct_state! {
    SerializeStruct;
    SerializeStructVariant;
}
