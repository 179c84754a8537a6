//! A client of the jobserver cargo hands its build scripts, so that the
//! engine's compiles share cargo's job count with the crates building next
//! to it instead of adding a compiler per core on top of them.
//!
//! The script runs on one implicit token of its own; every further compile
//! running at the same time holds a token read from the jobserver's pipe,
//! and writes it back when done. Without a usable jobserver (no
//! `CARGO_MAKEFLAGS`, another platform) only the implicit token exists
//! beyond `NUM_JOBS`' bound on the workers.

use std::env;
use std::fs::File;
use std::io::{Read, Write};

use crate::text;

pub struct Jobserver {
    pipe: Option<(File, File)>,
}

/// A token taken from the jobserver; given back when dropped, on every path.
pub struct Token<'a> {
    owner: &'a Jobserver,
    byte: u8,
}

impl Jobserver {
    pub fn from_env() -> Jobserver {
        let pipe = env::var("CARGO_MAKEFLAGS")
            .ok()
            .and_then(|flags| open(&flags));
        Jobserver { pipe }
    }

    /// Blocks until a token is free. `None` when there is no jobserver,
    /// which leaves the caller on its implicit token alone.
    pub fn acquire(&self) -> Option<Token<'_>> {
        let mut read: &File = &self.pipe.as_ref()?.0;
        let mut byte = [0u8];
        loop {
            match read.read(&mut byte) {
                Ok(1) => return Some(Token { owner: self, byte: byte[0] }),
                Err(e) if e.kind() == std::io::ErrorKind::Interrupted => continue,
                _ => return None,
            }
        }
    }
}

impl Drop for Token<'_> {
    fn drop(&mut self) {
        if let Some((_, write)) = self.owner.pipe.as_ref() {
            let mut write: &File = write;
            let _ = write.write_all(&[self.byte]);
        }
    }
}

/// The pipe that `--jobserver-auth=R,W` (or the older `--jobserver-fds`)
/// or `--jobserver-auth=fifo:PATH` names.
#[cfg(unix)]
fn open(flags: &str) -> Option<(File, File)> {
    use std::os::unix::io::FromRawFd;
    // The last one given counts.
    let mut auth = None;
    for word in flags.split_whitespace() {
        if let Some(value) = word.strip_prefix("--jobserver-auth=") {
            auth = Some(value);
        } else if let Some(value) = word.strip_prefix("--jobserver-fds=") {
            auth = Some(value);
        }
    }
    let auth = auth?;
    if let Some(path) = auth.strip_prefix("fifo:") {
        let read = File::options().read(true).open(path).ok()?;
        let write = File::options().write(true).open(path).ok()?;
        return Some((read, write));
    }
    let comma = text::find(auth, ",")?;
    let r = i32::try_from(text::parse_decimal(&auth[..comma])?).ok()?;
    let w = i32::try_from(text::parse_decimal(&auth[comma + 1..])?).ok()?;
    if !fd_is_open(r) || !fd_is_open(w) {
        return None;
    }
    // SAFETY: the descriptors were inherited from cargo for this purpose and
    // are open (checked above); duplicates are taken so that dropping the
    // files closes only the duplicates, never cargo's descriptors.
    unsafe {
        let read = std::mem::ManuallyDrop::new(File::from_raw_fd(r));
        let write = std::mem::ManuallyDrop::new(File::from_raw_fd(w));
        Some((read.try_clone().ok()?, write.try_clone().ok()?))
    }
}

#[cfg(unix)]
fn fd_is_open(fd: i32) -> bool {
    std::path::Path::new(&format!("/proc/self/fd/{fd}")).exists()
        || std::path::Path::new(&format!("/dev/fd/{fd}")).exists()
}

#[cfg(not(unix))]
fn open(_flags: &str) -> Option<(File, File)> {
    None
}
