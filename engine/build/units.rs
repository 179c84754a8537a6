//! The engine's sources, and how they are grouped into the few translation
//! units the build compiles. Every engine file includes much the same
//! headers, so compiling each on its own parses and instantiates that code
//! once per file; a unit that `#include`s several files pays for it once.
//! The units are balanced by size and handed out largest first, so the
//! compiles finish together. Files of the Rust syntax layer share units only
//! with each other: they need none of the model's and generators' headers,
//! which every other unit pays for.
//!
//! A grouping, once made, is kept for as long as the set of files stays the
//! same: editing a file then recompiles only its unit, where a regrouping
//! by the new sizes could move files between units and recompile many.

use std::fs;
use std::path::{Path, PathBuf};

use crate::sort;
use crate::text;

/// How many units the engine is compiled as: one per compile that can run at
/// once, so every core a build has is used, and no more, since each unit
/// parses and instantiates the shared headers again (with 4 jobs, 4 units
/// took a sixth to a third less CPU than 12). Past 12 the headers grow to a
/// large part of the work.
pub fn unit_count(parallel: usize) -> usize {
    parallel.clamp(MIN_UNITS, MAX_UNITS)
}

// The syntax layer and the rest never share a unit.
const MIN_UNITS: usize = 2;
const MAX_UNITS: usize = 12;

pub struct Source {
    pub path: PathBuf,
    pub size: u64,
}

/// Every `.cpp` under `src` that is part of the engine: not the tests, the
/// fuzz targets or the test support under `src/testing/`.
pub fn engine_sources(src: &Path) -> Result<Vec<Source>, String> {
    let mut sources = Vec::new();
    let mut dirs = vec![src.to_path_buf()];
    while let Some(dir) = dirs.pop() {
        let entries = fs::read_dir(&dir).map_err(|e| format!("cannot read {}: {e}", dir.display()))?;
        for entry in entries {
            let entry = entry.map_err(|e| format!("cannot read {}: {e}", dir.display()))?;
            let path = entry.path();
            let name = entry.file_name().to_string_lossy().into_owned();
            if path.is_dir() {
                if path != src.join("testing") {
                    dirs.push(path);
                }
            } else if name.ends_with(".cpp") && !name.ends_with("_test.cpp") && !name.ends_with("_fuzz.cpp") {
                let size = match entry.metadata() {
                    Ok(metadata) => metadata.len(),
                    Err(_) => 0,
                };
                sources.push(Source { path, size });
            }
        }
    }
    sort::sort_by(&mut sources, &|a, b| a.path.cmp(&b.path));
    Ok(sources)
}

/// The grouping recorded in `record` if it covers exactly `sources`, or a
/// new one of `count` units, recorded there. A recorded grouping is kept
/// even when `count` has changed since, so that a build with another job
/// count does not recompile everything. Each unit lists its files in path
/// order.
pub fn group(sources: &[Source], src: &Path, record: &Path, count: usize) -> Vec<Vec<PathBuf>> {
    if let Some(units) = read_record(record) {
        let mut recorded: Vec<&Path> = Vec::new();
        for unit in &units {
            for path in unit {
                recorded.push(path);
            }
        }
        sort::sort_by(&mut recorded, &|a, b| a.cmp(b));
        if same_paths(&recorded, sources) {
            return units;
        }
    }
    let syntax_dir = src.join("syntax");
    let (mut syntax, mut rest): (Vec<&Source>, Vec<&Source>) = (Vec::new(), Vec::new());
    for source in sources {
        if source.path.starts_with(&syntax_dir) {
            syntax.push(source);
        } else {
            rest.push(source);
        }
    }
    let total = (layer_size(&syntax) + layer_size(&rest)).max(1);
    // Units shared out in proportion to each layer's size.
    let count = count.max(MIN_UNITS);
    let syntax_units = ((layer_size(&syntax) * count as u64 + total / 2) / total).clamp(1, count as u64 - 1) as usize;
    let mut units = balance(&syntax, syntax_units);
    units.extend(balance(&rest, count - syntax_units));
    let mut text = String::new();
    for unit in &units {
        for path in unit {
            text.push_str(&format!("{}\n", path.display()));
        }
        text.push('\n');
    }
    let _ = fs::write(record, text);
    units
}

/// Whether the sorted `recorded` are the paths of the sorted `sources`.
fn same_paths(recorded: &[&Path], sources: &[Source]) -> bool {
    if recorded.len() != sources.len() {
        return false;
    }
    for (index, source) in sources.iter().enumerate() {
        if recorded[index] != source.path {
            return false;
        }
    }
    true
}

fn layer_size(layer: &[&Source]) -> u64 {
    let mut size = 0;
    for source in layer {
        size += source.size;
    }
    size
}

/// Largest file first into the unit that holds the least so far.
fn balance(sources: &[&Source], count: usize) -> Vec<Vec<PathBuf>> {
    let mut by_size: Vec<&Source> = sources.to_vec();
    sort::sort_by(&mut by_size, &|a, b| b.size.cmp(&a.size).then(a.path.cmp(&b.path)));
    let mut units: Vec<(u64, Vec<PathBuf>)> = vec![(0, Vec::new()); count.min(sources.len()).max(1)];
    for source in by_size {
        // The first of the lightest.
        let mut lightest = 0;
        for (index, unit) in units.iter().enumerate() {
            if unit.0 < units[lightest].0 {
                lightest = index;
            }
        }
        units[lightest].0 += source.size;
        units[lightest].1.push(source.path.clone());
    }
    let mut grouped = Vec::new();
    for (_, mut files) in units {
        if !files.is_empty() {
            sort::sort_by(&mut files, &|a, b| a.cmp(b));
            grouped.push(files);
        }
    }
    grouped
}

/// Units as blank-line-separated lists of paths.
fn read_record(record: &Path) -> Option<Vec<Vec<PathBuf>>> {
    let text = fs::read_to_string(record).ok()?;
    let mut units = Vec::new();
    let mut rest = text.as_str();
    while !rest.is_empty() {
        let block_end = text::find(rest, "\n\n").unwrap_or(rest.len());
        let block = &rest[..block_end];
        rest = &rest[(block_end + 2).min(rest.len())..];
        let mut unit = Vec::new();
        for line in block.lines() {
            if !line.is_empty() {
                unit.push(PathBuf::from(line));
            }
        }
        if !unit.is_empty() {
            units.push(unit);
        }
    }
    Some(units)
}

/// The text of a unit's source file.
pub fn unit_source(files: &[PathBuf]) -> String {
    let mut text = String::from("// Generated by the engine's build script: one unit of several engine files.\n");
    for file in files {
        text.push_str(&format!("#include \"{}\"\n", file.display()));
    }
    text
}
