// The literal codec: what kind of literal a source text is, its checked
// scanning (shared with the lexer, so that both agree on every escape and
// suffix), the decoding of string, byte-string and integer values, and the
// rendering of values as literal text the way the compiler writes them.
// Literal::string, Literal::byte_string and Literal::integer (token.h) are
// defined here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/optional.h"
#include "syntax/result.h"
#include "syntax/token.h"

namespace syntax {

enum class LiteralKind : uint8_t {
  String,         // "..."
  RawString,      // r#"..."#
  Byte,           // b'x'
  ByteString,     // b"..."
  RawByteString,  // br#"..."#
  CString,        // c"..."
  RawCString,     // cr#"..."#
  Char,           // 'x'
  Integer,        // 1, 0x1F, 1u8, 1f32
  Float,          // 1.5, 1e5, 1.
};

// A problem with a literal's text, at bytes [begin, end) of the scanned text.
struct LiteralError {
  std::string message;
  size_t begin = 0;
  size_t end = 0;
};

// One literal found in a text by scan_literal.
struct LiteralScan {
  LiteralKind kind = LiteralKind::Integer;
  size_t end = 0;           // one past the literal, suffix included
  size_t suffix_start = 0;  // equals `end` when there is no suffix
  Optional<LiteralError> error;  // when set, the fields above are unreliable
};

// Whether a literal starts at text[pos]: a digit, a quote, or one of the
// prefixes b, br, r, c, cr in front of a quote or, for raw forms, a `#`
// (but `r#name` is a raw identifier). A `'` always counts: telling a
// lifetime from a character literal is up to the lexer.
bool literal_starts_at(std::string_view text, size_t pos);

// Scans and checks the literal that starts at text[pos] (see
// literal_starts_at): delimiters, every escape, digits of its base, exponent
// and suffix. A number stops before a `.` that is followed by another `.` or
// by an identifier, so `1..2` and `1.foo()` leave the dots to the caller.
// The text must be valid UTF-8.
LiteralScan scan_literal(std::string_view text, size_t pos);

struct LiteralShape {
  LiteralKind kind;
  std::string_view suffix;  // a view into the classified text
};

// The kind and suffix of a text that is exactly one well-formed literal
// (a number may carry a leading `-`); nullopt for anything else.
Optional<LiteralShape> classify_literal(std::string_view text);

struct StringValue {
  std::string value;
  std::string suffix;
};
struct ByteStringValue {
  std::string bytes;
  std::string suffix;
};
struct IntegerValue {
  uint64_t value = 0;
  std::string suffix;
};

// The value of a string or raw string literal, with every escape and line
// continuation applied. The error names what is wrong, at `span`.
Result<StringValue> decode_string(std::string_view text, Span span = Span::call_site());
Result<StringValue> decode_string(const Literal& literal);
// The bytes of a byte string or raw byte string literal.
Result<ByteStringValue> decode_byte_string(std::string_view text, Span span = Span::call_site());
Result<ByteStringValue> decode_byte_string(const Literal& literal);
// The value of an integer literal of any base; values past u64 are an error.
Result<IntegerValue> decode_integer(std::string_view text, Span span = Span::call_site());
Result<IntegerValue> decode_integer(const Literal& literal);

// Rust's `{:?}` rendering of a `str`, quotes included: `\"`, `\\`, `\t`,
// `\r`, `\n`, `\0`, and `\u{..}` for characters that are not printable or
// that extend a grapheme (U+0301 becomes `\u{301}`, `é` stays). `'` is left
// alone. Also what messages use to quote a value "in the debug rendering".
std::string debug_str(std::string_view text);
// The same, appended to `out`.
void append_debug_str(std::string& out, std::string_view text);

// A character as messages quote it: printable ASCII as is, `\t`, `\r`,
// `\n`, `\'` and `\u{..}` for everything else, so that a message never
// carries an invisible or combining character.
std::string char_for_message(char32_t c);

// A byte string literal's text as the compiler writes it: printable ASCII as
// is, the usual short escapes, `\xNN` (lowercase hex) for every other byte.
std::string byte_string_text(std::string_view bytes);

}  // namespace syntax
