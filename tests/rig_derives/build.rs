//! Compiles the rigs' derives (src/testing/) against the engine's headers,
//! with the engine's own toolchain code; the engine archive itself comes
//! with the kavro_derive_engine dependency.

#[path = "../../engine/build/compile.rs"]
mod compile;
#[path = "../../engine/build/depfile.rs"]
mod depfile;
#[path = "../../engine/build/jobserver.rs"]
mod jobserver;
// compile.rs orders its jobs with it; the rest serves the engine's script.
#[allow(dead_code)]
#[path = "../../engine/build/sort.rs"]
mod sort;
#[path = "../../engine/build/text.rs"]
mod text;
#[path = "../../engine/build/toolchain.rs"]
mod toolchain;

use std::env;
use std::fs;
use std::path::PathBuf;

use compile::Job;
use toolchain::{BuildError, Toolchain, ENV_VARS};

fn main() {
    if let Err(BuildError(message)) = build() {
        eprintln!("{message}");
        std::process::exit(1);
    }
}

fn build() -> Result<(), BuildError> {
    let manifest_dir = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let include = PathBuf::from(env::var_os("DEP_KAVRO_ENGINE_INCLUDE").expect("the engine crate publishes its include path"));
    let testing = fs::canonicalize(manifest_dir.join("../../src/testing"))
        .map_err(|e| BuildError(format!("error: the rigs' sources are missing: {e}")))?;
    let toolchain = Toolchain::detect(&include, &out_dir)?;
    let fingerprint_file = out_dir.join("flags");
    let flags_changed = fs::read_to_string(&fingerprint_file).ok() != Some(toolchain.fingerprint());

    let mut jobs = Vec::new();
    let mut inputs = Vec::new();
    for entry in fs::read_dir(&testing).map_err(|e| BuildError(format!("error: cannot read {}: {e}", testing.display())))? {
        let source = entry.map_err(|e| BuildError(e.to_string()))?.path();
        if source.extension().is_some_and(|e| e == "cpp") {
            let object = compile::object_in(&out_dir, &source);
            let job = Job { source: source.clone(), object: object.clone(), depfile: object.with_extension("d"), weight: 0 };
            if job.is_stale(flags_changed) {
                jobs.push(job);
            }
            inputs.push((source, object));
        }
    }
    compile::compile_all(&toolchain, jobs)?;
    let _ = fs::write(&fingerprint_file, toolchain.fingerprint());
    let objects: Vec<PathBuf> = inputs.iter().map(|(_, object)| object.clone()).collect();
    toolchain.archive(&out_dir.join("libkavro_rig_derives.a"), &objects)?;

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=kavro_rig_derives");
    for var in ENV_VARS {
        println!("cargo:rerun-if-env-changed={var}");
    }
    println!("cargo:rerun-if-changed={}", testing.display());
    for (_, object) in &inputs {
        for dep in depfile::read(&object.with_extension("d")).unwrap_or_default() {
            println!("cargo:rerun-if-changed={}", dep.display());
        }
    }
    Ok(())
}
