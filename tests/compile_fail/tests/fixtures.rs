//! Builds the fixture crates and compares their errors with the expected
//! files (see the crate documentation).

use std::path::{Path, PathBuf};

/// A directory of its own inside the workspace's target directory, found
/// from this test's own place in it (`target/debug/deps/`).
fn target_dir() -> PathBuf {
    let exe = std::env::current_exe().expect("the test knows where it is");
    let target = exe
        .ancestors()
        .nth(3)
        .expect("tests run from target/<profile>/deps");
    target.join("compile_fail")
}

#[test]
fn fixtures_report_the_expected_errors() {
    let fixtures = Path::new(env!("CARGO_MANIFEST_DIR")).join("fixtures");
    if let Err(report) = compile_fail_rig::check_fixtures(&fixtures, &target_dir()) {
        panic!("{report}");
    }
}
