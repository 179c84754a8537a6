//! The compile-fail rig. Every folder under `fixtures/` is a crate of the
//! fixtures' own workspace, with an `expected.txt` that lists the errors the
//! compiler must report for it, each with its message, its primary span
//! (`FILE:LINE:COL: LINE:COL`, start and end) and its notes. An empty
//! `expected.txt` means the crate must build. All fixtures build in one cargo
//! run, sharing one target directory, so the derive crate is built once.
//! Adding a fixture is adding a folder; `KAVRO_BLESS=1` rewrites the
//! expected files from what the compiler said, for review as a diff.

pub mod json;

use std::collections::{BTreeMap, BTreeSet};
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

use json::Json;

pub const EXPECTED_FILE: &str = "expected.txt";

/// The fixture crates: folders of `fixtures` that hold a Cargo.toml.
pub fn fixture_names(fixtures: &Path) -> Vec<String> {
    let mut names: Vec<String> = fs::read_dir(fixtures)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", fixtures.display()))
        .filter_map(|entry| entry.ok())
        .filter(|entry| entry.path().join("Cargo.toml").is_file())
        .map(|entry| entry.file_name().to_string_lossy().into_owned())
        .collect();
    names.sort();
    names
}

/// Builds every fixture and compares. `Err` holds a report of every
/// mismatch, with cargo's own error output when it has any.
pub fn check_fixtures(fixtures: &Path, target_dir: &Path) -> Result<(), String> {
    let names = fixture_names(fixtures);
    if names.is_empty() {
        return Err(format!("no fixtures under {}", fixtures.display()));
    }
    let build = build_fixtures(fixtures, target_dir)?;
    let bless = std::env::var_os("KAVRO_BLESS").is_some();
    let mut report = String::new();
    for name in &names {
        let actual = build.rendered.get(name).map(String::as_str).unwrap_or("");
        let expected_path = fixtures.join(name).join(EXPECTED_FILE);
        if bless {
            fs::write(&expected_path, actual)
                .unwrap_or_else(|e| panic!("cannot write {}: {e}", expected_path.display()));
            continue;
        }
        let expected = fs::read_to_string(&expected_path).unwrap_or_default();
        if actual.is_empty() && !build.built.contains(name) {
            report.push_str(&format!(
                "fixture `{name}` neither built nor reported an error\n"
            ));
        } else if expected.trim_end() != actual.trim_end() {
            report.push_str(&format!(
                "fixture `{name}` differs from {}\n--- expected\n{}\n--- actual\n{}\n",
                expected_path.display(),
                expected.trim_end(),
                actual.trim_end()
            ));
        }
    }
    if report.is_empty() {
        Ok(())
    } else {
        Err(format!("{report}--- cargo's error output\n{}\n(rerun with KAVRO_BLESS=1 to accept the actual output)", build.stderr))
    }
}

struct Build {
    /// The rendered errors of each fixture, by fixture name.
    rendered: BTreeMap<String, String>,
    /// The fixtures that compiled.
    built: BTreeSet<String>,
    stderr: String,
}

fn build_fixtures(fixtures: &Path, target_dir: &Path) -> Result<Build, String> {
    let cargo = std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    let output = Command::new(cargo)
        .args([
            "build",
            "--offline",
            "--workspace",
            "--keep-going",
            "--message-format=json",
        ])
        .arg("--manifest-path")
        .arg(fixtures.join("Cargo.toml"))
        .arg("--target-dir")
        .arg(target_dir)
        .env("CARGO_TERM_COLOR", "never")
        .env("KAVRO_ENGINE_PREBUILT_ARCHIVE", env!("KAVRO_ENGINE_ARCHIVE"))
        .output()
        .map_err(|e| format!("cannot run cargo: {e}"))?;
    let stdout = String::from_utf8_lossy(&output.stdout);
    let mut rendered = BTreeMap::new();
    let mut built = BTreeSet::new();
    for line in stdout.lines().filter(|line| line.starts_with('{')) {
        let message =
            json::parse(line).map_err(|e| format!("cargo wrote bad JSON ({e}): {line}"))?;
        let Some(fixture) = fixture_of(&message, fixtures) else {
            continue;
        };
        match message.get("reason").as_str() {
            Some("compiler-artifact") => {
                built.insert(fixture);
                continue;
            }
            Some("compiler-message") => {}
            _ => continue,
        }
        if let Some(text) = render(message.get("message"), &fixture) {
            let all = rendered.entry(fixture).or_insert_with(String::new);
            if !all.is_empty() {
                all.push('\n');
            }
            all.push_str(&text);
        }
    }
    Ok(Build {
        rendered,
        built,
        stderr: String::from_utf8_lossy(&output.stderr).into_owned(),
    })
}

/// The fixture a message belongs to, from the manifest of the crate that
/// was compiled; messages about other crates are not ours to compare.
fn fixture_of(message: &Json, fixtures: &Path) -> Option<String> {
    let manifest = PathBuf::from(message.get("manifest_path").as_str()?);
    let dir = manifest.parent()?;
    let fixtures = fs::canonicalize(fixtures).ok()?;
    if fs::canonicalize(dir.parent()?).ok()? != fixtures {
        return None;
    }
    Some(dir.file_name()?.to_string_lossy().into_owned())
}

/// One error as the expected files write it; warnings are left out.
///
/// ```text
/// error: MESSAGE
///   --> src/lib.rs:4:5: 4:17
///   = help: NOTE
/// ```
pub fn render(diagnostic: &Json, fixture: &str) -> Option<String> {
    let level = diagnostic.get("level").as_str()?;
    if !level.starts_with("error") {
        return None;
    }
    let mut out = format!(
        "{level}: {}\n",
        diagnostic.get("message").as_str().unwrap_or("")
    );
    let spans = diagnostic.get("spans").items();
    if let Some(span) = spans
        .iter()
        .find(|s| s.get("is_primary").as_bool() == Some(true))
        .or(spans.first())
    {
        let file = span.get("file_name").as_str().unwrap_or("?");
        let file = file.strip_prefix(&format!("{fixture}/")).unwrap_or(file);
        let at = |key: &str| span.get(key).as_u64().unwrap_or(0);
        out.push_str(&format!(
            "  --> {file}:{}:{}: {}:{}\n",
            at("line_start"),
            at("column_start"),
            at("line_end"),
            at("column_end")
        ));
    }
    for child in diagnostic.get("children").items() {
        let level = child.get("level").as_str().unwrap_or("note");
        out.push_str(&format!(
            "  = {level}: {}\n",
            without_links(child.get("message").as_str().unwrap_or(""))
        ));
    }
    Some(out)
}

/// Notes may point at web pages (a feature's tracking issue, say); the
/// address is the toolchain's business, not the fixture's, so `<...://...>`
/// is written as `<link>`.
fn without_links(text: &str) -> String {
    let mut out = String::with_capacity(text.len());
    let mut rest = text;
    while let Some(open) = rest.find('<') {
        let Some(close) = rest[open..].find('>').map(|c| open + c) else {
            break;
        };
        out.push_str(&rest[..open]);
        if rest[open..close].contains("://") {
            out.push_str("<link>");
        } else {
            out.push_str(&rest[open..=close]);
        }
        rest = &rest[close + 1..];
    }
    out.push_str(rest);
    out
}
