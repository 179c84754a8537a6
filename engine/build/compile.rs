//! Runs the compiles of one build in parallel, largest first, each holding
//! a jobserver token while it runs, and collects what the compiler said.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

use crate::depfile;
use crate::jobserver::Jobserver;
use crate::sort;
use crate::text;
use crate::toolchain::{BuildError, Toolchain};

pub struct Job {
    pub source: PathBuf,
    pub object: PathBuf,
    pub depfile: PathBuf,
    /// What the compile is expected to cost, for the order.
    pub weight: u64,
}

impl Job {
    /// Whether the object must be compiled: built with other flags, never
    /// built, or older than a file it was built from.
    pub fn is_stale(&self, flags_changed: bool) -> bool {
        flags_changed || depfile::read(&self.depfile).map_or(true, |inputs| depfile::is_stale(&self.object, &inputs))
    }
}

/// How many compiles could ever run at once: cargo's job count, at most the
/// machine's cores.
pub fn parallel_limit() -> usize {
    let cores = thread::available_parallelism().map_or(1, |n| n.get());
    let allowed = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| text::parse_decimal(&n))
        .map_or(cores, |n| usize::try_from(n).unwrap_or(usize::MAX));
    allowed.min(cores)
}

/// Compiles every job; prints the compiler's warnings through cargo, and
/// turns failures into one error that shows what the compiler said.
pub fn compile_all(toolchain: &Toolchain, mut jobs: Vec<Job>) -> Result<(), BuildError> {
    if jobs.is_empty() {
        return Ok(());
    }
    sort::sort_by(&mut jobs, &|a, b| b.weight.cmp(&a.weight));
    let jobserver = Jobserver::from_env();
    // With a jobserver, cargo's tokens bound the compiles; the workers only
    // need to be as many as could ever run at once.
    let workers = parallel_limit().clamp(1, jobs.len());
    let next = AtomicUsize::new(0);
    let outcomes = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for worker in 0..workers {
            let (jobs, next, outcomes, jobserver) = (&jobs, &next, &outcomes, &jobserver);
            scope.spawn(move || {
                while let Some(job) = jobs.get(next.fetch_add(1, Ordering::Relaxed)) {
                    // The first worker runs on the script's own token; a
                    // jobserver that fails to answer lets the others run on.
                    let _token = if worker > 0 { jobserver.acquire() } else { None };
                    let outcome = compile(toolchain, job);
                    outcomes.lock().unwrap().push(outcome);
                }
            });
        }
    });
    let mut failures = String::new();
    for (source, ok, said) in outcomes.into_inner().unwrap() {
        if !ok {
            if !failures.is_empty() {
                failures.push('\n');
            }
            failures.push_str(&format!("error: failed to compile {}\n{said}", source.display()));
        } else if !said.trim().is_empty() {
            eprintln!("{said}");
            println!(
                "cargo:warning=compiler warnings in {} (run cargo with -vv to see them)",
                source.display()
            );
        }
    }
    if failures.is_empty() {
        Ok(())
    } else {
        Err(BuildError(failures))
    }
}

fn compile(toolchain: &Toolchain, job: &Job) -> (PathBuf, bool, String) {
    if let Some(parent) = job.object.parent() {
        let _ = fs::create_dir_all(parent);
    }
    // A failed compile must not leave an older object looking fresh.
    let _ = fs::remove_file(&job.object);
    let result = toolchain.compile_command(&job.source, &job.object, &job.depfile).output();
    match result {
        Ok(out) => (
            job.source.clone(),
            out.status.success(),
            format!("{}{}", String::from_utf8_lossy(&out.stdout), String::from_utf8_lossy(&out.stderr)),
        ),
        Err(e) => (
            job.source.clone(),
            false,
            format!("cannot run `{}`: {e}", toolchain.shown_compiler()),
        ),
    }
}

/// The object of `source` in `dir`, named after the source's file name.
pub fn object_in(dir: &Path, source: &Path) -> PathBuf {
    let name = source.file_name().expect("a source file has a name").to_string_lossy();
    dir.join(format!("{name}.o"))
}
