//! The split of a derive's cost, for the expansion benchmark: with the
//! environment variable `KAVRO_TIMINGS` naming a file, each derive appends
//! one line `kavro-timing glue_in=.. decode=.. parse=.. generate=..
//! encode=.. glue_out=.. compiler_parse=.. engine_faults=..` to it: times in
//! nanoseconds, where `compiler_parse` is the part of `glue_out` that the
//! compiler's own parser spends reading runs of text, the work it does for
//! source text too; `engine_faults` counts the minor page faults taken
//! inside the engine (0 where the system cannot count a thread's own).
//! Without it, no clock is read.

use std::fs::OpenOptions;
use std::io::Write;
use std::path::PathBuf;
use std::sync::OnceLock;
use std::time::{Duration, Instant};

extern "C" {
    fn kavro_engine_enable_timings(on: u32);
    fn kavro_engine_take_timings(phases: *mut u64);
}

/// The file to append to, read once; the engine is told to time itself the
/// first time it is asked.
fn target() -> Option<&'static PathBuf> {
    static TARGET: OnceLock<Option<PathBuf>> = OnceLock::new();
    TARGET
        .get_or_init(|| {
            let path = std::env::var_os("KAVRO_TIMINGS").filter(|p| !p.is_empty())?;
            // SAFETY: a plain call into the engine, which never unwinds.
            unsafe { kavro_engine_enable_timings(1) };
            Some(PathBuf::from(path))
        })
        .as_ref()
}

/// The moments one derive passes through, when timings are asked for.
pub struct Clock {
    start: Instant,
    engine_start: Instant,
    engine_end: Instant,
    compiler_parse: Duration,
}

impl Clock {
    pub fn start() -> Option<Clock> {
        target()?;
        let now = Instant::now();
        Some(Clock {
            start: now,
            engine_start: now,
            engine_end: now,
            compiler_parse: Duration::ZERO,
        })
    }

    pub fn now() -> Instant {
        Instant::now()
    }

    pub fn compiler_parsed_since(&mut self, started: Instant) {
        self.compiler_parse += started.elapsed();
    }

    pub fn engine_starts(&mut self) {
        self.engine_start = Instant::now();
    }

    pub fn engine_ends(&mut self) {
        self.engine_end = Instant::now();
    }

    /// Appends the derive's line; a file that cannot be written is skipped.
    pub fn finish(self) {
        let glue_out = self.engine_end.elapsed().as_nanos();
        let glue_in = (self.engine_start - self.start).as_nanos();
        let mut counters = [0u64; 5];
        // SAFETY: the engine writes exactly five counters.
        unsafe { kavro_engine_take_timings(counters.as_mut_ptr()) };
        let [decode, parse, generate, encode, engine_faults] = counters;
        let compiler_parse = self.compiler_parse.as_nanos();
        let line = format!(
            "kavro-timing glue_in={glue_in} decode={decode} parse={parse} generate={generate} encode={encode} glue_out={glue_out} compiler_parse={compiler_parse} engine_faults={engine_faults}\n"
        );
        if let Some(path) = target() {
            if let Ok(mut file) = OpenOptions::new().create(true).append(true).open(path) {
                let _ = file.write_all(line.as_bytes());
            }
        }
    }
}
