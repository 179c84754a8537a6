// Range-table lookups and UTF-8 handling behind unicode.h.
#include "syntax/unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace syntax::unicode {
namespace {

// Both ends belong to the range.
struct CodepointRange {
  char32_t first;
  char32_t last;
};

#include "syntax/unicode_tables.inc"

// Needs a table sorted by first, with ranges that do not overlap. upper_bound finds the first
// range starting after c, so only the one before it can hold c. With ranges 41-5A and 61-7A, 5B
// lands on the second, and 5B > 5A rejects it. A value below the first range has no predecessor,
// hence the test against begin.
template <size_t N>
bool in_table(const CodepointRange (&table)[N], char32_t c) {
  auto it = std::upper_bound(std::begin(table), std::end(table), c,
                             [](char32_t value, const CodepointRange& range) { return value < range.first; });
  return it != std::begin(table) && c <= std::prev(it)->last;
}

}  // namespace

std::string_view version() { return KAVRO_UNICODE_VERSION; }

bool is_xid_start(char32_t c) { return in_table(kXidStart, c); }
bool is_xid_continue(char32_t c) { return in_table(kXidContinue, c); }
bool is_pattern_white_space(char32_t c) { return in_table(kPatternWhiteSpace, c); }
// Grapheme_Extend has no members below U+0300, so common text skips the search.
bool is_grapheme_extend(char32_t c) { return c >= 0x300 && in_table(kGraphemeExtend, c); }

bool is_uppercase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return in_table(kUppercase, c);
}

bool is_printable(char32_t c) {
  if (c < 0x7F) return c >= 0x20;
  return !in_table(kNotPrintable, c);
}

Decoded decode_utf8(std::string_view text, size_t pos) {
  if (pos >= text.size()) return {};
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  uint32_t length;
  char32_t c;
  char32_t min;
  // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and F5 upwards
  // would pass U+10FFFF; all of them fall to the last branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return {};
  }
  if (text.size() - pos < length) return {};
  for (uint32_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return {};
    // Each continuation byte adds six bits: E2 82 AC goes 2, 82, 20AC.
    c = (c << 6) | (next & 0x3F);
  }
  // Catches what the lead byte alone cannot: E0 80 80 is overlong, ED A0 80 is a surrogate, and F4
  // 90 80 80 gives 110000.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

namespace {

uint64_t word_at(const char* at) {
  uint64_t word;
  // Copied because the address may not be aligned for a 64-bit read.
  std::memcpy(&word, at, 8);
  return word;
}

// Tests the top bit of all eight bytes at once, so byte order does not matter.
bool ascii_word(uint64_t bits) { return (bits & 0x8080808080808080ull) == 0; }

// Whether the 64 bytes from `at` are ASCII: one test of the OR of their
// eight words.
bool ascii_block(const char* at) {
  return ascii_word(word_at(at) | word_at(at + 8) | word_at(at + 16) | word_at(at + 24) | word_at(at + 32) |
                    word_at(at + 40) | word_at(at + 48) | word_at(at + 56));
}

}  // namespace

size_t find_invalid_utf8(std::string_view text) {
  size_t pos = 0;
  // ASCII 64 bytes, then eight, at a time: most text is ASCII throughout (a
  // whole token pool is checked at once), and that answers for it at a
  // fraction of what decoding costs.
  while (pos + 64 <= text.size() && ascii_block(text.data() + pos)) pos += 64;
  while (pos < text.size()) {
    // Also picks up speed again after a non-ASCII character, from whatever offset that left.
    if (pos + 8 <= text.size() && ascii_word(word_at(text.data() + pos))) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    Decoded d = decode_utf8(text, pos);
    // pos is still at the lead byte, so a broken sequence is reported at its start.
    if (d.length == 0) return pos;
    pos += d.length;
  }
  return std::string_view::npos;
}

// The inverse of decode_utf8: U+20AC is below 10000 and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace syntax::unicode
