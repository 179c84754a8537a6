//! Derives that exist only for the end-to-end rigs, which check the bridge
//! and the syntax tree through the compiler itself. Their C++ lives in the
//! repository's src/testing/ and reaches the engine through an entry point
//! of its own, in the engine's shape.

extern crate proc_macro;

// Links the engine the rigs' derives call into.
extern crate kavro_derive_engine;

mod same_tokens;

use kavro_derive_bridge::{Derive, EngineOutput};
use proc_macro::TokenStream;

/// The ids of src/testing/rig_derives.h.
#[derive(Clone, Copy)]
#[repr(u32)]
enum RigDerive {
    Echo = 0,
    ErrorAtMarker = 1,
    Throw = 2,
    UncheckedCtxt = 3,
    Reprint = 4,
    SerializeTokenByToken = 5,
    DeserializeTokenByToken = 6,
}

extern "C" {
    // Never unwinds: the boundary catches every exception.
    fn kavro_rig_expand(derive_id: u32, input: *const u8, input_len: usize, output: *mut EngineOutput) -> u32;
}

fn expand(derive: RigDerive, input: TokenStream) -> TokenStream {
    kavro_derive_bridge::expand_through(kavro_rig_expand, derive as u32, input)
}

/// The real derive's answer as it reaches the compiler, runs of text and
/// all, checked token by token, span by span, against the same answer sent
/// token by token: the expansion when they agree, else an error that shows
/// where they part.
fn checked(real: Derive, token_by_token: RigDerive, input: TokenStream) -> TokenStream {
    let fast = kavro_derive_bridge::expand(real, input.clone());
    let reference = expand(token_by_token, input);
    match same_tokens::first_difference(&fast, &reference) {
        None => fast,
        Some(difference) => format!("::core::compile_error!({difference:?});")
            .parse()
            .expect("a compile_error invocation parses"),
    }
}

/// `Serialize`, with its return path checked.
#[proc_macro_derive(CheckedSerialize, attributes(kavro))]
pub fn derive_checked_serialize(input: TokenStream) -> TokenStream {
    checked(Derive::Serialize, RigDerive::SerializeTokenByToken, input)
}

/// `Deserialize`, with its return path checked.
#[proc_macro_derive(CheckedDeserialize, attributes(kavro))]
pub fn derive_checked_deserialize(input: TokenStream) -> TokenStream {
    checked(Derive::Deserialize, RigDerive::DeserializeTokenByToken, input)
}

/// Re-emits the item with `Echo` appended to its name.
#[proc_macro_derive(Echo)]
pub fn derive_echo(input: TokenStream) -> TokenStream {
    expand(RigDerive::Echo, input)
}

/// Errors at each identifier `__error_here` and over each path `a::...`, or
/// over the whole item when it has neither.
#[proc_macro_derive(ErrorAtMarker)]
pub fn derive_error_at_marker(input: TokenStream) -> TokenStream {
    expand(RigDerive::ErrorAtMarker, input)
}

/// The engine throws a C++ exception.
#[proc_macro_derive(Throw)]
pub fn derive_throw(input: TokenStream) -> TokenStream {
    expand(RigDerive::Throw, input)
}

/// Parses the item and re-emits it as the syntax tree prints it, with
/// `Reprinted` appended to its name.
#[proc_macro_derive(Reprint)]
pub fn derive_reprint(input: TokenStream) -> TokenStream {
    expand(RigDerive::Reprint, input)
}

/// The engine drops an error context without checking it.
#[proc_macro_derive(UncheckedCtxt)]
pub fn derive_unchecked_ctxt(input: TokenStream) -> TokenStream {
    expand(RigDerive::UncheckedCtxt, input)
}

#[cfg(test)]
mod tests {
    //! Calls the rigs' entry point directly: the boundary carries every
    //! record kind both ways and turns the engine's failures into panic
    //! messages.

    use super::*;
    use kavro_derive_bridge::abi;
    use kavro_derive_bridge::wire::{self, Delimiter, Event, IntegerSuffix, Origin, Writer};

    fn expand(derive: RigDerive, input: &[u8]) -> Result<abi::EngineBuffer, String> {
        abi::expand(kavro_rig_expand, derive as u32, input)
    }

    /// A made-up item with one record of every kind and a literal of every
    /// origin, each token at its own span handle.
    fn item() -> (Vec<u8>, u32) {
        let mut w = Writer::new();
        w.ident("struct", false, 1);
        w.ident("S", false, 2);
        w.punct('<', false, 3);
        w.punct('\'', true, 4);
        w.ident("a", false, 5);
        w.punct('>', false, 6);
        w.open(Delimiter::Brace, 7, 8, 9);
        w.ident("type", true, 10);
        w.literal(Origin::Source, IntegerSuffix::None, b"2usize", 11);
        w.literal(Origin::String, IntegerSuffix::None, "q\"é\u{301}".as_bytes(), 12);
        w.literal(Origin::ByteString, IntegerSuffix::None, b"\xff\x00", 13);
        w.literal(Origin::Integer, IntegerSuffix::U32, b"4294967295", 14);
        w.open(Delimiter::None, 15, 16, 17);
        w.close();
        w.close();
        (w.finish(18), 18)
    }

    #[test]
    fn echo_round_trips_every_record_kind() {
        let (input, spans) = item();
        let answer = expand(RigDerive::Echo, &input).expect("echo succeeds");
        let mut expected = wire::read(&input, spans).unwrap();
        expected[1] = Event::Ident {
            text: "SEcho",
            raw: false,
            span: 2,
        };
        assert_eq!(wire::read(answer.bytes(), spans).unwrap(), expected);
    }

    #[test]
    fn failures_come_back_as_panic_messages() {
        let (input, _) = item();
        let cases = [
            (
                RigDerive::Throw,
                "internal error: uncaught C++ exception: exception thrown inside the engine",
            ),
            (RigDerive::UncheckedCtxt, "forgot to check for errors"),
        ];
        for (derive, message) in cases {
            match expand(derive, &input) {
                Ok(_) => panic!("{message}: expected a panic"),
                Err(got) => assert_eq!(got, message),
            }
        }
    }
}
