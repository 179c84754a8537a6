//! `Serialize` for standard types, grouped by kind of value.

mod containers;
mod primitives;
mod wrappers;
