//! The `Deserializer` trait: the format side of deserialization.

use super::{Error, Visitor};

macro_rules! forward_to_any {
    ($($(#[$doc:meta])* fn $method:ident($($arg:ident: $ty:ty),*);)*) => {$(
        $(#[$doc])*
        fn $method<V: Visitor<'de>>(self, $($arg: $ty,)* visitor: V) -> Result<V::Value, Self::Error> {
            $(let _ = $arg;)*
            self.deserialize_any(visitor)
        }
    )*};
}

/// A data format's reader. A value asks for the shape it expects, and the
/// deserializer answers by calling the visitor method that matches what the
/// input holds.
///
/// Only `deserialize_any` is required: every other request forwards to it by
/// default, ignoring its names and lengths, except `deserialize_newtype_struct`,
/// which hands the deserializer itself to `visit_newtype_struct`. A
/// self-describing format can therefore implement `deserialize_any` alone and
/// override what it needs.
pub trait Deserializer<'de>: Sized {
    /// The format's error.
    type Error: Error;

    /// Presents whatever the input holds next. Needs a self-describing input.
    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Self::Error>;

    forward_to_any! {
        /// Asks for a `bool`.
        fn deserialize_bool();
        /// Asks for an `i8`.
        fn deserialize_i8();
        /// Asks for an `i16`.
        fn deserialize_i16();
        /// Asks for an `i32`.
        fn deserialize_i32();
        /// Asks for an `i64`.
        fn deserialize_i64();
        /// Asks for a `u8`.
        fn deserialize_u8();
        /// Asks for a `u16`.
        fn deserialize_u16();
        /// Asks for a `u32`.
        fn deserialize_u32();
        /// Asks for a `u64`.
        fn deserialize_u64();
        /// Asks for an `f32`.
        fn deserialize_f32();
        /// Asks for an `f64`.
        fn deserialize_f64();
        /// Asks for a `char`.
        fn deserialize_char();
        /// Asks for text, borrowed from the input where the format can.
        fn deserialize_str();
        /// Asks for owned text.
        fn deserialize_string();
        /// Asks for bytes, borrowed from the input where the format can.
        fn deserialize_bytes();
        /// Asks for owned bytes.
        fn deserialize_byte_buf();
        /// Asks for an optional value: `visit_none` or `visit_some`.
        fn deserialize_option();
        /// Asks for `()`.
        fn deserialize_unit();
        /// Asks for the unit struct `name`.
        fn deserialize_unit_struct(name: &'static str);
        /// Asks for a sequence.
        fn deserialize_seq();
        /// Asks for a tuple of `len` elements.
        fn deserialize_tuple(len: usize);
        /// Asks for the tuple struct `name` of `len` fields.
        fn deserialize_tuple_struct(name: &'static str, len: usize);
        /// Asks for a map.
        fn deserialize_map();
        /// Asks for the braced struct `name` with the given field names.
        fn deserialize_struct(name: &'static str, fields: &'static [&'static str]);
        /// Asks for the enum `name` with the given variant names.
        fn deserialize_enum(name: &'static str, variants: &'static [&'static str]);
        /// Asks for a field or variant identifier: a name, its bytes or an index.
        fn deserialize_identifier();
        /// Asks for one value of any shape, which the visitor discards.
        fn deserialize_ignored_any();
    }

    /// Asks for the newtype struct `name`.
    fn deserialize_newtype_struct<V: Visitor<'de>>(
        self,
        name: &'static str,
        visitor: V,
    ) -> Result<V::Value, Self::Error> {
        let _ = name;
        visitor.visit_newtype_struct(self)
    }
}
