//! Derived `Serialize` and `Deserialize` end to end: each value below is
//! written as JSON by the small format in `json`, read back from that text,
//! and compared with the original. Then a few broken JSON texts show the
//! reader's errors. The `json` module is also the example of a format built
//! on the runtime's traits; its documentation says where each one is
//! implemented.
//!
//! Run it with `cargo run --offline -p kavro_example`.

mod json;

use kavro::de::DeserializeOwned;
use kavro_derive::{Deserialize, Serialize};
use std::collections::BTreeMap;
use std::fmt::Debug;
use std::process::ExitCode;

/// A braced struct whose keys are written in camelCase, holding a newtype,
/// a nested struct, a `Vec` and a map.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[kavro(rename_all = "camelCase")]
struct Account {
    account_id: AccountId,
    display_name: String,
    // Left out of the JSON when absent, and absent when left out.
    #[kavro(default, skip_serializing_if = "Option::is_none")]
    email: Option<String>,
    // Zero when the JSON does not mention it.
    #[kavro(default)]
    login_count: u32,
    home: Address,
    tags: Vec<String>,
    settings: BTreeMap<String, bool>,
}

/// A newtype struct: written as its content alone.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct AccountId(u64);

/// A nested braced struct.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Address {
    street: String,
    city: String,
    position: LatLon,
}

/// A tuple struct: written as an array.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct LatLon(f64, f64);

/// A unit struct: written as `null`.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Guest;

/// An externally tagged enum, one variant of each shape.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Event {
    LoggedOut,
    Renamed(String),
    Scored(u8, u8),
    Moved { from: LatLon, to: LatLon },
}

fn sample_account() -> Account {
    Account {
        account_id: AccountId(4021),
        display_name: "Ada \"the Countess\" Lovelace".to_string(),
        email: Some("ada@example.org".to_string()),
        login_count: 12,
        home: Address {
            street: "12 St James's Square".to_string(),
            city: "London".to_string(),
            position: LatLon(51.5074, -0.1347),
        },
        tags: vec!["admin".to_string(), "mathematician".to_string()],
        settings: BTreeMap::from([
            ("darkMode".to_string(), true),
            ("newsletter".to_string(), false),
        ]),
    }
}

/// Writes `value` as JSON, reads it back, and checks that it came back
/// equal. Prints the text and the value read.
fn round_trip<T>(what: &str, value: &T) -> Result<(), String>
where
    T: kavro::Serialize + DeserializeOwned + PartialEq + Debug,
{
    println!("{what}");
    let text = json::to_string(value).map_err(|error| format!("writing failed: {error}"))?;
    println!("  JSON:       {text}");
    let back: T = json::from_str(&text).map_err(|error| format!("reading failed: {error}"))?;
    println!("  read back:  {back:?}");
    if back != *value {
        return Err(format!("the value read back differs from {value:?}"));
    }
    println!("  round trip: equal");
    println!();
    Ok(())
}

/// Reads `text` as a `T` and prints what came out, to show what the
/// attributes do with input that another program wrote.
fn read<T: DeserializeOwned + Debug>(what: &str, text: &str) -> Result<(), String> {
    println!("{what}");
    println!("  JSON:       {text}");
    let value: T = json::from_str(text).map_err(|error| format!("reading failed: {error}"))?;
    println!("  read:       {value:?}");
    println!();
    Ok(())
}

/// Reads each text as an `Account`, expecting an error, and prints it.
fn show_errors(texts: &[&str]) -> Result<(), String> {
    println!("Bad input gives an error that says what and where:");
    for text in texts {
        match json::from_str::<Account>(text) {
            Ok(value) => return Err(format!("{text:?} was accepted as {value:?}")),
            Err(error) => println!("  {text:<44} -> {error}"),
        }
    }
    println!();
    Ok(())
}

fn run() -> Result<(), String> {
    let account = sample_account();
    round_trip(
        "Account: camelCase keys, a newtype, a nested struct, a Vec and a map",
        &account,
    )?;
    let quiet = Account {
        email: None,
        login_count: 0,
        ..sample_account()
    };
    round_trip(
        "Account without an email: skip_serializing_if leaves the key out",
        &quiet,
    )?;
    round_trip("AccountId: a newtype struct is its content", &AccountId(7))?;
    round_trip(
        "LatLon: a tuple struct is an array",
        &LatLon(-33.8688, 151.2093),
    )?;
    round_trip("Guest: a unit struct is null", &Guest)?;
    round_trip("Option<Address> set to None", &None::<Address>)?;

    read::<Account>(
        "Account with `default` fields missing from the input",
        r#"{"accountId": 9, "displayName": "Grace", "home": {"street": "", "city": "Arlington", "position": [38.88, -77.1]}, "tags": [], "settings": {}}"#,
    )?;

    round_trip(
        "Event::LoggedOut: a unit variant is its name",
        &Event::LoggedOut,
    )?;
    round_trip(
        "Event::Renamed: a newtype variant",
        &Event::Renamed("Ada".to_string()),
    )?;
    round_trip("Event::Scored: a tuple variant", &Event::Scored(3, 1))?;
    round_trip(
        "Event::Moved: a struct variant",
        &Event::Moved {
            from: LatLon(0.0, 0.0),
            to: LatLon(1.5, -2.25),
        },
    )?;

    show_errors(&[
        r#"{"accountId": 1,}"#,
        r#"{"accountId": "one"}"#,
        r#"{"accountId": 1, "displayName": "A"}"#,
        r#"{"accountId": 1 "displayName": "A"}"#,
        r#"{"displayName": "unterminated}"#,
        r#"{"displayName": "bad \q escape"}"#,
        r#"{"accountId": 1e999}"#,
        r#"{"accountId": 1, "tags": ["a", "b""#,
        r#"{"accountId": nul}"#,
    ])
}

fn main() -> ExitCode {
    println!("kavro_example: values written to JSON by derived Serialize and read back by derived Deserialize");
    println!();
    match run() {
        Ok(()) => {
            println!("Every round trip gave back the value it started from.");
            ExitCode::SUCCESS
        }
        Err(problem) => {
            eprintln!("error: {problem}");
            ExitCode::FAILURE
        }
    }
}
