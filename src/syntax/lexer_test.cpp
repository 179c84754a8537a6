// Tables of lexer cases: token shapes and spacing as the compiler produces
// them, spans as line:col, and the error (message and place) of malformed
// text.
#include "syntax/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/literal.h"

namespace syntax {
namespace {

// Tokens as a compact text: identifiers as written, joint punctuation with a
// `J` after it, literals as `lit(TEXT)`, groups with their delimiters.
void dump(TokenView tokens, std::string& out) {
  // The separator depends on the last character already written, so nested calls append to the
  // same `out`. No space follows an opening delimiter or precedes a closing one: `(a+)` becomes
  // `(a +)`.
  for (auto tree : tokens) {
    if (!out.empty() && out.back() != '(' && out.back() != '[' && out.back() != '{') out += ' ';
    if (auto g = tree.group()) {
      // Both tables are indexed by the numeric value of the delimiter, so their order must stay
      // that of the enum: parenthesis, brace, bracket, none.
      static constexpr const char* kOpen[] = {"(", "{", "[", "<none>("};
      static constexpr const char* kClose[] = {")", "}", "]", ")"};
      out += kOpen[static_cast<int>(g->delimiter)];
      dump(g->stream, out);
      out += kClose[static_cast<int>(g->delimiter)];
    } else if (auto i = tree.ident()) {
      out += i->to_string();
    } else if (auto p = tree.punct()) {
      out += p->ch;
      if (p->is_joint()) out += 'J';
    } else if (auto l = tree.literal()) {
      out += "lit(" + l->text() + ")";
    }
  }
}

// A failure becomes text too, so a table row can expect an error. Its span is dropped; the tests
// with a SourceMap cover places.
std::string dump(std::string_view text) {
  auto tokens = lex(text);
  if (!tokens) return "error: " + tokens.error().message();
  std::string out;
  dump(*tokens, out);
  return out;
}

// An input and the dump expected for it. Both are C strings, so a row cannot hold a NUL byte.
struct Case {
  const char* text;
  const char* tokens;
};

// Uses EXPECT, so one wrong row does not hide the rows after it.
void check_table(const std::vector<Case>& cases) {
  for (auto c : cases) EXPECT_EQ(dump(c.text), c.tokens) << "input: " << c.text;
}

TEST(Lexer, IdentifiersAndRawIdentifiers) {
  check_table({
      {"a _b c9 _", "a _b c9 _"},
      {"é 变量 a\u0301b", "é 变量 a\u0301b"},  // XID start and continue beyond ASCII
      {"r#type r#a", "r#type r#a"},
      {"$crate $x $crates", "$crate $ x $ crates"},
      {"br bx cr c", "br bx cr c"},  // prefixes that are not followed by a quote are names
  });
  // The dump prints `r#type` as one word, which cannot show how it is stored. The raw marker must
  // be in the flag and not in the text.
  auto tokens = lex("r#type type");
  ASSERT_TRUE(tokens);
  EXPECT_TRUE((*tokens)[0].ident()->raw);
  EXPECT_EQ((*tokens)[0].ident()->text, "type");
  EXPECT_FALSE((*tokens)[1].ident()->raw);
}

// Spacing depends on the very next character, not on whether an operator is formed. In `>>=` the
// first `>` is followed by `>` and the second by `=`, so both are joint; the `=` meets a space and
// is alone.
TEST(Lexer, PunctuationSpacing) {
  check_table({
      {"a::b", "a :J : b"},
      {"-> << >>= => ..=", "-J > <J < >J >J = =J > .J .J ="},
      {"> >", "> >"},
      {"+-x", "+J - x"},          // any two adjacent puncts are joint, operator or not
      {"&'a", "& 'J a"},          // a lifetime is not a punct for the one before it
      {"+/// d\nx", "+ # [doc = lit(\" d\")] x"},  // nor is a comment
      {"a+ (b)", "a + (b)"},
      {"(a+)", "(a +)"},          // the last punct of a group is alone
      {"#![x]", "#J ! [x]"},
      {"$$crate", "$ $crate"},
      {"#", "#"},
  });
}

// A quote after a single character makes a character literal; without it the apostrophe starts a
// lifetime of two tokens. So `'a'` is one literal, while `'a` is a joint `'` followed by `a`.
TEST(Lexer, LifetimesAgainstCharacters) {
  check_table({
      {"'a", "'J a"},
      {"'a'", "lit('a')"},
      {"'\\''", "lit('\\'')"},
      {"'r#a", "'J r#a"},
      {"'_", "'J _"},
      {"'static str", "'J static str"},
      {"'é 'é'", "'J é lit('é')"},
      {"<'a, 'b>", "< 'J a , 'J b >"},
      {"' ' '\\n' '\\u{1F600}'", "lit(' ') lit('\\n') lit('\\u{1F600}')"},
      {"'a'suffix", "lit('a'suffix)"},
  });
}

// What follows a dot decides whether it belongs to the number. A digit continues it (`1.5`), and a
// second dot or the start of a name leaves it out, so `1..2` begins with `1` and `1.e5` is three
// tokens. Otherwise the dot is kept, as in `1.` before a space or `)`. A number takes at most one
// dot, hence `0.1.2` is `0.1`, a dot and `2`. The sign is a punct of its own.
TEST(Lexer, Numbers) {
  check_table({
      {"1 1. 1.5 1e5 1E+5 1.5e-3f32 2.0_f64", "lit(1) lit(1.) lit(1.5) lit(1e5) lit(1E+5) lit(1.5e-3f32) lit(2.0_f64)"},
      {"0x1F_u8 0b1010 0o17 1_000i64 0xdead_beef 1f32", "lit(0x1F_u8) lit(0b1010) lit(0o17) lit(1_000i64) lit(0xdead_beef) lit(1f32)"},
      {"1..2", "lit(1) .J . lit(2)"},
      {"1.foo()", "lit(1) . foo ()"},
      {"1._x", "lit(1) . _x"},
      {"1.e5", "lit(1) . e5"},
      {"x.0.1", "x . lit(0.1)"},
      {"0.1.2", "lit(0.1) . lit(2)"},
      {"1.)", "error: unexpected closing delimiter: `)`"},
      {"(1.)", "(lit(1.))"},
      {"0", "lit(0)"},
      {"-1", "- lit(1)"},
  });
}

// The literal's text is kept exactly as written: escapes, line continuations and CRLF stay
// undecoded, and prefix, hashes and suffix belong to the token. The raw C++ strings let
// backslashes reach the lexer unchanged.
TEST(Lexer, StringForms) {
  check_table({
      {R"("a" "a\"b" "\u{301}"suf)", R"(lit("a") lit("a\"b") lit("\u{301}"suf))"},
      {R"(r"a\b" r#"a"b"# r##"x"#y"## r#"x"#s)", R"(lit(r"a\b") lit(r#"a"b"#) lit(r##"x"#y"##) lit(r#"x"#s))"},
      {R"(b'a' b'\xFF' b"ab\x80" br"a" br#"a"#)", R"(lit(b'a') lit(b'\xFF') lit(b"ab\x80") lit(br"a") lit(br#"a"#))"},
      {R"(c"abc" c"\u{e9}" cr"x" cr#"x"#)", R"(lit(c"abc") lit(c"\u{e9}") lit(cr"x") lit(cr#"x"#))"},
      {"\"line\\\n    continued\"", "lit(\"line\\\n    continued\")"},
      {"\"a\r\nb\"", "lit(\"a\r\nb\")"},
      {"\"é\"", "lit(\"é\")"},
  });
}

TEST(Lexer, CommentsAndDocComments) {
  check_table({
      {"a // x\nb", "a b"},
      {"a /* x /* nested */ still */ b", "a b"},
      {"/**/ /***/ //// x\n a", "a"},  // not doc comments
      {"/// text\nx", "# [doc = lit(\" text\")] x"},
      {"//! inner\nx", "# ! [doc = lit(\" inner\")] x"},
      {"/** block */ x", "# [doc = lit(\" block \")] x"},
      {"/*! inner */", "# ! [doc = lit(\" inner \")]"},
      {"/** a /* b */ c */", "# [doc = lit(\" a /* b */ c \")]"},
      {"/// it's \"q\" \\ é\u0301\n", R"(# [doc = lit(" it's \"q\" \\ é\u{301}")])"},
      {"///\r\nx", "# [doc = lit(\"\")] x"},
      {"a\u0085b\u200Ec\u2028d\te\x0B", "a b c d e"},  // Pattern_White_Space
  });
}

TEST(Lexer, DocCommentTokensCarryTheCommentSpanAndACookedString) {
  SourceMap map;
  std::string text = "x /// a \"b\"\ny";
  uint32_t file = map.add_file("t.rs", text);
  FileSpanSource spans(map, file);
  auto tokens = lex(text, spans);
  ASSERT_TRUE(tokens);
  // The comment counts as two trees, `#` and the bracket group, between `x` and `y`.
  ASSERT_EQ(tokens->size(), 4u);
  TokenTree hash = (*tokens)[1];
  GroupRef bracket = *(*tokens)[2].group();
  EXPECT_EQ(map.describe(hash.span()), "1:3");
  // The comment is nine characters from column 3, so its exclusive end is column 12; the newline
  // is not part of it.
  EXPECT_EQ(map.describe_end(hash.span()), "1:12");
  for (auto t : bracket.stream) EXPECT_EQ(map.describe(t.span()), "1:3");
  EXPECT_EQ(map.describe(bracket.open_span), "1:3");
  LiteralRef doc = *bracket.stream[2].literal();
  // The doc text is stored as a plain value with no quotes or escapes, and `text()` builds the
  // quoted form from it. Code that reads `stored` for such a literal must not unescape it again.
  EXPECT_EQ(doc.origin, LiteralOrigin::String);
  EXPECT_EQ(doc.stored, " a \"b\"");
  EXPECT_EQ(doc.text(), R"(" a \"b\"")");
}

TEST(Lexer, GroupsAndTheirSpans) {
  EXPECT_EQ(dump("f(a, [b], {c})"), "f (a , [b] , {c})");
  SourceMap map;
  std::string text = "a (\n  b [c]\n)";
  uint32_t file = map.add_file("t.rs", text);
  FileSpanSource spans(map, file);
  auto tokens = lex(text, spans);
  ASSERT_TRUE(tokens);
  GroupRef paren = *(*tokens)[1].group();
  EXPECT_EQ(map.describe(paren.span), "1:3");
  // A group's span runs from its opening delimiter to just past the closing one. The `)` sits at
  // 3:1, so the group ends at 3:2, and likewise `[c]` covers 2:5 to 2:8.
  EXPECT_EQ(map.describe_end(paren.span), "3:2");
  EXPECT_EQ(map.describe(paren.open_span), "1:3");
  EXPECT_EQ(map.describe(paren.close_span), "3:1");
  TokenTree b = paren.stream[0];
  EXPECT_EQ(map.describe(b.span()), "2:3");
  GroupRef bracket = *paren.stream[1].group();
  EXPECT_EQ(map.describe(bracket.span), "2:5");
  EXPECT_EQ(map.describe_end(bracket.span), "2:8");
  EXPECT_EQ(map.describe(bracket.stream[0].span()), "2:6");
}

TEST(Lexer, TokenSpansCoverTheirOwnBytes) {
  SourceMap map;
  std::string text = "é 'ab r#x \"s\"x\n  1.5e3 ::";
  uint32_t file = map.add_file("t.rs", text);
  FileSpanSource spans(map, file);
  auto tokens = lex(text, spans);
  ASSERT_TRUE(tokens);
  std::string got;
  // Eight tokens are expected: the lifetime counts as two with a span each, `r#x` and `"s"x` are
  // one token each including prefix and suffix, and `::` is two puncts.
  for (auto t : *tokens) got += map.describe(t.span()) + "-" + map.describe_end(t.span()) + " ";
  // Columns count characters: `é` is one column, two bytes.
  EXPECT_EQ(got, "1:1-1:2 1:3-1:4 1:4-1:6 1:7-1:10 1:11-1:15 2:3-2:8 2:9-2:10 2:10-2:11 ");
}

// The positions are ignored by this source, so delimiters and tokens inside a group carry the same
// span as the rest.
TEST(Lexer, FixedSpanSourceGivesEveryTokenItsSpan) {
  auto tokens = lex("a (b) /// d\n", Span{7});
  ASSERT_TRUE(tokens);
  EXPECT_EQ((*tokens)[0].span(), Span{7});
  GroupRef g = *(*tokens)[1].group();
  EXPECT_EQ(g.open_span, Span{7});
  EXPECT_EQ(g.close_span, Span{7});
  EXPECT_EQ(g.stream[0].span(), Span{7});
}

// An empty message marks text that must lex, and its places are then unused. The end is exclusive,
// so `1:3` to `1:4` is one character.
struct ErrorCase {
  const char* text;
  const char* message;
  const char* start;  // line:col
  const char* end;
};

// Unterminated text is reported at its opening, prefix included, not at the end of input: for
// `r##"abc"#` that is `r##"`, columns 1 to 5. A bad escape is reported at the escape or at the
// character that spoils it, so `\x4` is named whole but in `\xg0` just the `g`.
TEST(Lexer, MalformedTextGivesAnErrorAtTheOffendingBytes) {
  const ErrorCase cases[] = {
      {"a )", "unexpected closing delimiter: `)`", "1:3", "1:4"},
      {"(a]", "mismatched closing delimiter: `]`", "1:3", "1:4"},
      {"x (a [b]\n", "unclosed delimiter: `(`", "1:3", "1:4"},
      {"x \"abc", "unterminated double quote string", "1:3", "1:4"},
      {"b\"abc", "unterminated double quote byte string", "1:1", "1:3"},
      {"c\"abc", "unterminated C string", "1:1", "1:3"},
      {"r#\"abc\"", "unterminated raw string", "1:1", "1:4"},
      {"r##\"abc\"#", "unterminated raw string", "1:1", "1:5"},
      {"br##x", "found invalid character; only `#` is allowed in raw string delimitation: x", "1:5", "1:6"},
      {"'a", "", "", ""},  // a lifetime, not an error
      {"x '", "unterminated character literal", "1:3", "1:4"},
      {"' ", "unterminated character literal", "1:1", "1:2"},
      {"b'a", "unterminated byte constant", "1:1", "1:3"},
      {"''", "empty character literal", "1:1", "1:3"},
      {"'ab'", "character literal may only contain one codepoint", "1:1", "1:5"},
      {"b'ab'", "byte literal may only contain one byte", "1:2", "1:6"},
      {"'''", "character constant must be escaped: `\\'`", "1:2", "1:3"},
      {"'\t'", "character constant must be escaped: `\\t`", "1:2", "1:3"},
      {"'1a", "lifetimes cannot start with a number", "1:1", "1:4"},
      {"/* a /* b */", "unterminated block comment", "1:1", "1:3"},
      {"/** a", "unterminated block doc-comment", "1:1", "1:3"},
      {"\"a\\qb\"", "unknown character escape: `q`", "1:3", "1:5"},
      {"b\"\\u{41}\"", "unicode escape in byte string literal", "1:3", "1:9"},
      {"\"\\x80\"", "out of range hex escape", "1:2", "1:6"},
      {"\"\\x4\"", "numeric character escape is too short", "1:2", "1:5"},
      {"\"\\xg0\"", "invalid character in numeric character escape: `g`", "1:4", "1:5"},
      {"\"\\u{D800}\"", "invalid unicode character escape", "1:2", "1:10"},
      {"\"\\u{110000}\"", "invalid unicode character escape", "1:2", "1:12"},
      {"\"\\u{1234567}\"", "overlong unicode escape", "1:2", "1:13"},
      {"\"\\u{}\"", "empty unicode escape", "1:2", "1:6"},
      {"\"\\u{_1}\"", "invalid start of unicode escape: `_`", "1:5", "1:6"},
      {"\"\\u{12\"", "unterminated unicode escape", "1:2", "1:7"},
      {"\"\\u{1x}\"", "invalid character in unicode escape: `x`", "1:6", "1:7"},
      {"\"\\u41\"", "incorrect unicode escape sequence", "1:2", "1:4"},
      {"b\"é\"", "non-ASCII character in byte string literal", "1:3", "1:4"},
      {"br\"é\"", "non-ASCII character in raw byte string literal", "1:4", "1:5"},
      {"c\"\\0\"", "null characters in C string literals are not supported", "1:3", "1:5"},
      {"\"a\rb\"", "bare CR not allowed in string, use \\r instead", "1:3", "1:4"},
      {"\"x\"_", "underscore literal suffix is not allowed", "1:4", "1:5"},
      {"0x", "no valid digits found for number", "1:1", "1:3"},
      {"0b102", "invalid digit for a base 2 literal", "1:5", "1:6"},
      {"0o8", "invalid digit for a base 8 literal", "1:3", "1:4"},
      {"1e", "expected at least one digit in exponent", "1:2", "1:3"},
      {"1.0e+_", "expected at least one digit in exponent", "1:4", "1:7"},
      {"0x1.5", "hexadecimal float literal is not supported", "1:1", "1:6"},
      {"r#crate", "`crate` cannot be a raw identifier", "1:1", "1:8"},
      {"a € b", "unknown start of token: \\u{20ac}", "1:3", "1:4"},
      {"a\u00A0b", "unknown start of token: \\u{a0}", "1:2", "1:3"},  // not Pattern_White_Space
      {"a\\b", "unknown start of token: \\", "1:2", "1:3"},
      {"a\x01", "unknown start of token: \\u{1}", "1:2", "1:3"},
      {"ok \xC3\x28", "invalid UTF-8 in source text", "1:4", "1:5"},
      {"\"\xFF\"", "invalid UTF-8 in source text", "1:2", "1:3"},
      {"/// a\rb\n", "bare CR not allowed in doc-comment", "1:6", "1:7"},
  };
  for (auto c : cases) {
    // A new map for each row keeps positions independent of the rows before it.
    SourceMap map;
    uint32_t file = map.add_file("t.rs", c.text);
    FileSpanSource spans(map, file);
    auto tokens = lex(c.text, spans);
    // This row must be settled before the code below, which reads an error that a successful
    // result does not have.
    if (c.message[0] == '\0') {
      EXPECT_TRUE(tokens) << "input: " << c.text;
      continue;
    }
    // ASSERT leaves the whole test, so later rows do not run after a wrongly accepted input. It
    // also guards the calls to `error()` that follow.
    ASSERT_FALSE(tokens) << "input: " << c.text;
    EXPECT_EQ(tokens.error().message(), c.message) << "input: " << c.text;
    EXPECT_EQ(map.describe(tokens.error().span()), c.start) << "input: " << c.text;
    EXPECT_EQ(map.describe_end(tokens.error().span()), c.end) << "input: " << c.text;
  }
}

TEST(Lexer, TextThatIsNotUtf8IsAnErrorAtTheFirstBadByte) {
  // Each number is the zero-based byte offset where the bad sequence starts, so a surrogate is
  // reported at its `\xED` and not at the bytes after it.
  const std::pair<const char*, size_t> cases[] = {
      {"a \xC0\x80", 2},          // overlong
      {"a \xED\xA0\x80", 2},      // surrogate
      {"ab \xF4\x90\x80\x80", 3},  // past U+10FFFF
      {"// \xE2\x82", 3},         // truncated, even inside a comment
      {"\x80", 0},                // a lone continuation byte
  };
  for (const auto& [text, offset] : cases) {
    SourceMap map;
    uint32_t file = map.add_file("t.rs", text);
    FileSpanSource spans(map, file);
    auto tokens = lex(text, spans);
    ASSERT_FALSE(tokens) << text;
    EXPECT_EQ(tokens.error().message(), "invalid UTF-8 in source text");
    // Columns start at 1, hence the added one. Offset and column agree because the text before the
    // bad byte is ASCII: offset 3 in the comment case gives `1:4`.
    EXPECT_EQ(map.describe(tokens.error().span()), "1:" + std::to_string(offset + 1)) << text;
  }
}

// The first half sits exactly on the limit, which is still accepted.
TEST(Lexer, NestingDepthIsBoundedWithoutRecursion) {
  std::string deep(kMaxDelimiterDepth, '(');
  deep += std::string(kMaxDelimiterDepth, ')');
  EXPECT_TRUE(lex(deep));
  // So many brackets would exhaust the stack of a lexer that recursed. The depth error must also
  // win over the unclosed delimiter error that this text would otherwise earn. The 256 in the
  // expected message is written out and does not follow the constant.
  std::string too_deep(100000, '[');
  auto tokens = lex(too_deep);
  ASSERT_FALSE(tokens);
  EXPECT_EQ(tokens.error().message(), "too many nested delimiters: at most 256 are supported");
}

TEST(Lexer, PrintedTokensLexBackToTheSameTokens) {
  const char* inputs[] = {
      "impl<'de, T: ::core::Ord> X for Y<T> where T: 'static { fn f(&self) -> u8 { x.0.1 >>= 2; 1..=3 } }",
      "/// doc \"q\"\n#[a = r#\"x\"#] struct S(u8, 'a', b\"\\xff\");",
      "$crate::m!{ $($x:ident),* } r#type 1. 1e5 '\\u{301}'",
  };
  for (const char* input : inputs) {
    auto first = lex(input);
    ASSERT_TRUE(first) << input;
    std::string printed = to_string(*first);
    auto second = lex(printed);
    ASSERT_TRUE(second) << printed;
    // The dump shows that token kinds, text and spacing survived. The next check shows that
    // printing is stable: printing the tokens read back gives the same text, so a second round
    // changes nothing.
    EXPECT_EQ(dump(printed), dump(input));
    EXPECT_EQ(to_string(*second), printed);
  }
}

}  // namespace
}  // namespace syntax
