//! The writer on its own: string escapes, nesting of every compound shape,
//! float texts, and the values JSON cannot hold.

use super::to_string;
use kavro_derive::Serialize;
use std::collections::BTreeMap;

#[test]
fn strings_escape_quotes_backslashes_and_control_characters() {
    let cases = [
        ("plain", r#""plain""#),
        ("say \"hi\"", r#""say \"hi\"""#),
        (r"C:\dir", r#""C:\\dir""#),
        ("line\nnext\r\ttab", r#""line\nnext\r\ttab""#),
        ("\u{8}\u{c}\u{0}\u{1f}", r#""\b\f\u0000\u001f""#),
        // Only what JSON forbids is escaped: DEL and non-ASCII stay raw.
        ("\u{7f}é✓😀", "\"\u{7f}é✓😀\""),
        ("", r#""""#),
    ];
    for (text, expected) in cases {
        assert_eq!(to_string(text).unwrap(), expected, "for {text:?}");
    }
    assert_eq!(to_string(&'"').unwrap(), r#""\"""#);
}

#[test]
fn compound_shapes_nest_with_commas_only_between_items() {
    let mut map = BTreeMap::new();
    map.insert(2u32, vec![None, Some(true)]);
    map.insert(10u32, vec![]);
    assert_eq!(to_string(&map).unwrap(), r#"{"2":[null,true],"10":[]}"#);
    assert_eq!(to_string(&BTreeMap::<String, u8>::new()).unwrap(), "{}");
    assert_eq!(
        to_string(&(1u8, "a", (), [-1i64])).unwrap(),
        r#"[1,"a",null,[-1]]"#
    );
    assert_eq!(to_string(&vec![vec![vec![0u8]]]).unwrap(), "[[[0]]]");
}

#[test]
fn enum_variants_wrap_their_content_in_an_object_of_one_entry() {
    #[derive(Serialize)]
    enum Change {
        Reset,
        Set(i32),
        Move(u8, u8),
        Rename { from: String, to: String },
    }
    let cases = [
        (Change::Reset, r#""Reset""#),
        (Change::Set(-4), r#"{"Set":-4}"#),
        (Change::Move(1, 2), r#"{"Move":[1,2]}"#),
        (
            Change::Rename {
                from: "a".into(),
                to: "b".into(),
            },
            r#"{"Rename":{"from":"a","to":"b"}}"#,
        ),
    ];
    for (change, expected) in cases {
        assert_eq!(to_string(&change).unwrap(), expected);
    }
    // As map keys, unit variants are their names.
    let keys = BTreeMap::from([("k", vec![Change::Reset, Change::Set(1)])]);
    assert_eq!(to_string(&keys).unwrap(), r#"{"k":["Reset",{"Set":1}]}"#);
}

#[test]
fn floats_keep_a_fraction_and_their_shortest_text() {
    assert_eq!(to_string(&1.0f64).unwrap(), "1.0");
    assert_eq!(to_string(&-0.0f64).unwrap(), "-0.0");
    assert_eq!(to_string(&0.1f32).unwrap(), "0.1");
    assert_eq!(to_string(&1e300f64).unwrap(), "1e300");
    assert_eq!(to_string(&2.5e-8f64).unwrap(), "2.5e-8");
    assert_eq!(to_string(&u64::MAX).unwrap(), "18446744073709551615");
    assert_eq!(to_string(&i64::MIN).unwrap(), "-9223372036854775808");
}

#[test]
fn values_json_cannot_hold_are_errors() {
    let message = |result: Result<String, super::Error>| result.unwrap_err().to_string();
    assert_eq!(
        message(to_string(&f64::NAN)),
        "JSON cannot hold the float NaN"
    );
    assert_eq!(
        message(to_string(&vec![f32::INFINITY])),
        "JSON cannot hold the float inf"
    );
    let not_text = "a JSON object key must be a string or an integer";
    assert_eq!(
        message(to_string(&BTreeMap::from([((1u8, 2u8), 0u8)]))),
        not_text
    );
    assert_eq!(
        message(to_string(&BTreeMap::from([(Some(1u8), 0u8)]))),
        not_text
    );
    assert_eq!(message(to_string(&BTreeMap::from([(true, 0u8)]))), not_text);
}
