//! The call into the C++ engine, and ownership of what it answers: the
//! engine allocates the result, and `EngineBuffer` frees it through the
//! engine on every path, unwinding included.

/// Which derive the engine runs; the numbers are shared with
/// src/bridge/abi.h.
#[derive(Clone, Copy, Debug)]
#[repr(u32)]
pub enum Derive {
    Serialize = 0,
    Deserialize = 1,
}

/// Where an entry point writes its answer.
#[repr(C)]
pub struct EngineOutput {
    data: *mut u8,
    len: usize,
}

/// An entry point in the engine's shape: a derive id and an encoded item in,
/// a status and an answer out. It never unwinds.
pub type EntryPoint =
    unsafe extern "C" fn(derive_id: u32, input: *const u8, input_len: usize, output: *mut EngineOutput) -> u32;

const OK: u32 = 0;
const PANIC: u32 = 1;
const PANIC_NO_MESSAGE: u32 = 2;

extern "C" {
    // Never unwinds: the engine catches every exception at this boundary.
    pub fn kavro_engine_expand(
        derive_id: u32,
        input: *const u8,
        input_len: usize,
        output: *mut EngineOutput,
    ) -> u32;
    fn kavro_engine_free(data: *mut u8, len: usize);
}

/// Memory the engine allocated; freed by the engine when dropped.
pub struct EngineBuffer {
    data: *mut u8,
    len: usize,
}

impl EngineBuffer {
    pub fn bytes(&self) -> &[u8] {
        if self.data.is_null() {
            return &[];
        }
        // SAFETY: the engine handed over `len` initialised bytes at `data`,
        // which stay alive until `kavro_engine_free` in `drop`.
        unsafe { std::slice::from_raw_parts(self.data, self.len) }
    }
}

impl Drop for EngineBuffer {
    fn drop(&mut self) {
        if !self.data.is_null() {
            // SAFETY: `data` came from the engine and is freed exactly once.
            unsafe { kavro_engine_free(self.data, self.len) }
        }
    }
}

/// Runs a derive on an encoded item through `entry`. `Err` carries the
/// engine's panic message.
pub fn expand(entry: EntryPoint, derive_id: u32, input: &[u8]) -> Result<EngineBuffer, String> {
    let mut output = EngineOutput {
        data: std::ptr::null_mut(),
        len: 0,
    };
    // SAFETY: `input` is valid for its length during the call, and `output`
    // is a valid place for the engine to write its answer into.
    let status = unsafe { entry(derive_id, input.as_ptr(), input.len(), &mut output) };
    // Owned from here on, so it is freed whatever happens next.
    let buffer = EngineBuffer {
        data: output.data,
        len: output.len,
    };
    match status {
        OK => Ok(buffer),
        PANIC => Err(String::from_utf8_lossy(buffer.bytes()).into_owned()),
        PANIC_NO_MESSAGE => {
            Err("the kavro engine failed and had no memory left to say why".to_string())
        }
        other => Err(format!(
            "the kavro engine answered with unknown status {other}"
        )),
    }
}

#[cfg(test)]
mod tests {
    //! Calls the C ABI directly, so that a link or symbol problem, or a
    //! disagreement about the buffer layout, fails here rather than in a
    //! user's build.

    use super::*;
    use crate::wire::{self, Delimiter, Event, Origin, Writer};

    // The engine's archive, for the entry points below.
    extern crate kavro_derive_engine;

    fn serialize(input: &[u8]) -> Result<EngineBuffer, String> {
        expand(kavro_engine_expand, Derive::Serialize as u32, input)
    }

    /// Whether `word` is one of the identifiers sent, alone or within text.
    fn names(events: &[Event], word: &str) -> bool {
        events.iter().any(|e| match e {
            Event::Ident { text, .. } => *text == word,
            Event::Text { text, .. } => text
                .split(|c: char| !(c.is_alphanumeric() || c == '_'))
                .any(|w| w == word),
            _ => false,
        })
    }

    #[test]
    fn serialize_expansion_round_trips() {
        let mut w = Writer::new();
        w.ident("struct", false, 1);
        w.ident("S", false, 2);
        w.punct(';', false, 3);
        let answer = serialize(&w.finish(4)).unwrap();
        let events = wire::read(answer.bytes(), 4).unwrap();
        // The implementation names the item's own identifier with its span,
        // and the unit-struct call carries the name as a string literal.
        assert!(events.iter().any(|e| matches!(e, Event::Ident { text: "S", span: 2, .. })));
        assert!(names(&events, "serialize_unit_struct"));
        assert!(events
            .iter()
            .any(|e| matches!(e, Event::Literal { origin: Origin::String, text: b"S", span: 2, .. })));
    }

    #[test]
    fn deeply_nested_items_do_not_exhaust_the_stack() {
        let mut w = Writer::new();
        for _ in 0..100_000 {
            w.open(Delimiter::Parenthesis, 0, 0, 0);
        }
        for _ in 0..100_000 {
            w.close();
        }
        let answer = serialize(&w.finish(1)).expect("too deep is a compile error, not a panic");
        let events = wire::read(answer.bytes(), 1).unwrap();
        assert!(names(&events, "compile_error"));
    }

    #[test]
    fn failures_come_back_as_panic_messages() {
        let mut w = Writer::new();
        w.ident("struct", false, 1);
        let input = w.finish(2);
        let mut bad_magic = input.clone();
        bad_magic[0] = b'X';
        let cases: Vec<(&str, u32, Vec<u8>, &str)> = vec![
            (
                "malformed",
                Derive::Serialize as u32,
                bad_magic,
                "malformed token buffer: bad magic number",
            ),
            (
                "empty",
                Derive::Deserialize as u32,
                Vec::new(),
                "malformed token buffer: shorter than its header",
            ),
            ("unknown id", 99, input, "internal error: unknown derive id 99"),
        ];
        for (name, id, bytes, message) in cases {
            match expand(kavro_engine_expand, id, &bytes) {
                Ok(_) => panic!("{name}: expected a panic"),
                Err(got) => assert_eq!(got, message, "{name}"),
            }
        }
    }
}
