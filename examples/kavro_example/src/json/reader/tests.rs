//! The reader on its own: strings and their escapes, numbers, nesting, enums,
//! and the errors (with their places) for input that is not JSON or does not
//! fit the type asked for.

use super::from_str;
use crate::json::Location;
use kavro::de::{EnumAccess, IgnoredAny, VariantAccess, Visitor};
use kavro::{Deserialize, Deserializer};
use std::collections::BTreeMap;
use std::fmt;

/// The error text and place for reading `input` as a `T`.
fn error<T: for<'de> Deserialize<'de> + fmt::Debug>(input: &str) -> (String, (usize, usize)) {
    let error = from_str::<T>(input).expect_err(input);
    let Location { line, column } = error.location().expect("reader errors have a location");
    (error.message().to_string(), (line, column))
}

#[test]
fn strings_decode_every_escape_and_borrow_when_they_have_none() {
    let cases = [
        (r#""plain""#, "plain"),
        (r#""q\"b\\s\/""#, "q\"b\\s/"),
        (r#""\b\f\n\r\t""#, "\u{8}\u{c}\n\r\t"),
        (r#""\u00e9\u2713""#, "é✓"),
        (r#""\ud83d\ude00 after""#, "😀 after"),
        ("\"raw é😀\"", "raw é😀"),
        (r#""""#, ""),
    ];
    for (input, expected) in cases {
        assert_eq!(from_str::<String>(input).unwrap(), expected, "for {input}");
    }
    assert_eq!(from_str::<&str>(r#" "borrowed" "#).unwrap(), "borrowed");
    // Decoded text has nowhere in the input to borrow from.
    assert!(from_str::<&str>(r#""a\nb""#).is_err());
}

#[test]
fn numbers_keep_integers_exact_and_check_ranges() {
    assert_eq!(from_str::<u64>("18446744073709551615").unwrap(), u64::MAX);
    assert_eq!(from_str::<i64>("-9223372036854775808").unwrap(), i64::MIN);
    assert_eq!(from_str::<f64>("-2.5e3").unwrap(), -2500.0);
    assert_eq!(from_str::<f64>("1E2").unwrap(), 100.0);
    assert_eq!(from_str::<f64>("7").unwrap(), 7.0);
    assert_eq!(from_str::<f32>("0.1").unwrap(), 0.1f32);
    let cases: [(&str, &str, (usize, usize)); 8] = [
        ("256", "invalid value: integer `256`, expected u8", (1, 1)),
        ("-1", "invalid value: integer `-1`, expected u8", (1, 1)),
        (
            "1.5",
            "invalid type: floating point `1.5`, expected u8",
            (1, 1),
        ),
        (
            "18446744073709551616",
            "number `18446744073709551616` is out of range",
            (1, 1),
        ),
        ("-", "expected a digit, found the end of the input", (1, 2)),
        ("1.", "expected a digit, found the end of the input", (1, 3)),
        (
            " 2e+",
            "expected a digit, found the end of the input",
            (1, 5),
        ),
        ("01", "unexpected '1' after the JSON value", (1, 2)),
    ];
    for (input, message, place) in cases {
        assert_eq!(
            error::<u8>(input),
            (message.to_string(), place),
            "for {input}"
        );
    }
    assert_eq!(error::<u8>("+1").0, "expected a JSON value, found '+'");
    assert_eq!(error::<f64>(".5").0, "expected a JSON value, found '.'");
}

#[test]
fn nested_arrays_objects_and_options_read_with_any_whitespace() {
    let input = "[ {\"a\" : [1, null] } ,\n\t{} ]";
    let value: Vec<BTreeMap<String, Vec<Option<i32>>>> = from_str(input).unwrap();
    assert_eq!(
        value,
        vec![
            BTreeMap::from([("a".to_string(), vec![Some(1), None])]),
            BTreeMap::new()
        ]
    );
    // Integer keys come in quotes, as the writer puts them.
    let keyed: BTreeMap<u16, bool> = from_str(r#"{"3": true, "40": false}"#).unwrap();
    assert_eq!(keyed, BTreeMap::from([(3, true), (40, false)]));
    assert_eq!(
        error::<BTreeMap<u16, bool>>(r#"{"x": true}"#).0,
        r#"expected an integer key, found "x""#
    );
    assert_eq!(
        from_str::<(bool, (), String)>(r#"[false,null,"s"]"#).unwrap(),
        (false, (), "s".into())
    );
    // Unknown content of any shape can be skipped.
    assert!(from_str::<IgnoredAny>(r#"{"k": [1, {"x": [true, "s", -0.5]}], "e": {}}"#).is_ok());
}

#[test]
fn malformed_input_is_an_error_at_the_fault() {
    let cases: [(&str, &str, (usize, usize)); 14] = [
        (
            "",
            "expected a JSON value, found the end of the input",
            (1, 1),
        ),
        ("  \n ]", "expected a JSON value, found ']'", (2, 2)),
        ("[1,]", "trailing comma in an array", (1, 4)),
        (r#"{"a":1,}"#, "trailing comma in an object", (1, 8)),
        (
            "[1 2]",
            "expected `,` or `]` in an array, found '2'",
            (1, 4),
        ),
        (
            r#"{"a" 1}"#,
            "expected `:` after an object key, found '1'",
            (1, 6),
        ),
        ("{1: 2}", "expected a string key, found '1'", (1, 2)),
        (
            r#"{"a": [1"#,
            "expected `,` or `]` in an array, found the end of the input",
            (1, 9),
        ),
        ("[true] x", "unexpected 'x' after the JSON value", (1, 8)),
        ("tru", "invalid literal, expected `true`", (1, 1)),
        ("\"ab", "string is never closed", (1, 1)),
        (
            "\"a\tb\"",
            "control character in a string must be escaped",
            (1, 3),
        ),
        (r#""\x""#, "invalid escape after `\\`: found 'x'", (1, 2)),
        (
            r#"["ok", "\ud800 lone"]"#,
            "unpaired surrogate in a `\\u` escape",
            (1, 9),
        ),
    ];
    for (input, message, place) in cases {
        assert_eq!(
            error::<IgnoredAny>(input),
            (message.to_string(), place),
            "for {input:?}"
        );
    }
    assert_eq!(
        error::<IgnoredAny>(r#""\u12""#).0,
        "a `\\u` escape needs four hex digits"
    );
    assert_eq!(
        error::<IgnoredAny>(r#""\udc00""#).0,
        "unpaired surrogate in a `\\u` escape"
    );
    // Columns count characters, so a multi-byte character before the fault
    // moves it by one.
    assert_eq!(error::<IgnoredAny>("[\"é\" 1]").1, (1, 6));
}

#[test]
fn deep_nesting_is_refused_before_the_stack_runs_out() {
    let deep = "[".repeat(100_000);
    let (message, place) = error::<IgnoredAny>(&deep);
    assert_eq!(message, "arrays and objects nest deeper than 128 levels");
    assert_eq!(place, (1, 129));
    let fits = format!("{}{}", "[".repeat(128), "]".repeat(128));
    assert!(from_str::<IgnoredAny>(&fits).is_ok());
    let objects = "{\"k\":".repeat(200);
    assert_eq!(
        error::<IgnoredAny>(&objects).0,
        "arrays and objects nest deeper than 128 levels"
    );
}

/// A hand-written enum, so that the reader's enum support is checked
/// without derived enum implementations.
#[derive(Debug, PartialEq)]
enum Shape {
    Dot,
    Circle(f64),
}

impl<'de> Deserialize<'de> for Shape {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ShapeVisitor;

        impl<'de> Visitor<'de> for ShapeVisitor {
            type Value = Shape;

            fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
                formatter.write_str("a shape")
            }

            fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Shape, A::Error> {
                let (name, variant) = data.variant::<String>()?;
                match name.as_str() {
                    "Dot" => variant.unit_variant().map(|()| Shape::Dot),
                    "Circle" => variant.newtype_variant().map(Shape::Circle),
                    other => Err(kavro::de::Error::unknown_variant(other, &["Dot", "Circle"])),
                }
            }
        }

        deserializer.deserialize_enum("Shape", &["Dot", "Circle"], ShapeVisitor)
    }
}

#[test]
fn enums_are_a_name_or_an_object_of_one_entry() {
    assert_eq!(from_str::<Shape>(r#""Dot""#).unwrap(), Shape::Dot);
    assert_eq!(from_str::<Shape>(r#"{"Dot": null}"#).unwrap(), Shape::Dot);
    assert_eq!(
        from_str::<Vec<Shape>>(r#"[{ "Circle" : 2.5 }, "Dot"]"#).unwrap(),
        vec![Shape::Circle(2.5), Shape::Dot]
    );
    let cases: [(&str, &str, (usize, usize)); 5] = [
        (
            r#""Circle""#,
            "invalid type: unit variant, expected newtype variant",
            (1, 1),
        ),
        // This visitor checks the name after reading it, so the error is
        // placed at the enum.
        (
            r#"{"Square": 1}"#,
            "unknown variant `Square`, expected one of `Dot`, `Circle`",
            (1, 1),
        ),
        (
            r#"{"Circle": 1, "Dot": null}"#,
            "more entries than expected",
            (1, 13),
        ),
        (
            r#"{"Circle" 1}"#,
            "expected `:` after an object key, found '1'",
            (1, 11),
        ),
        (
            "[1]",
            "expected a variant name or an object of one entry, found '['",
            (1, 1),
        ),
    ];
    for (input, message, place) in cases {
        assert_eq!(
            error::<Shape>(input),
            (message.to_string(), place),
            "for {input}"
        );
    }
}
