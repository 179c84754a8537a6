// The few Unicode facts the lexer, the literal codec and the case conversion
// of names depend on: identifier and whitespace classes, the printable check
// behind the debug rendering of strings, the Uppercase property, and strict
// UTF-8 decoding. The tables are generated (see
// unicode_tables.inc) so that their Unicode version is pinned and named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace syntax::unicode {

// The Unicode version the tables were generated from, e.g. "15.0.0".
std::string_view version();

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);
bool is_pattern_white_space(char32_t c);
bool is_grapheme_extend(char32_t c);
// The Uppercase property: capital letters of every script, and a few other
// characters the standard counts as uppercase (`Ⅰ`, `Ⓐ`).
bool is_uppercase(char32_t c);
// False for what the debug rendering shows as `\u{..}`: control, format,
// private use, surrogate and unassigned code points, line and paragraph
// separators, and every space separator except U+0020.
bool is_printable(char32_t c);

// Identifier classes as the Rust lexer uses them: `_` may start one.
inline bool is_ident_start(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return is_xid_start(c);
}
inline bool is_ident_continue(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return is_xid_continue(c);
}

// One decoded code point. `length` is 0 when the bytes at the position are not
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF
// included), or when the position is at the end.
struct Decoded {
  char32_t code_point = 0;
  uint32_t length = 0;
};
Decoded decode_utf8(std::string_view text, size_t pos);

// The offset of the first byte that is not well-formed UTF-8, or npos.
size_t find_invalid_utf8(std::string_view text);

void append_utf8(std::string& out, char32_t c);

}  // namespace syntax::unicode
