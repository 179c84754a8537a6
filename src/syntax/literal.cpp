// The literal codec behind literal.h. One scanner serves the lexer (which
// only needs to know where a literal ends and whether it is well formed) and
// the decoders (which also want its value), so the two can never disagree.
#include "syntax/literal.h"

#include <initializer_list>
#include "syntax/one_of.h"

#include "syntax/panic.h"
#include "syntax/unicode.h"

namespace syntax {
namespace {

using unicode::is_ident_continue;
using unicode::is_ident_start;

// The limit is inclusive: scan_raw accepts 255 hashes and rejects 256. Its error message spells
// out 255 as text, so the two must change together.
constexpr size_t kMaxRawStringHashes = 255;

// The quoting rules of the non-raw literal forms.
enum class Mode : uint8_t { Char, Byte, Str, ByteStr, CStr };

// These modes hold exactly one character or byte, admit no line continuation, and use the more
// cautious search for the closing quote.
bool is_single_quoted(Mode m) { return m == Mode::Char || m == Mode::Byte; }
bool is_byte_mode(Mode m) { return m == Mode::Byte || m == Mode::ByteStr; }

// The names are fitted into longer messages, as in "unicode escape in byte string literal", so
// they carry no article or capital.
const char* description(Mode m) {
  switch (m) {
    case Mode::Char: return "character literal";
    case Mode::Byte: return "byte literal";
    case Mode::Str: return "string literal";
    case Mode::ByteStr: return "byte string literal";
    case Mode::CStr: return "C string literal";
  }
  return "literal";
}

bool is_hex_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Requires a character that is_hex_digit accepted; anything else gives a meaningless number. The
// comparisons rely on ASCII placing digits before upper case and upper case before lower case, so
// `7` gives 7, and `F` and `f` both give 15.
uint32_t hex_value(char32_t c) {
  if (c <= '9') return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The range is half-open and counts bytes from the start of the scanned text, not from the start
// of the literal.
LiteralError error_at(std::string message, size_t begin, size_t end) {
  return LiteralError{std::move(message), begin, end};
}

// Walks literal text from a position. Bytes that are not well-formed UTF-8
// read as U+FFFD of length 1, so a walk always makes progress; the public
// entry points check validity before they get here.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::string_view text() const { return text_; }
  bool at_end(size_t pos) const { return pos >= text_.size(); }
  // A position past the end reads as NUL, which lets callers look ahead without a bounds check. A
  // real NUL in the text looks the same, so code that must tell them apart compares the position
  // with the size.
  char byte(size_t pos) const { return pos < text_.size() ? text_[pos] : '\0'; }
  // Length 0 means only the end of the text. An ill-formed byte has length 1, so a loop that
  // advances by the length cannot stall before the end.
  unicode::Decoded at(size_t pos) const {
    if (pos >= text_.size()) return {0, 0};
    auto d = unicode::decode_utf8(text_, pos);
    return d.length ? d : unicode::Decoded{0xFFFD, 1};
  }

 private:
  std::string_view text_;
};

// Where decoded values go, if anywhere.
class ValueSink {
 public:
  // A null `out` makes every write a no-op, so the same checks run whether or not the caller wants
  // the value. The mode must be that of the literal being read, because it decides how values are
  // encoded.
  ValueSink(std::string* out, Mode mode) : out_(out), mode_(mode) {}
  void code_point(char32_t c) {
    if (!out_) return;
    if (is_byte_mode(mode_)) {
      out_->push_back(static_cast<char>(c));
    } else {
      unicode::append_utf8(*out_, c);
    }
  }
  // A `\xNN` escape is a byte in byte and C strings, a character elsewhere
  // (where it is at most 0x7F).
  void hex_escape(uint32_t value) {
    if (!out_) return;
    if (mode_ == Mode::Char || mode_ == Mode::Str) {
      unicode::append_utf8(*out_, value);
    } else {
      out_->push_back(static_cast<char>(value));
    }
  }
  void raw(std::string_view bytes) {
    if (out_) out_->append(bytes);
  }

 private:
  std::string* out_;
  Mode mode_;
};

// Reads the escape sequence at text[pos] == '\\' inside a body that ends at
// `end`, and returns the position after it.
OneOf<size_t, LiteralError> read_escape(const Reader& r, size_t pos, size_t end, Mode mode, ValueSink& sink) {
  size_t start = pos;
  ++pos;  // the backslash
  if (pos >= end) return error_at("invalid trailing slash in literal", start, pos);
  auto [c, len] = r.at(pos);
  pos += len;
  switch (c) {
    case 'n': sink.code_point('\n'); return pos;
    case 'r': sink.code_point('\r'); return pos;
    case 't': sink.code_point('\t'); return pos;
    case '\\': sink.code_point('\\'); return pos;
    case '\'': sink.code_point('\''); return pos;
    case '"': sink.code_point('"'); return pos;
    case '0':
      if (mode == Mode::CStr) return error_at("null characters in C string literals are not supported", start, pos);
      sink.code_point(0);
      return pos;
    case 'x': {
      uint32_t value = 0;
      // Exactly two digits are read, so `\x414` is the character `A` followed by a plain `4`. With
      // only one digit before the closing quote the escape is too short.
      for (int i = 0; i < 2; ++i) {
        if (pos >= end) return error_at("numeric character escape is too short", start, pos);
        auto [d, dlen] = r.at(pos);
        if (!is_hex_digit(d)) {
          return error_at("invalid character in numeric character escape: `" + char_for_message(d) + "`", pos,
                          pos + dlen);
        }
        value = value * 16 + hex_value(d);
        pos += dlen;
      }
      // Only character and string literals are limited to 7F. Two hex digits never exceed FF, so
      // the other modes need no upper check.
      if ((mode == Mode::Char || mode == Mode::Str) && value > 0x7F) {
        return error_at("out of range hex escape", start, pos);
      }
      if (mode == Mode::CStr && value == 0) {
        return error_at("null characters in C string literals are not supported", start, pos);
      }
      sink.hex_escape(value);
      return pos;
    }
    case 'u': {
      // The brace has to lie inside the body, hence the comparison with `end` before the byte is
      // looked at.
      if (pos >= end || r.byte(pos) != '{') return error_at("incorrect unicode escape sequence", start, pos);
      ++pos;
      uint32_t value = 0;
      int digits = 0;
      bool first = true;
      for (;;) {
        if (pos >= end) return error_at("unterminated unicode escape", start, pos);
        auto [d, dlen] = r.at(pos);
        if (d == '}') {
          pos += dlen;
          break;
        }
        if (d == '_') {
          if (first) return error_at("invalid start of unicode escape: `_`", pos, pos + dlen);
        } else if (is_hex_digit(d)) {
          if (++digits <= 6) value = value * 16 + hex_value(d);
        } else {
          return error_at("invalid character in unicode escape: `" + char_for_message(d) + "`", pos, pos + dlen);
        }
        first = false;
        pos += dlen;
      }
      if (digits == 0) return error_at("empty unicode escape", start, pos);
      if (digits > 6) return error_at("overlong unicode escape", start, pos);
      // This waits until the closing brace has been found, so the reported range covers the whole
      // escape; a malformed escape gets its more specific message first.
      if (is_byte_mode(mode)) return error_at(std::string("unicode escape in ") + description(mode), start, pos);
      // Surrogates and values above 10FFFF are not Unicode scalar values and have no valid UTF-8
      // form, so they must not reach append_utf8.
      if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return error_at("invalid unicode character escape", start, pos);
      }
      if (mode == Mode::CStr && value == 0) {
        return error_at("null characters in C string literals are not supported", start, pos);
      }
      sink.code_point(value);
      return pos;
    }
    case '\n':
    case '\r':
      // A backslash before LF or CRLF continues the line. A CR without an LF, or any line end in a
      // single-quoted form, falls through to the unknown-escape error.
      if (!is_single_quoted(mode) && (c == '\n' || r.byte(pos) == '\n')) {
        // A line continuation drops the newline and the indentation after it.
        while (pos < end) {
          // Line ends are skipped along with blanks, so one backslash joins across several empty
          // lines. Nothing is written to the sink, and the loop stops at the closing quote.
          char b = r.byte(pos);
          if (b != ' ' && b != '\t' && b != '\n' && b != '\r') break;
          ++pos;
        }
        return pos;
      }
      [[fallthrough]];
    default:
      return error_at(std::string(is_byte_mode(mode) ? "unknown byte escape: `" : "unknown character escape: `") +
                          char_for_message(c) + "`",
                      start, pos);
  }
}

// Checks and decodes the body text[begin, end) of a quoted literal; for the
// single-quoted forms the body must hold exactly one character.
Optional<LiteralError> read_quoted_body(const Reader& r, size_t begin, size_t end, Mode mode, ValueSink& sink) {
  size_t pos = begin;
  int units = 0;
  while (pos < end) {
    // Tested before the second unit is read, so `'ab'` is reported as too long whatever the second
    // unit is. The range is widened by one on each side to take in the quotes: here the body is
    // [1, 3) and the error covers [0, 4).
    if (is_single_quoted(mode) && units == 1) {
      return error_at(mode == Mode::Char ? "character literal may only contain one codepoint"
                                         : "byte literal may only contain one byte",
                      begin - 1, end + 1);
    }
    ++units;
    size_t start = pos;
    if (r.byte(pos) == '\\') {
      auto next = read_escape(r, pos, end, mode, sink);
      if (auto e = get_if<LiteralError>(&next)) return std::move(*e);
      pos = get<size_t>(next);
      continue;
    }
    auto [c, len] = r.at(pos);
    pos += len;
    // A quote can be the body here because find_closing_quote returns the third quote of `'''`;
    // this check then asks for it to be escaped.
    if (is_single_quoted(mode) && (c == '\t' || c == '\n' || c == '\r' || c == '\'')) {
      return error_at(std::string(mode == Mode::Char ? "character" : "byte") + " constant must be escaped: `" +
                          char_for_message(c) + "`",
                      start, pos);
    }
    // A CRLF in the source becomes a single LF in the value: the CR is dropped here and the next
    // turn of the loop writes the LF. A CR on its own is refused.
    if (c == '\r') {
      if (r.byte(pos) != '\n' || pos >= end) {
        return error_at("bare CR not allowed in string, use \\r instead", start, pos);
      }
      continue;  // the newline that follows stands for the pair
    }
    if (is_byte_mode(mode) && c >= 0x80) {
      return error_at(std::string("non-ASCII character in ") + description(mode), start, pos);
    }
    if (mode == Mode::CStr && c == 0) {
      return error_at("null characters in C string literals are not supported", start, pos);
    }
    sink.code_point(c);
  }
  if (is_single_quoted(mode) && units == 0) {
    return error_at(std::string("empty ") + (mode == Mode::Char ? "character" : "byte") + " literal", begin - 1,
                    end + 1);
  }
  return std::nullopt;
}

const char* unterminated_message(Mode mode) {
  switch (mode) {
    case Mode::Char: return "unterminated character literal";
    case Mode::Byte: return "unterminated byte constant";
    case Mode::Str: return "unterminated double quote string";
    case Mode::ByteStr: return "unterminated double quote byte string";
    case Mode::CStr: return "unterminated C string";
  }
  return "unterminated literal";
}

// Finds the closing quote of a quoted literal whose opening quote is at
// `quote`; npos when unterminated. The single-quoted search gives up at a
// line end or a `/` the way the compiler's does, so that an unterminated
// character literal is not taken to swallow the rest of the line.
size_t find_closing_quote(const Reader& r, size_t quote, Mode mode) {
  std::string_view text = r.text();
  size_t pos = quote + 1;
  if (is_single_quoted(mode)) {
    // `'''` is one (badly escaped) quote character.
    if (r.byte(pos) != '\\' && pos < text.size()) {
      size_t after = pos + r.at(pos).length;
      if (r.byte(after) == '\'') return after;
    }
    while (pos < text.size()) {
      char b = text[pos];
      if (b == '\'') return pos;
      if (b == '/') return std::string_view::npos;
      if (b == '\n' && r.byte(pos + 1) != '\'') return std::string_view::npos;
      if (b == '\\') {
        // Stepping over the backslash lets the advance below skip the escaped character too, so an
        // escaped quote or slash is never tested.
        ++pos;
        if (pos >= text.size()) break;
      }
      pos += r.at(pos).length;
    }
    return std::string_view::npos;
  }
  while (pos < text.size()) {
    char b = text[pos];
    if (b == '"') return pos;
    // Going byte by byte is sound because no byte of a multi-byte UTF-8 sequence equals a quote or
    // a backslash. A backslash at the very end moves `pos` past the size, which ends the loop as
    // unterminated.
    pos += (b == '\\') ? 2 : 1;
  }
  return std::string_view::npos;
}

// Eats an identifier suffix at `pos` and fills in the scan's end.
void read_suffix(const Reader& r, size_t pos, LiteralScan& scan) {
  scan.suffix_start = pos;
  auto first = r.at(pos);
  if (first.length && is_ident_start(first.code_point)) {
    pos += first.length;
    for (auto d = r.at(pos); d.length && is_ident_continue(d.code_point); d = r.at(pos)) pos += d.length;
  }
  scan.end = pos;
  if (r.text().substr(scan.suffix_start, pos - scan.suffix_start) == "_") {
    scan.error = error_at("underscore literal suffix is not allowed", scan.suffix_start, pos);
  }
}

// Leaves the kind and positions at their defaults, so callers must test `error` before using them.
LiteralScan fail(LiteralError e) {
  LiteralScan scan;
  scan.error = std::move(e);
  return scan;
}

// `start` is the first byte of the literal and `quote` its opening quote; they differ when there
// is a prefix, as in `b"a"`, where they are 0 and 1. On failure `value` may hold a partly decoded
// body.
LiteralScan scan_quoted(const Reader& r, size_t start, size_t quote, Mode mode, LiteralKind kind,
                        std::string* value) {
  size_t close = find_closing_quote(r, quote, mode);
  if (close == std::string_view::npos) return fail(error_at(unterminated_message(mode), start, quote + 1));
  ValueSink sink(value, mode);
  if (auto e = read_quoted_body(r, quote + 1, close, mode, sink)) return fail(std::move(*e));
  LiteralScan scan;
  scan.kind = kind;
  read_suffix(r, close + 1, scan);
  return scan;
}

// A raw form: `hashes` counts from text[pos], which follows the prefix.
LiteralScan scan_raw(const Reader& r, size_t start, size_t pos, LiteralKind kind, std::string* value) {
  std::string_view text = r.text();
  size_t hashes_begin = pos;
  while (pos < text.size() && text[pos] == '#') ++pos;
  size_t hashes = pos - hashes_begin;
  // Checked before looking for the opening quote, so too many hashes are reported even if no quote
  // follows.
  if (hashes > kMaxRawStringHashes) {
    return fail(error_at("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, but found " +
                             std::to_string(hashes),
                         start, pos));
  }
  if (pos >= text.size()) return fail(error_at("unterminated raw string", start, pos));
  if (text[pos] != '"') {
    auto bad = r.at(pos);
    return fail(error_at("found invalid character; only `#` is allowed in raw string delimitation: " +
                             char_for_message(bad.code_point),
                         pos, pos + bad.length));
  }
  size_t body = pos + 1;
  size_t close = std::string_view::npos;
  // A quote closes the literal only when at least as many hashes follow as opened it. In
  // `r##"x"#"##` the second quote has one hash after it and is body text; the third has two and
  // closes.
  for (size_t q = text.find('"', body); q != std::string_view::npos; q = text.find('"', q + 1)) {
    size_t n = 0;
    while (n < hashes && q + 1 + n < text.size() && text[q + 1 + n] == '#') ++n;
    // The count stops at `hashes`, so surplus hashes are left outside the literal for the caller
    // to deal with.
    if (n == hashes) {
      close = q;
      break;
    }
  }
  if (close == std::string_view::npos) return fail(error_at("unterminated raw string", start, body));
  // The body is checked only once its end is known. Backslashes have no meaning here, so
  // characters are copied as they stand, except that the CR of a CRLF is dropped to match the
  // quoted forms.
  for (size_t i = body; i < close;) {
    auto [c, len] = r.at(i);
    if (c == '\r' && r.byte(i + 1) != '\n') return fail(error_at("bare CR not allowed in raw string", i, i + 1));
    if (kind == LiteralKind::RawByteString && c >= 0x80) {
      return fail(error_at("non-ASCII character in raw byte string literal", i, i + len));
    }
    if (kind == LiteralKind::RawCString && c == 0) {
      return fail(error_at("null characters in C string literals are not supported", i, i + 1));
    }
    if (value && c != '\r') value->append(text.substr(i, len));
    i += len;
  }
  LiteralScan scan;
  scan.kind = kind;
  read_suffix(r, close + 1 + hashes, scan);
  return scan;
}

// Eats `[0-9_]*` and says whether it saw a digit.
bool eat_decimal_digits(const Reader& r, size_t& pos) {
  bool any = false;
  for (char b = r.byte(pos); (b >= '0' && b <= '9') || b == '_'; b = r.byte(++pos)) any |= b != '_';
  return any;
}

// Here `e` and `E` are digits, so `0x1e5` is one integer and not a number with an exponent.
bool eat_hex_digits(const Reader& r, size_t& pos) {
  bool any = false;
  for (char b = r.byte(pos); is_hex_digit(static_cast<unsigned char>(b)) || b == '_'; b = r.byte(++pos)) {
    any |= b != '_';
  }
  return any;
}

// Eats an exponent's sign and digits after the `e`.
bool eat_exponent(const Reader& r, size_t& pos) {
  if (r.byte(pos) == '+' || r.byte(pos) == '-') ++pos;
  return eat_decimal_digits(r, pos);
}

// Requires a digit at `start`. The steps are base prefix and digits, then fraction and exponent,
// then suffix; errors in the base or exponent are raised before a suffix is looked for.
LiteralScan scan_number(const Reader& r, size_t start) {
  size_t pos = start + 1;
  int base = 10;
  if (r.byte(start) == '0') {
    char b = r.byte(pos);
    if (b == 'b' || b == 'o' || b == 'x') {
      base = b == 'b' ? 2 : b == 'o' ? 8 : 16;
      ++pos;
      size_t digits_begin = pos;
      // Binary and octal literals take all decimal digits at first. That way `0b12` is reported
      // for its digit 2 by the loop below, instead of ending after the 1 and leaving a stray 2.
      bool any = base == 16 ? eat_hex_digits(r, pos) : eat_decimal_digits(r, pos);
      if (!any) return fail(error_at("no valid digits found for number", start, pos));
      for (size_t i = digits_begin; i < pos; ++i) {
        char d = r.byte(i);
        if (d != '_' && base != 16 && d - '0' >= base) {
          return fail(error_at("invalid digit for a base " + std::to_string(base) + " literal", i, i + 1));
        }
      }
    } else {
      eat_decimal_digits(r, pos);
    }
  } else {
    eat_decimal_digits(r, pos);
  }

  LiteralKind kind = LiteralKind::Integer;
  bool empty_exponent = false;
  size_t exponent_begin = pos;
  char next = r.byte(pos);
  if (next == '.') {
    // The character after the dot decides who owns the dot. In `1..2` and `1.foo` it stays with
    // the caller and the number is an integer; in `1.5`, or with `1.` at the end of the text, it
    // belongs to a float.
    auto after = r.at(pos + 1);
    bool method_or_range = after.length && (after.code_point == '.' || is_ident_start(after.code_point));
    if (!method_or_range) {
      kind = LiteralKind::Float;
      ++pos;
      char d = r.byte(pos);
      // Without a digit after the dot no exponent is looked for: a letter `e` there starts an
      // identifier, so the test above has already left the dot alone.
      if (d >= '0' && d <= '9') {
        eat_decimal_digits(r, pos);
        if (r.byte(pos) == 'e' || r.byte(pos) == 'E') {
          exponent_begin = pos++;
          empty_exponent = !eat_exponent(r, pos);
        }
      }
    }
  } else if (next == 'e' || next == 'E') {
    kind = LiteralKind::Float;
    ++pos;
    empty_exponent = !eat_exponent(r, pos);
  }
  // Runs after the fraction and exponent are consumed, so the error covers `0x1.5` or `0b1e5` in
  // full. It also takes precedence over an empty exponent.
  if (kind == LiteralKind::Float && base != 10) {
    // Indexed by base; only 2 and 8 are looked up, since 10 never gets here and 16 is handled on
    // the next line.
    static constexpr const char* kNames[] = {"", "", "binary", "", "", "", "", "", "octal"};
    const char* name = base == 16 ? "hexadecimal" : kNames[base];
    return fail(error_at(std::string(name) + " float literal is not supported", start, pos));
  }
  if (empty_exponent) return fail(error_at("expected at least one digit in exponent", exponent_begin, pos));
  LiteralScan scan;
  scan.kind = kind;
  read_suffix(r, pos, scan);
  return scan;
}

// Requires that literal_starts_at holds for this position. The last return takes anything left
// over to be `r`, and the `b` and `c` branches take the next byte to be `r` when it is not a
// quote, without testing it.
LiteralScan scan(const Reader& r, size_t pos, std::string* value) {
  char b = r.byte(pos);
  if (b >= '0' && b <= '9') return scan_number(r, pos);
  if (b == '"') return scan_quoted(r, pos, pos, Mode::Str, LiteralKind::String, value);
  if (b == '\'') return scan_quoted(r, pos, pos, Mode::Char, LiteralKind::Char, value);
  char next = r.byte(pos + 1);
  if (b == 'b') {
    if (next == '\'') return scan_quoted(r, pos, pos + 1, Mode::Byte, LiteralKind::Byte, value);
    if (next == '"') return scan_quoted(r, pos, pos + 1, Mode::ByteStr, LiteralKind::ByteString, value);
    return scan_raw(r, pos, pos + 2, LiteralKind::RawByteString, value);
  }
  if (b == 'c') {
    if (next == '"') return scan_quoted(r, pos, pos + 1, Mode::CStr, LiteralKind::CString, value);
    return scan_raw(r, pos, pos + 2, LiteralKind::RawCString, value);
  }
  return scan_raw(r, pos, pos + 1, LiteralKind::RawString, value);
}

// Scans a text that must be exactly one literal of the wanted kinds.
Optional<LiteralError> scan_whole(std::string_view text, std::initializer_list<LiteralKind> kinds,
                                  const char* not_that_kind, LiteralScan& out, std::string* value) {
  if (size_t bad = unicode::find_invalid_utf8(text); bad != std::string_view::npos) {
    return error_at("invalid UTF-8 in literal", bad, bad + 1);
  }
  if (!literal_starts_at(text, 0)) return error_at(not_that_kind, 0, text.size());
  out = scan(Reader(text), 0, value);
  if (out.error) return std::move(out.error);
  bool wanted = false;
  for (auto k : kinds) wanted |= k == out.kind;
  // Trailing text gets the same message as a wrong kind: `"a" "b"` scans cleanly up to the first
  // closing quote and is refused here.
  if (out.end != text.size() || !wanted) return error_at(not_that_kind, 0, text.size());
  return std::nullopt;
}

}  // namespace

std::string char_for_message(char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    case '\'': return "\\'";
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  std::string digits;
  for (char32_t v = c; v != 0 || digits.empty(); v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
  return "\\u{" + digits + "}";
}

// Looks at no more than the prefix and promises nothing about the rest: `"a` starts a literal, and
// the scan then reports it as unterminated.
bool literal_starts_at(std::string_view text, size_t pos) {
  Reader r(text);
  char b = r.byte(pos);
  if (pos >= text.size()) return false;
  if ((b >= '0' && b <= '9') || b == '"' || b == '\'') return true;
  char next = r.byte(pos + 1);
  char third = r.byte(pos + 2);
  switch (b) {
    case 'b':
      return next == '\'' || next == '"' || (next == 'r' && (third == '"' || third == '#'));
    case 'c':
      return next == '"' || (next == 'r' && (third == '"' || third == '#'));
    case 'r':
      if (next == '"') return true;
      if (next != '#') return false;
      {
        auto d = r.at(pos + 2);
        // `r##"` and `r#"` pass because neither a hash nor a quote starts an identifier. `r#` at
        // the end of the text also passes, so it is reported as a broken raw string.
        return !(d.length && is_ident_start(d.code_point));  // `r#name` is a raw identifier
      }
    default:
      return false;
  }
}

LiteralScan scan_literal(std::string_view text, size_t pos) { return scan(Reader(text), pos, nullptr); }

// The minus sign is removed before scanning because the scanner knows only unsigned numbers. Just
// one is removed, so `--1` gives nullopt.
Optional<LiteralShape> classify_literal(std::string_view text) {
  std::string_view body = text;
  bool negative = !body.empty() && body[0] == '-';
  if (negative) body.remove_prefix(1);
  if (unicode::find_invalid_utf8(body) != std::string_view::npos || !literal_starts_at(body, 0)) return std::nullopt;
  LiteralScan s = scan(Reader(body), 0, nullptr);
  if (s.error || s.end != body.size()) return std::nullopt;
  // The sign is acceptable only in front of a number; `-"a"` scans well after the sign is removed
  // and must be refused here.
  if (negative && s.kind != LiteralKind::Integer && s.kind != LiteralKind::Float) return std::nullopt;
  return LiteralShape{s.kind, body.substr(s.suffix_start)};
}

Result<StringValue> decode_string(std::string_view text, Span span) {
  LiteralScan s;
  StringValue out;
  if (auto e = scan_whole(text, {LiteralKind::String, LiteralKind::RawString}, "expected a string literal", s,
                          &out.value)) {
    // Only the message survives. The byte range inside the literal is dropped, and the error is
    // placed at the span of the whole token.
    return Error(span, std::move(e->message));
  }
  out.suffix = std::string(text.substr(s.suffix_start));
  return out;
}

Result<StringValue> decode_string(const Literal& literal) {
  // A literal built from a value stores that value undecoded by any rule, so it is returned
  // directly; running it through the decoder would misread its quotes and backslashes.
  if (literal.origin == LiteralOrigin::String) return StringValue{literal.stored, ""};
  return decode_string(literal.text(), literal.span);
}

Result<ByteStringValue> decode_byte_string(std::string_view text, Span span) {
  LiteralScan s;
  ByteStringValue out;
  if (auto e = scan_whole(text, {LiteralKind::ByteString, LiteralKind::RawByteString},
                          "expected a byte string literal", s, &out.bytes)) {
    return Error(span, std::move(e->message));
  }
  out.suffix = std::string(text.substr(s.suffix_start));
  return out;
}

Result<ByteStringValue> decode_byte_string(const Literal& literal) {
  // As with strings, `stored` already holds the plain bytes when the literal was built from a
  // value; other origins are rendered and decoded.
  if (literal.origin == LiteralOrigin::ByteString) return ByteStringValue{literal.stored, ""};
  return decode_byte_string(literal.text(), literal.span);
}

Result<IntegerValue> decode_integer(std::string_view text, Span span) {
  LiteralScan s;
  if (auto e = scan_whole(text, {LiteralKind::Integer}, "expected an integer literal", s, nullptr)) {
    return Error(span, std::move(e->message));
  }
  // The scan has checked the digits against the base, so the loop below can use hex_value for
  // every base. The suffix must be cut off first, or letters such as the `u` of `1u8` would be
  // read as digits.
  std::string_view digits = text.substr(0, s.suffix_start);
  uint64_t base = 10;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'o' || digits[1] == 'x')) {
    base = digits[1] == 'b' ? 2 : digits[1] == 'o' ? 8 : 16;
    digits.remove_prefix(2);
  }
  IntegerValue out;
  for (char d : digits) {
    if (d == '_') continue;
    uint64_t v = hex_value(static_cast<unsigned char>(d));
    // Tests for overflow before multiplying. In base 10 with 1844674407370955161 so far, a next
    // digit of 5 gives a limit of exactly that number and passes as the largest u64; a 6 lowers
    // the limit by one and fails.
    if (out.value > (UINT64_MAX - v) / base) return Error(span, "integer literal is too large");
    out.value = out.value * base + v;
  }
  out.suffix = std::string(text.substr(s.suffix_start));
  return out;
}

Result<IntegerValue> decode_integer(const Literal& literal) {
  // Goes through the text for every origin, so the suffix of a literal built by Literal::integer
  // is parsed back out of it.
  return decode_integer(literal.text(), literal.span);
}

std::string debug_str(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_debug_str(out, text);
  return out;
}

void append_debug_str(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t pos = 0; pos < text.size();) {
    // Printable ASCII other than the quote and the backslash stands for
    // itself, and most values hold nothing else.
    if (auto b = static_cast<unsigned char>(text[pos]); b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      out += char(b);
      ++pos;
      continue;
    }
    auto d = unicode::decode_utf8(text, pos);
    // Bytes that are not UTF-8 cannot be in a `str`; they show as U+FFFD so
    // that the result is still a well-formed literal.
    char32_t c = d.length ? d.code_point : 0xFFFD;
    // A failed decode advances by one byte, so each undecodable byte yields its own U+FFFD and the
    // loop still moves on.
    size_t len = d.length ? d.length : 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      default:
        if (unicode::is_grapheme_extend(c) || !unicode::is_printable(c)) {
          std::string digits;
          // Zero cannot get here because it has its own case above, so at least one digit is
          // produced.
          for (char32_t v = c; v != 0; v >>= 4) digits.insert(digits.begin(), kHex[v & 0xF]);
          out += "\\u{" + digits + "}";
        } else if (d.length) {
          // A decoded character is copied with its original bytes; only the replacement character
          // has to be encoded anew.
          out.append(text.substr(pos, len));
        } else {
          unicode::append_utf8(out, c);
        }
    }
    pos += len;
  }
  out += '"';
}

std::string byte_string_text(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "b\"";
  for (char ch : bytes) {
    // The conversion to unsigned matters for bytes from 0x80 up: with a signed char, the shift
    // that picks the high digit would give a negative index.
    auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (b >= 0x20 && b < 0x7F) {
          out += ch;
        } else {
          out += "\\x";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
        }
    }
  }
  out += '"';
  return out;
}

// `stored` receives the value itself, without quotes or escapes; they are added when text() is
// called.
Literal Literal::string(std::string_view value, Span span) {
  Literal lit;
  lit.origin = LiteralOrigin::String;
  // The value crosses into the compiler as a `str`: keep it valid UTF-8.
  if (unicode::find_invalid_utf8(value) == std::string_view::npos) {
    lit.stored = std::string(value);
  } else {
    // Rendering and decoding again replaces each undecodable byte with U+FFFD and keeps everything
    // else. The result is used unchecked, which relies on debug_str producing a string literal
    // that decode_string accepts.
    lit.stored = decode_string(debug_str(value))->value;
  }
  lit.span = span;
  return lit;
}

// Any bytes will do, so there is no UTF-8 check as in Literal::string; those outside printable
// ASCII are escaped on rendering.
Literal Literal::byte_string(std::string_view bytes, Span span) {
  Literal lit;
  lit.origin = LiteralOrigin::ByteString;
  lit.stored = std::string(bytes);
  lit.span = span;
  return lit;
}

Literal Literal::integer(uint64_t value, std::string_view suffix, Span span) {
  Literal lit;
  lit.origin = LiteralOrigin::Integer;
  if (suffix == "") {
    lit.suffix = IntegerSuffix::None;
  } else if (suffix == "u32") {
    lit.suffix = IntegerSuffix::U32;
  } else if (suffix == "u64") {
    lit.suffix = IntegerSuffix::U64;
  } else if (suffix == "usize") {
    lit.suffix = IntegerSuffix::Usize;
  } else {
    // The set of suffixes is closed: an unlisted one, such as `i8`, panics instead of being
    // dropped, since dropping it would change the type of the literal.
    panic("internal error: unsupported integer literal suffix `" + std::string(suffix) + "`");
  }
  // Digits and suffix are kept apart and joined only by append_literal_text, so 42 with `u32` is
  // stored as `42` and rendered as `42u32`.
  lit.stored = std::to_string(value);
  lit.span = span;
  return lit;
}

// What the compiler writes for the literals it builds from a value.
std::string Literal::text() const {
  std::string out;
  append_literal_text(out, origin, suffix, stored);
  return out;
}

// What `stored` means depends on the origin: source text is appended as it is, string and byte
// values are escaped and quoted, and integers are digits that still need their suffix. `suffix` is
// ignored except for integers.
void append_literal_text(std::string& out, LiteralOrigin origin, IntegerSuffix suffix, std::string_view stored) {
  switch (origin) {
    case LiteralOrigin::Source: break;
    case LiteralOrigin::String: append_debug_str(out, stored); return;
    case LiteralOrigin::ByteString: out += byte_string_text(stored); return;
    case LiteralOrigin::Integer:
      out += stored;
      out += suffix_text(suffix);
      return;
  }
  out += stored;
}

}  // namespace syntax
