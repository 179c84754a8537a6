//! `missing_field`: the value of a field that the input left out.

use crate::de::{Deserialize, Deserializer, Error, Visitor};
use std::marker::PhantomData;

/// Gives the value of the absent field `field`: `None` for an optional
/// type, the error "missing field `field`" for every other type. The error
/// type is left to the caller's context.
pub fn missing_field<'de, V: Deserialize<'de>, E: Error>(field: &'static str) -> Result<V, E> {
    V::deserialize(MissingFieldDeserializer::<E> {
        field,
        marker: PhantomData,
    })
}

/// Answers an option request with `visit_none` and every other request with
/// the missing-field error.
struct MissingFieldDeserializer<E> {
    field: &'static str,
    marker: PhantomData<E>,
}

impl<'de, E: Error> Deserializer<'de> for MissingFieldDeserializer<E> {
    type Error = E;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        let _ = visitor;
        Err(E::missing_field(self.field))
    }

    fn deserialize_option<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, E> {
        visitor.visit_none()
    }
}
