// The parse machinery: cursor spans, looking through invisible groups,
// operator peeks, identifiers against keywords, lookahead messages, the
// recursion limit, and the errors of the derive-input parser at their spans.
#include <gtest/gtest.h>

#include <string>

#include "syntax/ast.h"
#include "syntax/parse_test_support.h"

namespace syntax {
namespace {

using testing::Source;

struct Fixture {
  Source source;
  TokenStream tokens;
  TokenBuffer buffer;
  ParseDepth depth;
  Parser input;

  explicit Fixture(const char* text)
      : tokens(source.lex(text)), buffer(tokens), input(buffer.begin(), Span::call_site(), depth) {}
  std::string at(Span span) { return source.map.describe(span) + "-" + source.map.describe_end(span); }
};

TEST(Parser, CursorSpans) {
  Fixture f("a (b c) d");
  EXPECT_EQ(f.at(f.input.span()), "1:1-1:2");
  f.input.advance_to(f.input.cursor().skip());
  // At a group: its whole span.
  EXPECT_EQ(f.at(f.input.span()), "1:3-1:8");
  GroupContents group = f.input.parse_group(Delimiter::Parenthesis).value();
  // Right after a group, the previous span is its closing delimiter.
  EXPECT_EQ(f.at(f.input.prev_span()), "1:7-1:8");
  // Right inside a group, its opening delimiter.
  EXPECT_EQ(f.at(group.content.prev_span()), "1:3-1:4");
  group.content.advance_to(group.content.cursor().skip().skip());
  // At the end of a group: its closing delimiter, and the scope for errors.
  EXPECT_TRUE(group.content.is_empty());
  EXPECT_EQ(f.at(group.content.span()), "1:7-1:8");
  EXPECT_EQ(f.source.describe(group.content.error("expected `x`")),
            "unexpected end of input, expected `x` @ 1:7-1:8");
}

TEST(Parser, InvisibleGroupsAreLookedThrough) {
  Fixture f("__g![a] __g![__g![1]] __g!['b] __g![] : __g![:] :");
  EXPECT_EQ(f.input.parse_ident().value().text, "a");
  EXPECT_EQ(f.input.parse_literal().value().text, "1");
  EXPECT_EQ(parse_lifetime(f.input).value().to_string(), "'b");
  // An empty group is passed over; spacing is not trusted across a group
  // boundary, so `:` then a group holding `:` is no `::`.
  EXPECT_TRUE(f.input.peek_punct_exact(":"));
  f.input.parse_punct<":">().value();
  EXPECT_FALSE(f.input.peek_punct("::"));
  f.input.parse_punct<":">().value();
  f.input.parse_punct<":">().value();
  EXPECT_TRUE(f.input.is_empty());
}

TEST(Parser, OperatorPeeks) {
  Fixture f("== => =- :: : ->");
  EXPECT_TRUE(f.input.peek_punct("="));
  EXPECT_FALSE(f.input.peek_punct_exact("="));
  EXPECT_TRUE(f.input.peek_punct_exact("=="));
  f.input.advance_to(f.input.ahead(2));
  EXPECT_FALSE(f.input.peek_punct_exact("="));
  f.input.advance_to(f.input.ahead(2));
  EXPECT_TRUE(f.input.peek_punct_exact("="));  // `=-` is no operator
  f.input.advance_to(f.input.ahead(2));
  EXPECT_FALSE(f.input.peek_punct_exact(":"));
  EXPECT_TRUE(f.input.peek_punct("::"));
  f.input.advance_to(f.input.ahead(2));
  EXPECT_TRUE(f.input.peek_punct_exact(":"));
  EXPECT_TRUE(at_punct(f.input.ahead(1), "->"));
}

TEST(Parser, IdentifiersAndKeywords) {
  Fixture f("struct r#struct crate _");
  EXPECT_EQ(f.source.describe(f.input.parse_ident().error()), "expected identifier, found keyword `struct` @ 1:1-1:7");
  EXPECT_EQ(f.input.parse_ident_any().value().text, "struct");
  Ident raw = f.input.parse_ident().value();
  EXPECT_TRUE(raw.raw);
  EXPECT_FALSE(f.input.peek_ident());
  EXPECT_EQ(f.input.parse_ident_any().value().text, "crate");
  EXPECT_EQ(f.source.describe(f.input.parse_ident().error()), "expected identifier, found `_` @ 1:23-1:24");
}

TEST(Parser, LookaheadMessages) {
  Fixture f("x");
  auto message = [&](std::initializer_list<const char*> expected) {
    Lookahead look(f.input);
    for (const char* e : expected) look.peek_punct(e);
    return f.source.describe(look.error());
  };
  EXPECT_EQ(message({}), "unexpected token @ 1:1-1:2");
  EXPECT_EQ(message({"="}), "expected `=` @ 1:1-1:2");
  EXPECT_EQ(message({"=", ","}), "expected `=` or `,` @ 1:1-1:2");
  EXPECT_EQ(message({"=", ",", ";"}), "expected one of: `=`, `,`, `;` @ 1:1-1:2");
  f.input.advance_to(f.input.cursor().skip());
  EXPECT_EQ(message({}), "unexpected end of input @ call_site-call_site");
  EXPECT_EQ(message({"=", ","}), "unexpected end of input, expected `=` or `,` @ call_site-call_site");
}

TEST(Parser, DeriveInputErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"struct", "unexpected end of input, expected identifier @ call_site-call_site"},
      {"fn f() {}", "expected one of: `struct`, `enum`, `union` @ 1:1-1:3"},
      {"pub(crate) union;", "expected one of: `struct`, `enum`, `union` @ 1:12-1:17"},
      {"struct type {}", "expected identifier, found keyword `type` @ 1:8-1:12"},
      {"struct S { a: u8 b: u8 }", "expected `,` @ 1:18-1:19"},
      {"struct S { a u8 }", "expected `:` @ 1:14-1:16"},
      {"struct S { a: Vec<u8 }", "unexpected end of input, expected `,` or `>` @ 1:22-1:23"},
      {"struct S(u8)", "unexpected end of input, expected `where` or `;` @ call_site-call_site"},
      {"struct S<T> where T: Clone", "unexpected end of input, expected curly braces or `;` @ call_site-call_site"},
      {"struct S", "unexpected end of input, expected one of: `where`, parentheses, curly braces, `;` @ call_site-call_site"},
      {"struct S {} extra", "unexpected token @ 1:13-1:18"},
      {"enum E { A B }", "expected `,` @ 1:12-1:13"},
      {"enum E { A = }", "unexpected end of input, expected an expression @ 1:14-1:15"},
      {"union U;", "expected curly braces @ 1:8-1:9"},
      {"struct S<T: Tr<>>(T, [u8; 3 4]);", "unexpected token @ 1:29-1:30"},
      {"struct S(*u8);", "expected `const` or `mut` @ 1:11-1:13"},
      {"struct S<#[a] 3>;", "expected one of: lifetime, identifier, `const` @ 1:15-1:16"},
  };
  for (const auto& [text, expected] : cases) {
    Source source;
    auto parsed = parse_derive_input(source.lex(text));
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(source.describe(parsed.error()), expected) << text;
  }
}

// Deep nesting ends with an error at a span, never with a stack overflow;
// long flat lists are fine.
TEST(Parser, RecursionLimit) {
  auto repeat = [](const char* piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const std::string deep[] = {
      "struct S { a: " + repeat("&", 100000) + "u8 }",
      "struct S { a: " + repeat("Vec<", 100000) + "u8" + repeat(">", 100000) + " }",
      "struct S { a: " + repeat("*const ", 20000) + "u8 }",
      "struct S { a: " + repeat("fn() -> ", 20000) + "u8 }",
      "struct S<T: " + repeat("Tr<Item: ", 20000) + "u8" + repeat(">", 20000) + ">;",
      "enum E { A = " + repeat("-", 20000) + "1 }",
      "enum E { A = 1" + repeat(" + 1", 20000) + " }",
      "enum E { A = x" + repeat(".a", 20000) + " }",
      "enum E { A = f" + repeat("()", 20000) + " }",
      "enum E { A = a" + repeat(" = a", 20000) + " }",
      "enum E { A = x" + repeat(" as u8", 20000) + " }",
      "struct S { a: " + repeat("(", 200) + "u8" + repeat(")", 200) + " }",
      "struct S { a: [u8; " + repeat("(", 200) + "1" + repeat(")", 200) + "] }",
  };
  for (const std::string& text : deep) {
    // One span for every token: these inputs are too long to map by line.
    auto tokens = lex(text, Span{1});
    ASSERT_TRUE(tokens.ok());
    auto parsed = parse_derive_input(*tokens);
    ASSERT_FALSE(parsed.ok()) << text.substr(0, 40);
    EXPECT_EQ(parsed.error().message(), "recursion limit reached while parsing") << text.substr(0, 40);
    EXPECT_EQ(parsed.error().span(), Span{1}) << text.substr(0, 40);
  }
  const std::string flat[] = {
      "struct S { a: Foo<" + repeat("u8, ", 20000) + "> }",
      "struct S where " + repeat("T: Clone + Send, ", 5000) + "{ a: [u8; [" + repeat("1, ", 1000) + "][0]] }",
      "struct S { a: " + repeat("a::", 20000) + "B }",
  };
  for (const std::string& text : flat) {
    auto parsed = parse_derive_input(lex(text).value());
    EXPECT_TRUE(parsed.ok()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace syntax
