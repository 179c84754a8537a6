//! `Deserialize` for standard types, grouped by kind of value.

mod containers;
mod duration;
mod primitives;
mod result;
mod strings;
mod wrappers;
