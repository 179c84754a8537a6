//! Between the compiler's token streams and the engine's buffer. Flattening
//! and rebuilding use explicit stacks, since an item may nest deeply; every
//! token and delimiter going in gets a span handle, and every token coming
//! out gets the span its handle names.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::abi::{self, EntryPoint};
use crate::timings::Clock;
use crate::wire::{self, Event, IntegerSuffix, Origin, Writer};

/// Runs one derive through `entry`; a panic of the engine becomes a panic
/// here, which the compiler reports as a failed derive.
pub fn expand(entry: EntryPoint, derive_id: u32, input: TokenStream) -> TokenStream {
    let mut clock = Clock::start();
    let (buffer, spans) = flatten(input);
    if let Some(clock) = clock.as_mut() {
        clock.engine_starts();
    }
    let answer =
        abi::expand(entry, derive_id, &buffer).unwrap_or_else(|message| panic!("{message}"));
    if let Some(clock) = clock.as_mut() {
        clock.engine_ends();
    }
    let tokens = rebuild(answer.bytes(), &spans, clock.as_mut());
    if let Some(clock) = clock {
        clock.finish();
    }
    tokens
}

/// The buffer and the span table it refers to; handle 0 is the call site.
fn flatten(input: TokenStream) -> (Vec<u8>, Vec<Span>) {
    let mut spans = vec![Span::call_site()];
    let mut handle = |span: Span| {
        spans.push(span);
        u32::try_from(spans.len() - 1).expect("more than 2^32 spans in one item")
    };
    let mut writer = Writer::new();
    let mut stack = vec![input.into_iter()];
    while let Some(trees) = stack.last_mut() {
        let Some(tree) = trees.next() else {
            stack.pop();
            if !stack.is_empty() {
                writer.close();
            }
            continue;
        };
        match tree {
            TokenTree::Group(group) => {
                let delimiter = match group.delimiter() {
                    Delimiter::Parenthesis => wire::Delimiter::Parenthesis,
                    Delimiter::Brace => wire::Delimiter::Brace,
                    Delimiter::Bracket => wire::Delimiter::Bracket,
                    Delimiter::None => wire::Delimiter::None,
                };
                let (whole, open, close) = (
                    handle(group.span()),
                    handle(group.span_open()),
                    handle(group.span_close()),
                );
                writer.open(delimiter, whole, open, close);
                stack.push(group.stream().into_iter());
            }
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let span = handle(ident.span());
                match text.strip_prefix("r#") {
                    Some(raw) => writer.ident(raw, true, span),
                    None => writer.ident(&text, false, span),
                }
            }
            TokenTree::Punct(punct) => {
                let span = handle(punct.span());
                writer.punct(punct.as_char(), punct.spacing() == Spacing::Joint, span);
            }
            TokenTree::Literal(literal) => {
                let span = handle(literal.span());
                writer.literal(
                    Origin::Source,
                    IntegerSuffix::None,
                    literal.to_string().as_bytes(),
                    span,
                );
            }
        }
    }
    let count = u32::try_from(spans.len()).expect("more than 2^32 spans in one item");
    (writer.finish(count), spans)
}

/// One open group while rebuilding: its delimiter and span, and where its
/// trees and streams begin in the builder's shared stacks.
#[derive(Clone, Copy)]
struct Frame {
    delimiter: Delimiter,
    span: Span,
    trees_from: usize,
    pieces_from: usize,
}

/// The tokens rebuilt so far. All open groups share two stacks, each group
/// owning the tail from where its frame says: the trees built one by one
/// since the last stream, and the streams finished so far. Shared stacks
/// keep their capacity from group to group, where a vector per group would
/// allocate anew each time.
struct Builder {
    trees: Vec<TokenTree>,
    pieces: Vec<TokenStream>,
    frames: Vec<Frame>,
    /// Every text parsed so far, by number: a copy of it while the buffer
    /// is still to repeat it, else nothing.
    texts: Vec<Option<TokenStream>>,
}

impl Builder {
    fn open(&mut self, delimiter: Delimiter, span: Span) {
        self.frames.push(Frame {
            delimiter,
            span,
            trees_from: self.trees.len(),
            pieces_from: self.pieces.len(),
        });
    }

    fn close(&mut self) {
        let Some(frame) = self.frames.pop() else {
            panic!("the reader checks the nesting");
        };
        let stream = self.finish(frame.trees_from, frame.pieces_from);
        let mut group = Group::new(frame.delimiter, stream);
        // Sets both delimiters to the same span.
        group.set_span(frame.span);
        self.trees.push(TokenTree::Group(group));
    }

    fn text(&mut self, parsed: TokenStream, kept: bool) {
        if kept {
            self.texts.push(Some(parsed.clone()));
        } else {
            self.texts.push(None);
        }
        self.stream(parsed);
    }

    /// A text again, as the compiler's copy of what it parsed: the last
    /// repeat takes the copy itself.
    fn text_again(&mut self, number: u32, last: bool) {
        // The reader checks that the number is one of a text before.
        let kept = &mut self.texts[number as usize];
        let stream = if last { kept.take() } else { kept.clone() };
        match stream {
            Some(stream) => self.stream(stream),
            None => malformed(format!("text {number} is repeated, but it is not kept")),
        }
    }

    /// A stream parsed from text joins the group's pieces after the trees
    /// before it.
    fn stream(&mut self, stream: TokenStream) {
        let (trees_from, pieces_from) = match self.frames.last() {
            Some(frame) => (frame.trees_from, frame.pieces_from),
            None => (0, 0),
        };
        self.flush(trees_from, pieces_from);
        self.pieces.push(stream);
    }

    /// The trees since `trees_from` go into a stream with one call into the
    /// compiler: appended to the group's last piece when it has one (a
    /// stream parsed from text), which spares the compiler a piece to join.
    fn flush(&mut self, trees_from: usize, pieces_from: usize) {
        if self.trees.len() == trees_from {
            return;
        }
        let trees = self.trees.drain(trees_from..);
        if self.pieces.len() > pieces_from {
            let last = self.pieces.len() - 1;
            self.pieces[last].extend(trees);
        } else {
            let stream: TokenStream = trees.collect();
            self.pieces.push(stream);
        }
    }

    /// Everything since the marks, as one stream.
    fn finish(&mut self, trees_from: usize, pieces_from: usize) -> TokenStream {
        self.flush(trees_from, pieces_from);
        if self.pieces.len() == pieces_from + 1 {
            if let Some(only) = self.pieces.pop() {
                return only;
            }
        }
        self.pieces.drain(pieces_from..).collect()
    }
}

/// Builds the compiler's tokens in the same pass that validates the
/// buffer: a malformed buffer stops with a panic at its first fault.
///
/// The loop runs unoptimized in a user's debug build, so it stays plain:
/// one match per record, no closures or iterator adaptors, and every tree
/// goes to the shared stacks of the builder.
fn rebuild(bytes: &[u8], spans: &[Span], mut clock: Option<&mut Clock>) -> TokenStream {
    let count = u32::try_from(spans.len()).expect("span table fits its handles");
    let mut reader = match wire::Reader::new(bytes, count) {
        Ok(reader) => reader,
        Err(fault) => malformed(fault),
    };
    let mut builder = Builder {
        trees: Vec::with_capacity(64),
        pieces: Vec::with_capacity(16),
        frames: Vec::with_capacity(16),
        texts: Vec::with_capacity(64),
    };
    loop {
        let event = match reader.next_event() {
            Ok(Some(event)) => event,
            Ok(None) => break,
            Err(fault) => malformed(fault),
        };
        let tree = match event {
            Event::Open {
                delimiter, span, ..
            } => {
                let delimiter = match delimiter {
                    wire::Delimiter::Parenthesis => Delimiter::Parenthesis,
                    wire::Delimiter::Brace => Delimiter::Brace,
                    wire::Delimiter::Bracket => Delimiter::Bracket,
                    wire::Delimiter::None => Delimiter::None,
                };
                builder.open(delimiter, spans[span as usize]);
                continue;
            }
            Event::Close => {
                builder.close();
                continue;
            }
            Event::Text { text, kept } => {
                let started = match clock {
                    Some(_) => Some(Clock::now()),
                    None => None,
                };
                let parsed = match text.parse::<TokenStream>() {
                    Ok(parsed) => parsed,
                    Err(_) => panic!("the kavro engine produced text that does not parse: {text}"),
                };
                if let (Some(clock), Some(started)) = (clock.as_deref_mut(), started) {
                    clock.compiler_parsed_since(started);
                }
                builder.text(parsed, kept);
                continue;
            }
            Event::TextAgain { number, last } => {
                builder.text_again(number, last);
                continue;
            }
            Event::Ident { text, raw, span } => {
                let span = spans[span as usize];
                // `$crate` arrives as an identifier and the plain constructor
                // takes it back.
                if raw {
                    TokenTree::Ident(Ident::new_raw(text, span))
                } else {
                    TokenTree::Ident(Ident::new(text, span))
                }
            }
            Event::Punct { ch, joint, span } => {
                let spacing = if joint { Spacing::Joint } else { Spacing::Alone };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(spans[span as usize]);
                TokenTree::Punct(punct)
            }
            Event::Literal {
                origin,
                suffix,
                text,
                span,
            } => {
                let mut literal = make_literal(origin, suffix, text);
                literal.set_span(spans[span as usize]);
                TokenTree::Literal(literal)
            }
        };
        builder.trees.push(tree);
    }
    builder.finish(0, 0)
}

#[cold]
fn malformed(fault: String) -> ! {
    panic!("malformed token buffer from the kavro engine: {fault}")
}

/// Builds a literal the way its origin says: typed values through the
/// compiler's own constructors, source text through the compiler's parser.
fn make_literal(origin: Origin, suffix: IntegerSuffix, text: &[u8]) -> Literal {
    // The reader checked that every text but a byte string's is UTF-8.
    let as_str = || std::str::from_utf8(text).expect("the reader checked the UTF-8");
    match origin {
        Origin::String => Literal::string(as_str()),
        Origin::ByteString => Literal::byte_string(text),
        Origin::Integer => {
            let digits = as_str();
            match suffix {
                IntegerSuffix::None => Literal::u64_unsuffixed(parse_integer(digits, suffix)),
                IntegerSuffix::U32 => Literal::u32_suffixed(parse_integer(digits, suffix)),
                IntegerSuffix::U64 => Literal::u64_suffixed(parse_integer(digits, suffix)),
                IntegerSuffix::Usize => Literal::usize_suffixed(parse_integer(digits, suffix)),
            }
        }
        Origin::Source => {
            let source = as_str();
            source.parse().unwrap_or_else(|_| {
                panic!("the kavro engine produced a malformed literal: {source}")
            })
        }
    }
}

fn parse_integer<T: std::str::FromStr>(digits: &str, suffix: IntegerSuffix) -> T {
    digits.parse().unwrap_or_else(|_| {
        panic!("integer literal {digits} out of range for its suffix {suffix:?}")
    })
}
