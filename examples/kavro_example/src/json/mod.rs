//! A small JSON format written for this example on the runtime's traits
//! alone. The example writes its values with it, and it is the reference for
//! writing a format: the runtime has none of its own. It is not a JSON
//! library to depend on. It writes compact text into a `String` and reads from
//! a `&str`; it does not stream, pretty-print or read numbers beyond `u64`,
//! `i64` and `f64`.
//!
//! Values map onto JSON the obvious way: structs and maps become objects,
//! sequences, tuples and tuple structs become arrays, newtype structs are
//! their content, unit values and `None` are `null`, and an enum variant is
//! its name, or an object of one entry from its name to its content.
//!
//! Where each runtime trait is implemented, in reading order:
//!
//! - `error.rs`: `kavro::ser::Error` and `kavro::de::Error`, on one error type
//!   that the reader gives a line and column.
//! - `writer/mod.rs`: `kavro::Serializer` for `&mut Writer`. Scalars are
//!   written at once; a compound value is opened here and handed on. The
//!   serializer is a `&mut` of the output, so that nested values append to it.
//! - `writer/compound.rs`: the seven compound states (`SerializeSeq` to
//!   `SerializeStructVariant`), all on one type, since JSON arrays and objects
//!   differ only in their brackets.
//! - `writer/key.rs`: a second `kavro::Serializer`, for map keys, which JSON
//!   holds only as strings.
//! - `reader/mod.rs`: `kavro::Deserializer` for `&mut Reader`.
//!   `deserialize_any` presents whatever the text holds, which serves every
//!   request that the runtime forwards to it; `deserialize_option` and
//!   `deserialize_enum` are overridden for the two shapes JSON does not mark.
//! - `reader/seq_map_access.rs`: `SeqAccess` and `MapAccess`, the elements of
//!   an array and the entries of an object.
//! - `reader/enum_access.rs`: `EnumAccess` and `VariantAccess`, a variant name
//!   and the content after it.
//! - `reader/key.rs`: a second `kavro::Deserializer`, for object keys and
//!   variant names.
//!
//! The other files deal with JSON text and implement no runtime trait:
//! `writer/escape.rs` writes string literals; `reader/cursor.rs`,
//! `reader/number.rs` and `reader/string.rs` read the text.

mod error;
mod reader;
mod writer;

pub use self::error::{Error, Location};
pub use self::reader::from_str;
pub use self::writer::to_string;
