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

/// One open group while rebuilding: its delimiter and span (none for the
/// whole stream), the streams finished so far and the trees since.
struct Frame {
    group: Option<(Delimiter, Span)>,
    pieces: Vec<TokenStream>,
    trees: Vec<TokenTree>,
}

impl Frame {
    fn new(group: Option<(Delimiter, Span)>) -> Frame {
        Frame {
            group,
            pieces: Vec::new(),
            trees: Vec::new(),
        }
    }

    /// The trees built one by one become one stream, so that the compiler
    /// is asked to join streams as seldom as it can be.
    fn flush(&mut self) {
        if !self.trees.is_empty() {
            self.pieces.push(self.trees.drain(..).collect());
        }
    }

    fn finish(mut self) -> TokenStream {
        self.flush();
        if self.pieces.len() == 1 {
            return self.pieces.pop().expect("one piece");
        }
        self.pieces.into_iter().collect()
    }
}

/// Builds the compiler's tokens in the same pass that validates the
/// buffer: a malformed buffer stops with a panic at its first fault.
fn rebuild(bytes: &[u8], spans: &[Span], mut clock: Option<&mut Clock>) -> TokenStream {
    let malformed = |fault: String| -> ! { panic!("malformed token buffer from the kavro engine: {fault}") };
    let count = u32::try_from(spans.len()).expect("span table fits its handles");
    let mut reader = wire::Reader::new(bytes, count).unwrap_or_else(|fault| malformed(fault));
    let mut stack: Vec<Frame> = vec![Frame::new(None)];
    while let Some(event) = reader.next_event().unwrap_or_else(|fault| malformed(fault)) {
        let frame = stack.last_mut().expect("the reader checks the nesting");
        let tree: TokenTree = match event {
            Event::Open {
                delimiter, span, ..
            } => {
                let delimiter = match delimiter {
                    wire::Delimiter::Parenthesis => Delimiter::Parenthesis,
                    wire::Delimiter::Brace => Delimiter::Brace,
                    wire::Delimiter::Bracket => Delimiter::Bracket,
                    wire::Delimiter::None => Delimiter::None,
                };
                stack.push(Frame::new(Some((delimiter, spans[span as usize]))));
                continue;
            }
            Event::Close => {
                let frame = stack.pop().expect("the reader checks the nesting");
                let (delimiter, span) = frame.group.expect("the reader checks the nesting");
                let mut group = Group::new(delimiter, frame.finish());
                // Sets both delimiters to the same span.
                group.set_span(span);
                group.into()
            }
            Event::Text { text } => {
                let started = clock.as_ref().map(|_| Clock::now());
                let parsed: TokenStream = text.parse().unwrap_or_else(|_| {
                    panic!("the kavro engine produced text that does not parse: {text}")
                });
                if let (Some(clock), Some(started)) = (clock.as_deref_mut(), started) {
                    clock.compiler_parsed_since(started);
                }
                frame.flush();
                frame.pieces.push(parsed);
                continue;
            }
            Event::Ident { text, raw, span } => {
                let span = spans[span as usize];
                // `$crate` arrives as an identifier and the plain constructor
                // takes it back.
                if raw {
                    Ident::new_raw(text, span)
                } else {
                    Ident::new(text, span)
                }
                .into()
            }
            Event::Punct { ch, joint, span } => {
                let mut punct = Punct::new(
                    ch,
                    if joint {
                        Spacing::Joint
                    } else {
                        Spacing::Alone
                    },
                );
                punct.set_span(spans[span as usize]);
                punct.into()
            }
            Event::Literal {
                origin,
                suffix,
                text,
                span,
            } => {
                let mut literal = make_literal(origin, suffix, text);
                literal.set_span(spans[span as usize]);
                literal.into()
            }
        };
        stack
            .last_mut()
            .expect("the reader checks the nesting")
            .trees
            .push(tree);
    }
    stack.pop().expect("the bottom frame").finish()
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
