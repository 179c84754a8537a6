//! The corners of the derive-input grammar, which the parser's own tests
//! read too, each reprinted by the test-only `Reprint` derive as a copy
//! named `<Name>Reprinted`, and the module that compares every copy with
//! its original.

#![allow(dead_code, non_camel_case_types, unused_macros, clippy::all)]

include!("../../../src/syntax/testdata/corners.rs");

// A module of the crate's root, which the corners stand in, so that it sees
// their private fields.
mod reprinted;
