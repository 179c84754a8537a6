//! Compiles the C++ engine under the repository's `src/` into a static
//! archive that this crate links, so that a user needs nothing but cargo and
//! a C++ compiler. The engine is compiled as a few large units (units.rs),
//! in parallel within cargo's job count (jobserver.rs); a unit is rebuilt
//! only when a file it was built from changed (depfile.rs) or the flags did.
//!
//! Every C++ compile waits for this script to compile, so it is written to
//! compile quickly: plain loops rather than chains of iterator adaptors and
//! `join`, each of which is generic code of its own (they were a third of
//! the code the script compiled to), and no standard sorts (sort.rs).

mod compile;
mod depfile;
mod jobserver;
mod sort;
mod text;
mod toolchain;
mod units;

use std::env;
use std::fs;
use std::path::{Path, PathBuf};

use compile::Job;
use toolchain::{BuildError, Toolchain, ENV_VARS};

fn main() {
    if let Err(BuildError(message)) = build() {
        // The message says it all: no panic, no backtrace.
        eprintln!("{message}");
        std::process::exit(1);
    }
}

fn build() -> Result<(), BuildError> {
    let manifest_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let src = manifest_dir.join("..").join("src");
    let src = fs::canonicalize(&src)
        .map_err(|e| BuildError(format!("error: the engine's sources are not at {}: {e}", src.display())))?;
    let obj_dir = out_dir.join("obj");
    fs::create_dir_all(&obj_dir).map_err(|e| BuildError(format!("error: cannot create {}: {e}", obj_dir.display())))?;

    let toolchain = Toolchain::detect(&src, &obj_dir)?;
    if let Some(archive) = env::var_os(PREBUILT_ARCHIVE) {
        return link_prebuilt(Path::new(&archive), &toolchain, &src);
    }
    let sources = units::engine_sources(&src).map_err(BuildError)?;
    let unit_count = units::unit_count(compile::parallel_limit());
    let grouping = units::group(&sources, &src, &obj_dir.join("units"), unit_count);

    // Objects built with other flags are all stale.
    let fingerprint_file = obj_dir.join("flags");
    let fingerprint = toolchain.fingerprint();
    let flags_changed = fs::read_to_string(&fingerprint_file).ok().as_deref() != Some(fingerprint.as_str());

    let mut stale = Vec::new();
    let mut objects = Vec::new();
    for (index, files) in grouping.iter().enumerate() {
        let unit = obj_dir.join(format!("unit{index}.cpp"));
        let text = units::unit_source(files);
        // Rewritten only when it changed, so that its time stays a fair input.
        if fs::read_to_string(&unit).ok().as_deref() != Some(text.as_str()) {
            fs::write(&unit, &text).map_err(|e| BuildError(format!("error: cannot write {}: {e}", unit.display())))?;
        }
        let job = Job {
            object: compile::object_in(&obj_dir, &unit),
            depfile: unit.with_extension("d"),
            weight: total_size(files),
            source: unit,
        };
        objects.push(job.object.clone());
        if job.is_stale(flags_changed) {
            stale.push(job);
        }
    }
    let rebuilt = !stale.is_empty();
    compile::compile_all(&toolchain, stale)?;
    fs::write(&fingerprint_file, &fingerprint)
        .map_err(|e| BuildError(format!("error: cannot write {}: {e}", fingerprint_file.display())))?;

    let archive = out_dir.join("libkavro_engine.a");
    let list_file = obj_dir.join("archived");
    let mut list = String::new();
    for object in &objects {
        list.push_str(&format!("{}\n", object.display()));
    }
    let same_list = fs::read_to_string(&list_file).ok().as_deref() == Some(list.as_str());
    // Left alone when nothing changed, so the crates above are not relinked.
    if rebuilt || !same_list || !archive.exists() {
        let _ = fs::remove_file(&list_file);
        toolchain.archive(&archive, &objects)?;
        let _ = fs::write(&list_file, list);
    }

    print_link(&archive, &toolchain, &src);
    print_inputs(&src, &sources, &grouping, &obj_dir);
    Ok(())
}

/// The bytes of `files`, as far as they can be read: what compiling them is
/// expected to cost.
fn total_size(files: &[PathBuf]) -> u64 {
    let mut size = 0;
    for file in files {
        if let Ok(metadata) = fs::metadata(file) {
            size += metadata.len();
        }
    }
    size
}

/// Names an engine archive already built from these sources, which is then
/// linked instead of compiling the engine again: the compile-fail rig sets
/// it for the fixtures it builds in a workspace of their own.
const PREBUILT_ARCHIVE: &str = "KAVRO_ENGINE_PREBUILT_ARCHIVE";

fn link_prebuilt(archive: &Path, toolchain: &Toolchain, src: &Path) -> Result<(), BuildError> {
    if !archive.is_file() || !archive.file_name().is_some_and(|n| n == "libkavro_engine.a") {
        return Err(BuildError(format!("error: {PREBUILT_ARCHIVE} names no libkavro_engine.a: {}", archive.display())));
    }
    print_link(archive, toolchain, src);
    println!("cargo:rerun-if-env-changed={PREBUILT_ARCHIVE}");
    println!("cargo:rerun-if-changed={}", archive.display());
    Ok(())
}

fn print_link(archive: &Path, toolchain: &Toolchain, src: &Path) {
    let dir = archive.parent().expect("the archive lies in a directory");
    println!("cargo:rustc-link-search=native={}", dir.display());
    println!("cargo:rustc-link-lib=static=kavro_engine");
    if let Some(library) = &toolchain.runtime_library {
        println!("cargo:rustc-link-lib=dylib={library}");
    }
    // For crates that compile C++ against the engine (the test rigs), and
    // for builds elsewhere that link this very archive.
    println!("cargo:include={}", src.display());
    println!("cargo:archive={}", archive.display());
}

/// What cargo watches to run this script again: every engine source and
/// every project header a unit was built from (test files and test support
/// are not among them), and the variables the toolchain reads.
fn print_inputs(src: &Path, sources: &[units::Source], grouping: &[Vec<PathBuf>], obj_dir: &Path) {
    // Sorted, each once: the units' dependency files name the shared headers
    // many times over.
    let mut inputs: Vec<PathBuf> = Vec::new();
    for source in sources {
        sort::insert_unique(&mut inputs, source.path.clone());
    }
    for index in 0..grouping.len() {
        let depfile = obj_dir.join(format!("unit{index}.d"));
        for input in depfile::read(&depfile).unwrap_or_default() {
            if input.starts_with(src) {
                sort::insert_unique(&mut inputs, input);
            }
        }
    }
    for var in ENV_VARS {
        println!("cargo:rerun-if-env-changed={var}");
    }
    println!("cargo:rerun-if-env-changed={PREBUILT_ARCHIVE}");
    println!("cargo:rerun-if-changed=build");
    for input in inputs {
        println!("cargo:rerun-if-changed={}", input.display());
    }
}
