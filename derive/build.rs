//! Compiles the C++ engine under `../src` into a static archive that the
//! proc-macro links, so that a user needs nothing but cargo and a C++
//! compiler. Objects are rebuilt only when their source, any engine header or
//! the compiler flags changed; compiler processes run in parallel, bounded by
//! the jobs cargo grants.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;
use std::time::SystemTime;

/// The variables this script reads, besides the ones cargo sets.
const ENV_VARS: &[&str] = &["CXX", "CXXFLAGS", "KAVRO_DERIVE_CXXFLAGS", "AR"];

const HEADER_EXTENSIONS: &[&str] = &["h", "hpp", "inc"];

fn main() {
    let manifest_dir = PathBuf::from(
        env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR is set by cargo"),
    );
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR is set by cargo"));
    let src = manifest_dir.join("..").join("src");
    let src = fs::canonicalize(&src)
        .unwrap_or_else(|e| panic!("engine sources not found at {}: {e}", src.display()));

    for var in ENV_VARS {
        println!("cargo:rerun-if-env-changed={var}");
    }
    println!("cargo:rerun-if-changed=build.rs");
    // A directory is scanned recursively, so added and removed files count too.
    println!("cargo:rerun-if-changed={}", src.display());

    let engine = EngineFiles::find(&src);
    for file in engine.sources.iter().chain(&engine.headers) {
        println!("cargo:rerun-if-changed={}", file.display());
    }

    let toolchain = Toolchain::from_env(&src);
    let obj_dir = out_dir.join("obj");
    let fingerprint_file = obj_dir.join("flags");
    // Objects built with other flags, or against another set of headers (one
    // removed or added), are all stale.
    let fingerprint = format!("{}\n{}", toolchain.fingerprint(), engine.header_list());
    let fingerprint_changed =
        fs::read_to_string(&fingerprint_file).ok().as_deref() != Some(fingerprint.as_str());
    let newest_header = engine.headers.iter().filter_map(|h| modified(h)).max();

    let jobs: Vec<Job> = engine
        .sources
        .iter()
        .map(|source| {
            let relative = source
                .strip_prefix(&src)
                .expect("engine source lies under src/");
            let mut object = obj_dir.join(relative).into_os_string();
            object.push(".o");
            Job {
                source: source.clone(),
                object: PathBuf::from(object),
            }
        })
        .collect();
    let stale: Vec<&Job> = jobs
        .iter()
        .filter(|job| fingerprint_changed || job.is_stale(newest_header))
        .collect();

    compile_all(&toolchain, &stale);
    fs::create_dir_all(&obj_dir).expect("create the object directory");
    fs::write(&fingerprint_file, &fingerprint).expect("record the build fingerprint");

    let archive = out_dir.join("libkavro_engine.a");
    let objects: Vec<&Path> = jobs.iter().map(|job| job.object.as_path()).collect();
    archive_if_needed(&toolchain, &archive, &objects, !stale.is_empty());

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=kavro_engine");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

/// The engine's files: every `.cpp` under src/ but the tests and fuzz
/// targets, and every header.
struct EngineFiles {
    sources: Vec<PathBuf>,
    headers: Vec<PathBuf>,
}

impl EngineFiles {
    fn find(src: &Path) -> EngineFiles {
        let mut files = EngineFiles {
            sources: Vec::new(),
            headers: Vec::new(),
        };
        let mut dirs = vec![src.to_path_buf()];
        while let Some(dir) = dirs.pop() {
            let entries =
                fs::read_dir(&dir).unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()));
            for entry in entries {
                let path = entry
                    .unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()))
                    .path();
                if path.is_dir() {
                    dirs.push(path);
                    continue;
                }
                let name = path.file_name().and_then(|n| n.to_str()).unwrap_or("");
                let extension = path.extension().and_then(|e| e.to_str()).unwrap_or("");
                if extension == "cpp" {
                    if !name.ends_with("_test.cpp") && !name.ends_with("_fuzz.cpp") {
                        files.sources.push(path);
                    }
                } else if HEADER_EXTENSIONS.contains(&extension) {
                    files.headers.push(path);
                }
            }
        }
        files.sources.sort();
        files.headers.sort();
        files
    }

    fn header_list(&self) -> String {
        self.headers
            .iter()
            .map(|h| format!("{}\n", h.display()))
            .collect()
    }
}

/// The compiler, the archiver and the flags, read from the environment.
struct Toolchain {
    compiler: Vec<OsString>,
    flags: Vec<OsString>,
    archiver: OsString,
}

impl Toolchain {
    fn from_env(src: &Path) -> Toolchain {
        // CXX may carry arguments of its own, as in `ccache g++`.
        let compiler = split(&env_string("CXX").unwrap_or_else(|| "c++".to_string()));
        if compiler.is_empty() {
            panic!("CXX is set but empty");
        }
        let mut flags: Vec<OsString> = ["-std=gnu++20", "-O2", "-fPIC", "-Wall", "-Wextra"]
            .iter()
            .map(OsString::from)
            .collect();
        flags.push("-I".into());
        flags.push(src.as_os_str().to_owned());
        flags.extend(split(&env_string("CXXFLAGS").unwrap_or_default()));
        // Slim LTO objects from a distribution's CXXFLAGS do not link into a
        // proc-macro; the project's own override below still has the last word.
        flags.push("-fno-lto".into());
        flags.extend(split(
            &env_string("KAVRO_DERIVE_CXXFLAGS").unwrap_or_default(),
        ));
        let archiver = env::var_os("AR")
            .filter(|ar| !ar.is_empty())
            .unwrap_or_else(|| "ar".into());
        Toolchain {
            compiler,
            flags,
            archiver,
        }
    }

    fn fingerprint(&self) -> String {
        let parts: Vec<String> = self
            .compiler
            .iter()
            .chain(&self.flags)
            .map(|p| p.to_string_lossy().into_owned())
            .collect();
        parts.join("\n")
    }

    fn compile_command(&self, job: &Job) -> Command {
        let mut command = Command::new(&self.compiler[0]);
        command
            .args(&self.compiler[1..])
            .args(&self.flags)
            .arg("-c")
            .arg(&job.source)
            .arg("-o")
            .arg(&job.object);
        command
    }
}

struct Job {
    source: PathBuf,
    object: PathBuf,
}

impl Job {
    fn is_stale(&self, newest_header: Option<SystemTime>) -> bool {
        let Some(built) = modified(&self.object) else {
            return true;
        };
        let inputs = [modified(&self.source), newest_header];
        inputs.iter().flatten().any(|input| *input >= built)
    }
}

struct CompilerOutput {
    source: PathBuf,
    output: String,
}

fn compile_all(toolchain: &Toolchain, jobs: &[&Job]) {
    if jobs.is_empty() {
        return;
    }
    let workers = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .clamp(1, jobs.len());
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    let warnings = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..workers {
            scope.spawn(|| {
                while let Some(job) = jobs.get(next.fetch_add(1, Ordering::Relaxed)) {
                    let parent = job.object.parent().expect("objects live in a directory");
                    fs::create_dir_all(parent)
                        .unwrap_or_else(|e| panic!("cannot create {}: {e}", parent.display()));
                    // A failed compile must not leave an older object looking fresh.
                    let _ = fs::remove_file(&job.object);
                    let mut command = toolchain.compile_command(job);
                    let result = command.output();
                    let (ok, output) = match result {
                        Ok(out) => (
                            out.status.success(),
                            format!(
                                "{}{}",
                                String::from_utf8_lossy(&out.stdout),
                                String::from_utf8_lossy(&out.stderr)
                            ),
                        ),
                        Err(e) => (
                            false,
                            format!("cannot run {:?}: {e}", toolchain.compiler[0]),
                        ),
                    };
                    let record = CompilerOutput {
                        source: job.source.clone(),
                        output,
                    };
                    if !ok {
                        failures.lock().unwrap().push(record);
                    } else if !record.output.trim().is_empty() {
                        warnings.lock().unwrap().push(record);
                    }
                }
            });
        }
    });
    for warning in warnings.into_inner().unwrap() {
        eprintln!("{}", warning.output);
        println!(
            "cargo:warning=compiler warnings in {} (run cargo with -vv to see them)",
            warning.source.display()
        );
    }
    let failures = failures.into_inner().unwrap();
    if !failures.is_empty() {
        for failure in &failures {
            eprintln!(
                "error: failed to compile {}\n{}",
                failure.source.display(),
                failure.output
            );
        }
        let names: Vec<String> = failures
            .iter()
            .map(|f| f.source.display().to_string())
            .collect();
        panic!("the kavro engine failed to compile: {}", names.join(", "));
    }
}

/// Rebuilds the archive when an object was rebuilt, the set of objects
/// changed or the archive is missing; otherwise leaves it alone so that the
/// proc-macro is not relinked for nothing.
fn archive_if_needed(toolchain: &Toolchain, archive: &Path, objects: &[&Path], rebuilt: bool) {
    let list_file = archive.with_extension("list");
    let list: String = objects
        .iter()
        .map(|o| format!("{}\n", o.display()))
        .collect();
    let same_list = fs::read_to_string(&list_file).ok().as_deref() == Some(list.as_str());
    if !rebuilt && same_list && archive.exists() {
        return;
    }
    // `ar r` only adds and replaces: start afresh so removed sources leave.
    let _ = fs::remove_file(archive);
    let _ = fs::remove_file(&list_file);
    let output = Command::new(&toolchain.archiver)
        .arg("crs")
        .arg(archive)
        .args(objects)
        .output()
        .unwrap_or_else(|e| panic!("cannot run the archiver {:?}: {e}", toolchain.archiver));
    if !output.status.success() {
        panic!(
            "archiving the kavro engine failed:\n{}{}",
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        );
    }
    fs::write(&list_file, list).expect("record the archived objects");
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}

fn env_string(name: &str) -> Option<String> {
    env::var_os(name).map(|v| v.to_string_lossy().into_owned())
}

fn split(words: &str) -> Vec<OsString> {
    words.split_whitespace().map(OsString::from).collect()
}
