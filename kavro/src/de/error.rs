//! The error vocabulary of deserialization: the `Error` trait with its
//! standard constructors and their fixed texts, the description of what was
//! found (`Unexpected`) and of what was wanted (`Expected`).

use super::Visitor;
use std::fmt::{self, Display};

/// Error of a deserializer. Formats implement `custom`; the other
/// constructors build the standard messages from it.
pub trait Error: Sized + std::error::Error {
    /// Makes an error from any displayable message.
    fn custom<T: Display>(msg: T) -> Self;

    /// The input holds a value of the wrong kind.
    fn invalid_type(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Self::custom(format_args!("invalid type: {}, expected {}", unexp, exp))
    }

    /// The input holds a value of the right kind that is not acceptable.
    fn invalid_value(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Self::custom(format_args!("invalid value: {}, expected {}", unexp, exp))
    }

    /// A sequence or map has the wrong number of elements.
    fn invalid_length(len: usize, exp: &dyn Expected) -> Self {
        Self::custom(format_args!("invalid length {}, expected {}", len, exp))
    }

    /// An enum variant name that the enum does not accept.
    fn unknown_variant(variant: &str, expected: &'static [&'static str]) -> Self {
        if expected.is_empty() {
            Self::custom(format_args!(
                "unknown variant `{}`, there are no variants",
                variant
            ))
        } else {
            Self::custom(format_args!(
                "unknown variant `{}`, expected {}",
                variant,
                OneOf(expected)
            ))
        }
    }

    /// A struct field name that the struct does not accept.
    fn unknown_field(field: &str, expected: &'static [&'static str]) -> Self {
        if expected.is_empty() {
            Self::custom(format_args!(
                "unknown field `{}`, there are no fields",
                field
            ))
        } else {
            Self::custom(format_args!(
                "unknown field `{}`, expected {}",
                field,
                OneOf(expected)
            ))
        }
    }

    /// A required field is absent from the input.
    fn missing_field(field: &'static str) -> Self {
        Self::custom(format_args!("missing field `{}`", field))
    }

    /// A field appears twice in the input.
    fn duplicate_field(field: &'static str) -> Self {
        Self::custom(format_args!("duplicate field `{}`", field))
    }
}

/// The accepted names of an error message: "`a`" for one name, "one of `a`,
/// `b`" for several.
struct OneOf(&'static [&'static str]);

impl Display for OneOf {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self.0 {
            [only] => write!(formatter, "`{}`", only),
            names => {
                formatter.write_str("one of ")?;
                for (position, name) in names.iter().enumerate() {
                    if position > 0 {
                        formatter.write_str(", ")?;
                    }
                    write!(formatter, "`{}`", name)?;
                }
                Ok(())
            }
        }
    }
}

/// What a deserializer found where something else was expected.
#[derive(Clone, Copy, Debug, PartialEq)]
pub enum Unexpected<'a> {
    /// A boolean.
    Bool(bool),
    /// An unsigned integer.
    Unsigned(u64),
    /// A signed integer.
    Signed(i64),
    /// A floating point number.
    Float(f64),
    /// A character.
    Char(char),
    /// A string.
    Str(&'a str),
    /// A byte string.
    Bytes(&'a [u8]),
    /// The unit value.
    Unit,
    /// An optional value.
    Option,
    /// A newtype struct.
    NewtypeStruct,
    /// A sequence.
    Seq,
    /// A map.
    Map,
    /// An enum.
    Enum,
    /// A unit variant.
    UnitVariant,
    /// A newtype variant.
    NewtypeVariant,
    /// A tuple variant.
    TupleVariant,
    /// A struct variant.
    StructVariant,
    /// Anything else, described by the text.
    Other(&'a str),
}

impl Display for Unexpected<'_> {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        match *self {
            Unexpected::Bool(value) => write!(formatter, "boolean `{}`", value),
            Unexpected::Unsigned(value) => write!(formatter, "integer `{}`", value),
            Unexpected::Signed(value) => write!(formatter, "integer `{}`", value),
            Unexpected::Float(value) => write!(formatter, "floating point `{}`", FloatText(value)),
            Unexpected::Char(value) => write!(formatter, "character `{}`", value),
            Unexpected::Str(value) => write!(formatter, "string {:?}", value),
            Unexpected::Bytes(_) => formatter.write_str("byte array"),
            Unexpected::Unit => formatter.write_str("unit value"),
            Unexpected::Option => formatter.write_str("Option value"),
            Unexpected::NewtypeStruct => formatter.write_str("newtype struct"),
            Unexpected::Seq => formatter.write_str("sequence"),
            Unexpected::Map => formatter.write_str("map"),
            Unexpected::Enum => formatter.write_str("enum"),
            Unexpected::UnitVariant => formatter.write_str("unit variant"),
            Unexpected::NewtypeVariant => formatter.write_str("newtype variant"),
            Unexpected::TupleVariant => formatter.write_str("tuple variant"),
            Unexpected::StructVariant => formatter.write_str("struct variant"),
            Unexpected::Other(text) => formatter.write_str(text),
        }
    }
}

/// A float as an error message shows it: integral values keep a `.0`, so
/// that `1.0` does not read like the integer `1`.
struct FloatText(f64);

impl Display for FloatText {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        let value = self.0;
        if value.is_finite() && value.fract() == 0.0 && value.abs() < 1e16 {
            write!(formatter, "{:.1}", value)
        } else {
            write!(formatter, "{}", value)
        }
    }
}

/// Describes what was expected, for the second half of an error message.
/// Implemented for text and for every visitor (through its `expecting`).
pub trait Expected {
    /// Writes the description.
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result;
}

impl<'de, T: Visitor<'de>> Expected for T {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        self.expecting(formatter)
    }
}

// Generated code passes its expecting texts as `&"..."`.
impl Expected for &str {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        formatter.write_str(self)
    }
}

impl Display for dyn Expected + '_ {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        Expected::fmt(self, formatter)
    }
}
