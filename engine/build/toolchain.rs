//! The C++ compiler, its flags and the archiver, read from the environment,
//! and a quick check that the compiler is there and new enough before any
//! real work: a missing or old compiler must end in a few clear lines, not in
//! one error per engine file.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

use crate::text;

/// The variables the build reads, besides the ones cargo sets.
pub const ENV_VARS: &[&str] = &["CXX", "CXXFLAGS", "KAVRO_DERIVE_CXXFLAGS", "AR", "CXXSTDLIB"];

/// The oldest compilers the engine is written for, as the check says them.
const NEEDED: &str = "a C++20 compiler (g++ 12 or later, or clang++ 14 or later)";

pub struct Toolchain {
    /// The compiler and any arguments CXX carries with it (`ccache g++`).
    pub compiler: Vec<OsString>,
    pub flags: Vec<OsString>,
    pub archiver: OsString,
    /// The C++ runtime library to link, if any.
    pub runtime_library: Option<String>,
}

/// A build that cannot go on: printed as it stands, then the script exits.
pub struct BuildError(pub String);

impl Toolchain {
    /// Reads the environment and asks the compiler, through `scratch`, who it
    /// is. `include` is the engine's source root.
    pub fn detect(include: &Path, scratch: &Path) -> Result<Toolchain, BuildError> {
        let (compiler, chosen_by) = match env_string("CXX").filter(|cxx| !cxx.trim().is_empty()) {
            Some(cxx) => (split(&cxx), "CXX"),
            None => (vec![OsString::from("c++")], "the default"),
        };
        let mut flags: Vec<OsString> = Vec::new();
        for flag in ["-std=gnu++20", "-O1", "-fPIC", "-Wall", "-Wextra", "-I"] {
            flags.push(flag.into());
        }
        flags.push(include.as_os_str().to_owned());
        flags.extend(split(&env_string("CXXFLAGS").unwrap_or_default()));
        // Slim LTO objects from a distribution's CXXFLAGS do not link into a
        // proc-macro; the project's own override below still has the last word.
        flags.push("-fno-lto".into());
        flags.extend(split(&env_string("KAVRO_DERIVE_CXXFLAGS").unwrap_or_default()));
        let archiver = env::var_os("AR")
            .filter(|ar| !ar.is_empty())
            .unwrap_or_else(|| "ar".into());
        let mut toolchain = Toolchain {
            compiler,
            flags,
            archiver,
            runtime_library: None,
        };
        let default_runtime = toolchain.probe(scratch, chosen_by)?;
        toolchain.runtime_library = match env::var("CXXSTDLIB") {
            // Set but empty: link none (the compiler's flags take care of it).
            Ok(name) => Some(name).filter(|n| !n.is_empty()),
            Err(_) => Some(default_runtime),
        };
        Ok(toolchain)
    }

    /// Preprocesses a few lines that stop on a compiler older than the
    /// engine needs and name the C++ runtime library the compiler uses by
    /// default (libc++ or libstdc++).
    fn probe(&self, scratch: &Path, chosen_by: &str) -> Result<String, BuildError> {
        const PROBE: &str = r#"#include <version>
#if __cplusplus < 202002L
#error "no C++20"
#elif defined(__clang__) && __clang_major__ < 14
#error "clang older than 14"
#elif !defined(__clang__) && defined(__GNUC__) && __GNUC__ < 12
#error "g++ older than 12"
#endif
#if defined(_LIBCPP_VERSION)
kavro_runtime_library=c++
#else
kavro_runtime_library=stdc++
#endif
"#;
        let probe = scratch.join("probe.cpp");
        fs::write(&probe, PROBE).map_err(|e| BuildError(format!("cannot write {}: {e}", probe.display())))?;
        let shown = self.shown_compiler();
        let failed = |said: String| {
            BuildError(format!(
                "error: kavro_derive needs {NEEDED} to build its engine.\n\
                 tried `{shown}` (chosen by {chosen_by}): {said}\n\
                 point the build at a C++20 compiler with CXX, for example `CXX=clang++ cargo build`"
            ))
        };
        let output = Command::new(&self.compiler[0])
            .args(&self.compiler[1..])
            .args(&self.flags)
            .arg("-E")
            .arg(&probe)
            .output()
            .map_err(|e| failed(format!("it cannot be run ({e})")))?;
        let text = String::from_utf8_lossy(&output.stdout);
        if !output.status.success() {
            let stderr = String::from_utf8_lossy(&output.stderr);
            return Err(failed(format!("it is too old or not a C++ compiler:{}", first_errors(&stderr))));
        }
        for line in text.lines() {
            if let Some(library) = line.trim().strip_prefix("kavro_runtime_library=") {
                return Ok(library.to_string());
            }
        }
        Err(failed("it did not preprocess a C++ file".to_string()))
    }

    /// What changes every object when it changes.
    pub fn fingerprint(&self) -> String {
        let mut text = String::new();
        for list in [&self.compiler, &self.flags] {
            for part in list {
                text.push_str(&part.to_string_lossy());
                text.push('\n');
            }
        }
        text.pop();
        text
    }

    /// Compiles `source` into `object`, writing the headers it read into
    /// `depfile` (project headers only, not the system's).
    pub fn compile_command(&self, source: &Path, object: &Path, depfile: &Path) -> Command {
        let mut command = Command::new(&self.compiler[0]);
        command
            .args(&self.compiler[1..])
            .args(&self.flags)
            .arg("-MMD")
            .arg("-MF")
            .arg(depfile)
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object);
        command
    }

    /// Builds `archive` from `objects`, afresh so that removed objects leave.
    pub fn archive(&self, archive: &Path, objects: &[PathBuf]) -> Result<(), BuildError> {
        let _ = fs::remove_file(archive);
        let output = Command::new(&self.archiver)
            .arg("crs")
            .arg(archive)
            .args(objects)
            .output()
            .map_err(|e| BuildError(format!("error: cannot run the archiver {:?} (set AR to choose one): {e}", self.archiver)))?;
        if !output.status.success() {
            return Err(BuildError(format!(
                "error: archiving the kavro engine failed:\n{}{}",
                String::from_utf8_lossy(&output.stdout),
                String::from_utf8_lossy(&output.stderr)
            )));
        }
        Ok(())
    }

    pub fn shown_compiler(&self) -> String {
        let mut text = String::new();
        for word in &self.compiler {
            if !text.is_empty() {
                text.push(' ');
            }
            text.push_str(&word.to_string_lossy());
        }
        text
    }
}

fn env_string(name: &str) -> Option<String> {
    env::var_os(name).map(|v| v.to_string_lossy().into_owned())
}

fn split(words: &str) -> Vec<OsString> {
    let mut list = Vec::new();
    for word in words.split_whitespace() {
        list.push(OsString::from(word));
    }
    list
}

/// The first three lines of what the compiler said that name an error (the
/// errors say why; warnings and notes around them do not), or of all it said
/// when none does; each on a line of its own, indented.
fn first_errors(said: &str) -> String {
    let mut shown = String::new();
    for errors_only in [true, false] {
        let mut count = 0;
        for line in said.lines() {
            if count < 3 && !line.trim().is_empty() && (!errors_only || text::find(line, "error").is_some()) {
                shown.push_str("\n  ");
                shown.push_str(line);
                count += 1;
            }
        }
        if count > 0 {
            break;
        }
    }
    shown
}
