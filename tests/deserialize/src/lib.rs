//! Items that derive Deserialize, shared by the tests of this crate.
