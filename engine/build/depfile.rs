//! The dependency files the compiler writes (`-MMD`): which sources and
//! project headers an object was built from, so that touching a header
//! rebuilds only the units that include it.

use std::fs;
use std::path::{Path, PathBuf};
use std::time::SystemTime;

use crate::text;

/// The inputs a make-style dependency file lists for its one target, or
/// `None` when the file is missing or unreadable.
pub fn read(depfile: &Path) -> Option<Vec<PathBuf>> {
    let text = fs::read_to_string(depfile).ok()?;
    // `target: input input \<newline> input`, with spaces in names escaped.
    let inputs = &text[text::find(&text, ": ")? + 2..];
    let mut paths = Vec::new();
    let mut current = String::new();
    let mut chars = inputs.chars().peekable();
    while let Some(c) = chars.next() {
        match c {
            '\\' => match chars.peek() {
                Some('\n') => {
                    chars.next();
                }
                Some('\r') => {
                    chars.next();
                    if chars.peek() == Some(&'\n') {
                        chars.next();
                    }
                }
                Some(' ') | Some('#') | Some('\\') => current.push(chars.next().expect("peeked")),
                _ => current.push('\\'),
            },
            ' ' | '\t' | '\n' | '\r' => {
                if !current.is_empty() {
                    paths.push(PathBuf::from(std::mem::take(&mut current)));
                }
            }
            '$' if chars.peek() == Some(&'$') => {
                chars.next();
                current.push('$');
            }
            _ => current.push(c),
        }
    }
    if !current.is_empty() {
        paths.push(PathBuf::from(current));
    }
    Some(paths)
}

/// True when `object` is missing, or any of `inputs` is missing or newer.
pub fn is_stale(object: &Path, inputs: &[PathBuf]) -> bool {
    let Some(built) = modified(object) else {
        return true;
    };
    for input in inputs {
        match modified(input) {
            Some(changed) if changed < built => {}
            _ => return true,
        }
    }
    false
}

pub fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|m| m.modified()).ok()
}
