// Tables of literal codec cases: decoding string, byte-string and integer
// literals, classifying literal text, and rendering values as literal text
// exactly as the compiler's literal constructors do.
#include "syntax/literal.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/optional.h"
#include "syntax/panic.h"

namespace syntax {
namespace {

// Each row is decoded through the text overload, so scanning, escapes and suffix are covered
// together. The `r` rows show that backslashes stay literal there and that a quote with too few
// hashes does not close the body.
TEST(DecodeString, AppliesEveryEscapeAndKeepsTheSuffix) {
  struct Case {
    const char* text;
    // A std::string and not a pointer, because one expected value contains a NUL and needs its
    // explicit length of 6.
    std::string value;
    const char* suffix;
  };
  const Case cases[] = {
      {R"("abc")", "abc", ""},
      {R"("a\"b\\c")", "a\"b\\c", ""},
      {R"("\t\r\n\0\'\"")", std::string("\t\r\n\0'\"", 6), ""},
      {R"("\x41\x7f")", "A\x7f", ""},
      {R"("\u{e9}\u{1F600}\u{1_0}\u{000041}")", "é\U0001F600\x10" "A", ""},
      {"\"line\\\n      next\"", "linenext", ""},
      {"\"a\\\n\n \t b\"", "ab", ""},  // a continuation skips blank lines too
      {"\"a\r\nb\"", "a\nb", ""},
      {R"("é'")", "é'", ""},
      {R"("a"suf)", "a", "suf"},
      {R"(r"a\nb")", "a\\nb", ""},
      {R"(r#"a"b"#)", "a\"b", ""},
      {R"(r##"x"#"##s)", "x\"#", "s"},
      {"r\"a\r\nb\"", "a\nb", ""},
  };
  for (const auto& c : cases) {
    auto decoded = decode_string(c.text);
    // Stops at the first failure, because reading the value of a failed result would be invalid;
    // the message shows which row failed and why.
    ASSERT_TRUE(decoded) << c.text << ": " << decoded.error().message();
    EXPECT_EQ(decoded->value, c.value) << c.text;
    EXPECT_EQ(decoded->suffix, c.suffix) << c.text;
  }
}

// The first rows fail at different stages yet share one message: `b"a"` scans well but is the
// wrong kind, `"a" "b"` has text left over, and `abc` and the empty text start no literal. The
// later rows carry the scanner's own message.
TEST(DecodeString, InvalidTextIsAnErrorAtTheGivenSpan) {
  const std::pair<const char*, const char*> cases[] = {
      {R"(b"a")", "expected a string literal"},
      {R"("a" "b")", "expected a string literal"},
      {"abc", "expected a string literal"},
      {"", "expected a string literal"},
      {R"("a)", "unterminated double quote string"},
      {R"("\q")", "unknown character escape: `q`"},
      {R"("\xFF")", "out of range hex escape"},
      {"\"\xC3\"", "invalid UTF-8 in literal"},
  };
  for (const auto& [text, message] : cases) {
    // An explicit span shows that errors are placed at the caller's token and not at the offset
    // inside the text, such as that of the bad escape.
    auto decoded = decode_string(text, Span{5});
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error().message(), message) << text;
    EXPECT_EQ(decoded.error().span(), Span{5}) << text;
  }
}

TEST(DecodeByteString, GivesBytes) {
  auto decoded = decode_byte_string(R"(b"a\xff\0\n\"")");
  ASSERT_TRUE(decoded);
  // The length of 5 is given because the expected bytes contain a NUL, at which a plain C string
  // would be cut short.
  EXPECT_EQ(decoded->bytes, std::string("a\xff\0\n\"", 5));
  auto raw = decode_byte_string(R"(br#"\x"#xs)");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->bytes, "\\x");
  EXPECT_EQ(raw->suffix, "xs");
  auto unicode = decode_byte_string(R"(b"\u{41}")");
  ASSERT_FALSE(unicode);
  EXPECT_EQ(unicode.error().message(), "unicode escape in byte string literal");
  EXPECT_FALSE(decode_byte_string(R"("a")"));
}

// The limits are tried from both sides: the largest u64 is accepted in decimal and in hex, and the
// next value up is refused in both.
TEST(DecodeInteger, ReadsEveryBaseAndDetectsOverflow) {
  struct Case {
    const char* text;
    uint64_t value;
    const char* suffix;
  };
  const Case cases[] = {
      {"0", 0, ""},
      {"1_000u32", 1000, "u32"},
      {"0xFF", 255, ""},
      {"0x_dead_BEEF_usize", 0xdeadbeef, "usize"},
      {"0b1010", 10, ""},
      {"0o17", 15, ""},
      {"1f32", 1, "f32"},  // a float by its suffix, an integer by its text
      {"18446744073709551615", UINT64_MAX, ""},
      {"0xffff_ffff_ffff_ffffu64", UINT64_MAX, "u64"},
  };
  for (const auto& c : cases) {
    auto decoded = decode_integer(c.text);
    ASSERT_TRUE(decoded) << c.text << ": " << decoded.error().message();
    EXPECT_EQ(decoded->value, c.value) << c.text;
    EXPECT_EQ(decoded->suffix, c.suffix) << c.text;
  }
  // A float is refused by its kind even when its value is whole, as in `1.0` and `1e3`. A digit
  // outside the base is reported by the scanner before any value is computed.
  const std::pair<const char*, const char*> errors[] = {
      {"18446744073709551616", "integer literal is too large"},
      {"0x1_0000_0000_0000_0000", "integer literal is too large"},
      {"1.0", "expected an integer literal"},
      {"1e3", "expected an integer literal"},
      {"\"1\"", "expected an integer literal"},
      {"0b12", "invalid digit for a base 2 literal"},
  };
  for (const auto& [text, message] : errors) {
    auto decoded = decode_integer(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error().message(), message) << text;
  }
}

// The underscore goes to different sides: in `b"a"_x` it begins the suffix, while in `0x1F_u8` it
// is taken with the digits.
TEST(ClassifyLiteral, GivesKindAndSuffix) {
  struct Case {
    const char* text;
    LiteralKind kind;
    const char* suffix;
  };
  const Case cases[] = {
      {R"("a"x)", LiteralKind::String, "x"},
      {R"(r#"a"#)", LiteralKind::RawString, ""},
      {"b'a'", LiteralKind::Byte, ""},
      {R"(b"a"_x)", LiteralKind::ByteString, "_x"},
      {R"(br"a")", LiteralKind::RawByteString, ""},
      {R"(c"a")", LiteralKind::CString, ""},
      {R"(cr#"a"#)", LiteralKind::RawCString, ""},
      {"'a'", LiteralKind::Char, ""},
      {"0x1F_u8", LiteralKind::Integer, "u8"},
      {"-7i32", LiteralKind::Integer, "i32"},
      {"1.", LiteralKind::Float, ""},
      {"1.5e-3f32", LiteralKind::Float, "f32"},
      {"-2.5", LiteralKind::Float, ""},
  };
  for (const auto& c : cases) {
    auto shape = classify_literal(c.text);
    ASSERT_TRUE(shape) << c.text;
    EXPECT_EQ(shape->kind, c.kind) << c.text;
    EXPECT_EQ(shape->suffix, c.suffix) << c.text;
  }
  // Each text fails for its own reason: `1..2` and `1.foo` stop after the 1, `r#a` is a raw
  // identifier, `-"a"` puts a sign before something that is not a number, and `--1` keeps a second
  // sign.
  for (const char* not_one_literal : {"", "a", "1 2", "\"a", "1..2", "-\"a\"", "--1", "'a", "r#a", "1.foo"}) {
    EXPECT_FALSE(classify_literal(not_one_literal)) << not_one_literal;
  }
}

// Values are std::string so that the NUL row keeps its single byte. The rows `é` and `e` with
// U+0301 look alike but differ: the precomposed letter is kept, the combining mark is escaped.
TEST(DebugStr, RendersAsRustDebugOfAStr) {
  const std::pair<std::string, const char*> cases[] = {
      {"plain text", R"("plain text")"},
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"it's", R"("it's")"},  // a single quote is left alone
      {"\t\r\n", R"("\t\r\n")"},
      {std::string("\0", 1), R"("\0")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"é", R"("é")"},
      {"e\u0301", R"("e\u{301}")"},       // a combining mark extends a grapheme
      {"\u0301", R"("\u{301}")"},
      {"\u00A0\u2028\u3000", R"("\u{a0}\u{2028}\u{3000}")"},  // separators other than the space
      {"\u200B\uFEFF", R"("\u{200b}\u{feff}")"},              // format characters
      {"\uE000", R"("\u{e000}")"},                            // private use
      {"\u0378", R"("\u{378}")"},                             // unassigned
      {"\U0001F600 变量", "\"\U0001F600 变量\""},
      {"bad\xFF", "\"bad\uFFFD\""},  // not UTF-8: shown as the replacement character
  };
  for (const auto& [value, rendered] : cases) EXPECT_EQ(debug_str(value), rendered) << rendered;
}

// Besides the exact text, this checks the property callers depend on: decoding the rendered text
// gives back the original value, including for control, combining and format characters.
TEST(LiteralString, IsTheDebugRenderingAndDecodesBack) {
  Literal lit = Literal::string("say \"hi\"\n", Span{3});
  EXPECT_EQ(lit.origin, LiteralOrigin::String);
  EXPECT_EQ(lit.stored, "say \"hi\"\n");
  EXPECT_EQ(lit.text(), R"("say \"hi\"\n")");
  EXPECT_EQ(lit.span, Span{3});
  // The first value has an embedded NUL, hence its explicit length of 9.
  for (std::string value : {std::string("a\\b\"c\td\0e", 9), std::string("é\u0301\u200B\U0001F600'"),
                            std::string("\x01\x7f\u2029 ")}) {
    auto decoded = decode_string(Literal::string(value).text());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->value, value);
  }
  // A value that is not UTF-8 cannot reach the compiler as a `str`.
  EXPECT_EQ(Literal::string("a\xFF").stored, "a\uFFFD");
}

// The stored bytes stay as given and only the text is escaped: `é` is the two bytes C3 A9, so it
// becomes two `\xNN` escapes and not one character.
TEST(LiteralByteString, EscapesAsTheCompilerDoes) {
  Literal lit = Literal::byte_string("é");
  EXPECT_EQ(lit.origin, LiteralOrigin::ByteString);
  EXPECT_EQ(lit.stored, "é");
  // Lowercase hex, as the compiler's byte-string constructor writes it.
  EXPECT_EQ(lit.text(), R"(b"\xc3\xa9")");
  EXPECT_EQ(Literal::byte_string(std::string("a\0\t\r\n\\\"' ~\x7f", 11)).text(), R"(b"a\0\t\r\n\\\"' ~\x7f")");
  // All 256 byte values pass through rendering and decoding, so a byte escaped in a form the
  // decoder reads differently would show up here.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
  auto decoded = decode_byte_string(Literal::byte_string(every_byte).text());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->bytes, every_byte);
}

// The suffix is checked both in the text and as the separate enum field, since `stored` must hold
// the digits alone.
TEST(LiteralInteger, WritesDigitsAndSuffix) {
  EXPECT_EQ(Literal::integer(0).text(), "0");
  EXPECT_EQ(Literal::integer(42, "u32").text(), "42u32");
  EXPECT_EQ(Literal::integer(UINT64_MAX, "u64").text(), "18446744073709551615u64");
  Literal lit = Literal::integer(2, "usize", Span{9});
  EXPECT_EQ(lit.origin, LiteralOrigin::Integer);
  EXPECT_EQ(lit.stored, "2");
  EXPECT_EQ(lit.suffix, IntegerSuffix::Usize);
  EXPECT_EQ(lit.span, Span{9});
  // `i8` is a real Rust suffix but not one that Literal::integer supports, so it must panic and
  // not yield a literal without a suffix.
  EXPECT_THROW(Literal::integer(1, "i8"), Panic);
}

}  // namespace
}  // namespace syntax
