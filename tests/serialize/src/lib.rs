//! Items that derive Serialize, shared by the tests of this crate.
