//! Deserialization support for generated code: buffered content and its
//! deserializers, the flattened-field deserializer, the visitors and seeds of
//! the tagged enum representations, and small helpers for missing fields,
//! borrowed `Cow`s and identifier fallthroughs.

mod adjacently_tagged;
mod borrow_cow;
mod content;
mod content_deserializer;
mod content_ref;
mod flat_map;
mod identifier;
mod internally_tagged;
mod missing_field;
mod unit_variant;

pub use self::adjacently_tagged::{
    AdjacentlyTaggedEnumVariantSeed, TagContentOtherField, TagContentOtherFieldVisitor,
    TagOrContentField, TagOrContentFieldVisitor,
};
pub use self::borrow_cow::{borrow_cow_bytes, borrow_cow_str};
pub use self::content::{content_as_str, Content, ContentVisitor};
pub use self::content_deserializer::ContentDeserializer;
pub use self::content_ref::ContentRefDeserializer;
pub use self::flat_map::FlatMapDeserializer;
pub use self::identifier::{Borrowed, IdentifierDeserializer};
pub use self::internally_tagged::TaggedContentVisitor;
pub use self::missing_field::missing_field;
pub use self::unit_variant::{InternallyTaggedUnitVisitor, UntaggedUnitVisitor};
