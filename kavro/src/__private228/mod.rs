//! Support items that generated code reaches through
//! `_kavro::__private228`. Nothing here is a public interface: the module is
//! versioned by its name, and its items exist for the generated code alone.

pub mod de;
pub mod ser;

pub use core::clone::Clone;
pub use core::convert::{From, Into, TryFrom};
pub use core::default::Default;
pub use core::fmt::{self, Formatter};
pub use core::marker::PhantomData;
pub use core::option::Option::{self, None, Some};
pub use core::ptr;
pub use core::result::Result::{self, Err, Ok};
pub use std::string::ToString;
pub use std::vec::Vec;

use std::borrow::Cow;

/// Reads bytes as text for error messages, replacing invalid sequences. A
/// free function because an associated function cannot be re-exported.
pub fn from_utf8_lossy(bytes: &[u8]) -> Cow<'_, str> {
    String::from_utf8_lossy(bytes)
}
