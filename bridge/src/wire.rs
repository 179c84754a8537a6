//! The token buffer that crosses the C ABI, at the level of bytes: a writer
//! and a validating reader, free of `proc_macro` so that tests can use them.
//! The layout is described in src/bridge/wire_format.h; the constants here
//! must change together with the ones there.

pub const MAGIC: [u8; 4] = *b"KVTB";
pub const VERSION: u32 = 3;
pub const HEADER_SIZE: usize = 20;
pub const RECORD_SIZE: usize = 16;

const GROUP_OPEN: u8 = 1;
const GROUP_CLOSE: u8 = 2;
const IDENT: u8 = 3;
const PUNCT: u8 = 4;
const LITERAL: u8 = 5;
const TEXT: u8 = 6;
const TEXT_AGAIN: u8 = 7;

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Delimiter {
    Parenthesis = 0,
    Brace = 1,
    Bracket = 2,
    None = 3,
}

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Origin {
    /// The literal's source text, to be parsed by the compiler.
    Source = 0,
    /// A string value, escaped by the compiler.
    String = 1,
    /// Arbitrary bytes, escaped by the compiler.
    ByteString = 2,
    /// Decimal digits, with the suffix beside them.
    Integer = 3,
}

#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum IntegerSuffix {
    None = 0,
    U32 = 1,
    U64 = 2,
    Usize = 3,
}

/// One record of a buffer, borrowing its texts from the buffer.
#[derive(Clone, Debug, PartialEq, Eq)]
pub enum Event<'a> {
    Open {
        delimiter: Delimiter,
        span: u32,
        open: u32,
        close: u32,
    },
    Close,
    Ident {
        text: &'a str,
        raw: bool,
        span: u32,
    },
    Punct {
        ch: char,
        joint: bool,
        span: u32,
    },
    Literal {
        origin: Origin,
        suffix: IntegerSuffix,
        text: &'a [u8],
        span: u32,
    },
    /// Tokens written as source text, every one at the call site: the
    /// engine sends runs of them so, where parsing gives back exactly the
    /// tokens it made. A kept text is repeated later.
    Text { text: &'a str, kept: bool },
    /// The tokens of the Text record `number` (counting Text records from
    /// 0) again; after the last repeat, none follows.
    TextAgain { number: u32, last: bool },
}

/// Builds a buffer record by record. Groups are written as their open
/// record, their contents and their close record.
#[derive(Default)]
pub struct Writer {
    records: Vec<[u8; RECORD_SIZE]>,
    pool: Vec<u8>,
}

impl Writer {
    pub fn new() -> Writer {
        Writer::default()
    }

    pub fn open(&mut self, delimiter: Delimiter, span: u32, open: u32, close: u32) {
        self.record(GROUP_OPEN, delimiter as u8, 0, open, close, span);
    }

    pub fn close(&mut self) {
        self.record(GROUP_CLOSE, 0, 0, 0, 0, 0);
    }

    /// `text` is the identifier without any `r#`.
    pub fn ident(&mut self, text: &str, raw: bool, span: u32) {
        let (offset, len) = self.intern(text.as_bytes());
        self.record(IDENT, raw as u8, 0, offset, len, span);
    }

    pub fn punct(&mut self, ch: char, joint: bool, span: u32) {
        assert!(ch.is_ascii(), "punctuation {ch:?} is not ASCII");
        self.record(PUNCT, ch as u8, joint as u8, 0, 0, span);
    }

    pub fn literal(&mut self, origin: Origin, suffix: IntegerSuffix, text: &[u8], span: u32) {
        let (offset, len) = self.intern(text);
        self.record(LITERAL, origin as u8, suffix as u8, offset, len, span);
    }

    pub fn finish(self, span_count: u32) -> Vec<u8> {
        let records = self.records.as_flattened();
        let mut out = Vec::with_capacity(HEADER_SIZE + records.len() + self.pool.len());
        out.extend_from_slice(&MAGIC);
        out.extend_from_slice(&VERSION.to_le_bytes());
        out.extend_from_slice(&span_count.to_le_bytes());
        out.extend_from_slice(&(self.records.len() as u32).to_le_bytes());
        out.extend_from_slice(&(self.pool.len() as u32).to_le_bytes());
        out.extend_from_slice(records);
        out.extend_from_slice(&self.pool);
        out
    }

    fn intern(&mut self, text: &[u8]) -> (u32, u32) {
        let offset = self.pool.len();
        if text.len() > u32::MAX as usize - offset {
            panic!("the string pool exceeds 4 GiB");
        }
        self.pool.extend_from_slice(text);
        (offset as u32, text.len() as u32)
    }

    // One push of the whole record and plain comparisons: this runs
    // unoptimized in a user's debug build, where every call counts.
    fn record(&mut self, kind: u8, a: u8, b: u8, x: u32, y: u32, span: u32) {
        if self.records.len() == u32::MAX as usize {
            panic!("more than 2^32 tokens in one item");
        }
        self.records.push([
            kind,
            a,
            b,
            0,
            x as u8,
            (x >> 8) as u8,
            (x >> 16) as u8,
            (x >> 24) as u8,
            y as u8,
            (y >> 8) as u8,
            (y >> 16) as u8,
            (y >> 24) as u8,
            span as u8,
            (span >> 8) as u8,
            (span >> 16) as u8,
            (span >> 24) as u8,
        ]);
    }
}

/// Reads and validates a whole buffer: header, lengths, nesting, span
/// handles below `span_count`, texts. Any fault is reported, none trusted.
pub fn read(bytes: &[u8], span_count: u32) -> Result<Vec<Event<'_>>, String> {
    let mut reader = Reader::new(bytes, span_count)?;
    let mut events = Vec::with_capacity(reader.remaining());
    while let Some(event) = reader.next_event()? {
        events.push(event);
    }
    Ok(events)
}

/// Reads a buffer one record at a time, validating each as it goes, so that
/// a caller builds from the buffer in the same single pass.
pub struct Reader<'a> {
    records: &'a [[u8; RECORD_SIZE]],
    pool: &'a [u8],
    span_count: u32,
    next: usize,
    depth: usize,
    texts: u32,
}

impl<'a> Reader<'a> {
    /// Checks the header and the lengths it promises.
    pub fn new(bytes: &'a [u8], span_count: u32) -> Result<Reader<'a>, String> {
        if bytes.len() < HEADER_SIZE {
            return Err("shorter than its header".into());
        }
        if bytes[0..4] != MAGIC {
            return Err("bad magic number".into());
        }
        let version = u32_at(bytes, 4);
        if version != VERSION {
            return Err(format!("version {version}, expected {VERSION}"));
        }
        let header_spans = u32_at(bytes, 8);
        if header_spans != span_count {
            return Err(format!(
                "made for {header_spans} spans, but {span_count} were handed out"
            ));
        }
        let count = u32_at(bytes, 12) as usize;
        let pool_len = u32_at(bytes, 16) as usize;
        let expected = count
            .checked_mul(RECORD_SIZE)
            .and_then(|r| r.checked_add(HEADER_SIZE + pool_len));
        if expected != Some(bytes.len()) {
            return Err(format!("length {} does not match its header", bytes.len()));
        }
        let pool_start = bytes.len() - pool_len;
        let (records, rest) = bytes[HEADER_SIZE..pool_start].as_chunks::<RECORD_SIZE>();
        debug_assert!(rest.is_empty(), "the header check leaves whole records");
        Ok(Reader {
            records,
            pool: &bytes[pool_start..],
            span_count,
            next: 0,
            depth: 0,
            texts: 0,
        })
    }

    pub fn remaining(&self) -> usize {
        self.records.len() - self.next
    }

    /// The next record, or `None` after the last (when every group closed).
    ///
    /// Written for builds without optimization, which is how a user's
    /// debug build compiles this crate: every check is a comparison in
    /// line, the fields are read by plain indexing into the record, and the
    /// message of a fault is built only on the way out.
    pub fn next_event(&mut self) -> Result<Option<Event<'a>>, String> {
        let i = self.next;
        if i == self.records.len() {
            if self.depth != 0 {
                return Err(format!("{} group(s) never closed", self.depth));
            }
            return Ok(None);
        }
        self.next = i + 1;
        let r = &self.records[i];
        let (kind, a, b) = (r[0], r[1], r[2]);
        let x = r[4] as u32 | (r[5] as u32) << 8 | (r[6] as u32) << 16 | (r[7] as u32) << 24;
        let y = r[8] as u32 | (r[9] as u32) << 8 | (r[10] as u32) << 16 | (r[11] as u32) << 24;
        let span = r[12] as u32 | (r[13] as u32) << 8 | (r[14] as u32) << 16 | (r[15] as u32) << 24;
        if r[3] != 0 {
            return Err(fault(i, "reserved byte is not zero"));
        }
        if span >= self.span_count {
            return Err(self.bad_handle(i, span));
        }
        match kind {
            PUNCT => {
                if b > 1 || x != 0 || y != 0 || !PUNCT_CHARS[a as usize] {
                    return Err(fault(i, &format!("bad punctuation record (character {a})")));
                }
                Ok(Some(Event::Punct {
                    ch: a as char,
                    joint: b == 1,
                    span,
                }))
            }
            IDENT => {
                if a > 1 || b != 0 {
                    return Err(fault(i, "bad identifier flags"));
                }
                let Some(bytes) = self.text(x, y) else {
                    return Err(fault(i, OUTSIDE_POOL));
                };
                let Ok(text) = std::str::from_utf8(bytes) else {
                    return Err(fault(i, "identifier is not UTF-8"));
                };
                if bytes.is_empty() || (bytes.len() >= 2 && bytes[0] == b'r' && bytes[1] == b'#') {
                    return Err(fault(i, &format!("bad identifier text {text:?}")));
                }
                Ok(Some(Event::Ident {
                    text,
                    raw: a == 1,
                    span,
                }))
            }
            TEXT => {
                if a > 1 || b != 0 || span != 0 {
                    return Err(fault(i, "reserved field is not zero"));
                }
                let Some(bytes) = self.text(x, y) else {
                    return Err(fault(i, OUTSIDE_POOL));
                };
                let Ok(text) = std::str::from_utf8(bytes) else {
                    return Err(fault(i, "text is not UTF-8"));
                };
                self.texts += 1;
                Ok(Some(Event::Text { text, kept: a == 1 }))
            }
            TEXT_AGAIN => {
                if a > 1 || b != 0 || y != 0 || span != 0 {
                    return Err(fault(i, "reserved field is not zero"));
                }
                if x >= self.texts {
                    return Err(fault(i, &format!("repeats text {x}, but {} came before", self.texts)));
                }
                Ok(Some(Event::TextAgain { number: x, last: a == 1 }))
            }
            GROUP_OPEN => {
                let delimiter = match a {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    _ => return Err(fault(i, &format!("unknown delimiter {a}"))),
                };
                if b != 0 {
                    return Err(fault(i, "reserved field is not zero"));
                }
                if x >= self.span_count {
                    return Err(self.bad_handle(i, x));
                }
                if y >= self.span_count {
                    return Err(self.bad_handle(i, y));
                }
                self.depth += 1;
                Ok(Some(Event::Open {
                    delimiter,
                    span,
                    open: x,
                    close: y,
                }))
            }
            GROUP_CLOSE => {
                if a != 0 || b != 0 || x != 0 || y != 0 || span != 0 {
                    return Err(fault(i, "reserved field is not zero"));
                }
                if self.depth == 0 {
                    return Err(fault(i, "group close without an open group"));
                }
                self.depth -= 1;
                Ok(Some(Event::Close))
            }
            LITERAL => self.literal(i, a, b, x, y, span),
            _ => Err(fault(i, &format!("unknown record kind {kind}"))),
        }
    }

    fn literal(&self, i: usize, a: u8, b: u8, x: u32, y: u32, span: u32) -> Result<Option<Event<'a>>, String> {
        let origin = match a {
            0 => Origin::Source,
            1 => Origin::String,
            2 => Origin::ByteString,
            3 => Origin::Integer,
            _ => return Err(fault(i, &format!("unknown literal origin {a}"))),
        };
        let suffix = match (origin, b) {
            (_, 0) => IntegerSuffix::None,
            (Origin::Integer, 1) => IntegerSuffix::U32,
            (Origin::Integer, 2) => IntegerSuffix::U64,
            (Origin::Integer, 3) => IntegerSuffix::Usize,
            _ => return Err(fault(i, &format!("bad literal suffix {b}"))),
        };
        let Some(text) = self.text(x, y) else {
            return Err(fault(i, OUTSIDE_POOL));
        };
        let valid = match origin {
            Origin::Source => !text.is_empty() && std::str::from_utf8(text).is_ok(),
            Origin::String => std::str::from_utf8(text).is_ok(),
            Origin::ByteString => true,
            Origin::Integer => !text.is_empty() && all_digits(text),
        };
        if !valid {
            return Err(fault(i, &format!("bad {origin:?} literal text")));
        }
        Ok(Some(Event::Literal {
            origin,
            suffix,
            text,
            span,
        }))
    }

    #[cold]
    fn bad_handle(&self, i: usize, handle: u32) -> String {
        fault(
            i,
            &format!("span handle {handle} out of range ({} spans)", self.span_count),
        )
    }

    fn text(&self, offset: u32, len: u32) -> Option<&'a [u8]> {
        // Both are below 2^32, so the sum cannot overflow.
        let (start, end) = (offset as usize, offset as usize + len as usize);
        if end > self.pool.len() {
            return None;
        }
        Some(&self.pool[start..end])
    }
}

const OUTSIDE_POOL: &str = "text lies outside the string pool";

#[cold]
fn fault(i: usize, what: &str) -> String {
    format!("record {i}: {what}")
}

fn all_digits(text: &[u8]) -> bool {
    let mut k = 0;
    while k < text.len() {
        if text[k] < b'0' || text[k] > b'9' {
            return false;
        }
        k += 1;
    }
    true
}

/// The punctuation characters the compiler accepts in a `Punct`, by byte.
static PUNCT_CHARS: [bool; 256] = {
    let mut table = [false; 256];
    let chars = b"=<>!~+-*/%^&|@.,;:#$?'";
    let mut k = 0;
    while k < chars.len() {
        table[chars[k] as usize] = true;
        k += 1;
    }
    table
};

fn u32_at(bytes: &[u8], at: usize) -> u32 {
    u32::from_le_bytes(bytes[at..at + 4].try_into().expect("four bytes"))
}

#[cfg(test)]
mod tests {
    use super::*;

    fn sample() -> Writer {
        let mut w = Writer::new();
        w.ident("r", true, 1);
        w.open(Delimiter::Brace, 2, 3, 4);
        w.punct(':', true, 5);
        w.literal(Origin::Integer, IntegerSuffix::U64, b"7", 0);
        w.close();
        // Only the engine writes texts.
        let (offset, len) = w.intern(b"a :: b");
        w.record(TEXT, 1, 0, offset, len, 0);
        w.record(TEXT_AGAIN, 1, 0, 0, 0, 0);
        w
    }

    #[test]
    fn written_buffers_read_back() {
        let bytes = sample().finish(6);
        let events = read(&bytes, 6).unwrap();
        assert_eq!(
            events,
            vec![
                Event::Ident {
                    text: "r",
                    raw: true,
                    span: 1
                },
                Event::Open {
                    delimiter: Delimiter::Brace,
                    span: 2,
                    open: 3,
                    close: 4
                },
                Event::Punct {
                    ch: ':',
                    joint: true,
                    span: 5
                },
                Event::Literal {
                    origin: Origin::Integer,
                    suffix: IntegerSuffix::U64,
                    text: b"7",
                    span: 0
                },
                Event::Close,
                Event::Text {
                    text: "a :: b",
                    kept: true
                },
                Event::TextAgain {
                    number: 0,
                    last: true
                },
            ]
        );
    }

    #[test]
    fn faults_are_reported() {
        let good = sample().finish(6);
        let mut unclosed = sample();
        unclosed.open(Delimiter::None, 0, 0, 0);
        let mut stray_close = Writer::new();
        stray_close.close();
        let mut bad_ident = Writer::new();
        bad_ident.ident("r#x", false, 0);
        let mut bad_integer = Writer::new();
        bad_integer.literal(Origin::Integer, IntegerSuffix::None, b"1e3", 0);
        let patched = |at: usize, byte: u8| {
            let mut b = good.clone();
            b[at] = byte;
            b
        };
        let cases: Vec<(&str, Vec<u8>, u32, &str)> = vec![
            (
                "truncated",
                good[..good.len() - 1].to_vec(),
                6,
                "does not match its header",
            ),
            ("magic", patched(0, b'X'), 6, "bad magic number"),
            ("version", patched(4, 9), 6, "version 9"),
            ("span table", good.clone(), 5, "made for 6 spans"),
            (
                "handle",
                sample().finish(5),
                5,
                "span handle 5 out of range",
            ),
            ("kind", patched(HEADER_SIZE, 9), 6, "unknown record kind 9"),
            (
                "punct",
                patched(HEADER_SIZE + 2 * RECORD_SIZE + 1, b'a'),
                6,
                "bad punctuation record",
            ),
            ("unclosed", unclosed.finish(6), 6, "never closed"),
            (
                "repeat of no text",
                patched(HEADER_SIZE + 6 * RECORD_SIZE + 4, 1),
                6,
                "repeats text 1, but 1 came before",
            ),
            (
                "stray close",
                stray_close.finish(1),
                1,
                "group close without an open group",
            ),
            ("raw prefix", bad_ident.finish(1), 1, "bad identifier text"),
            (
                "integer",
                bad_integer.finish(1),
                1,
                "bad Integer literal text",
            ),
        ];
        for (name, bytes, spans, expected) in cases {
            let err = read(&bytes, spans).expect_err(name);
            assert!(err.contains(expected), "{name}: {err}");
        }
    }
}
