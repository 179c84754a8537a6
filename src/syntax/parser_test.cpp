// The parse machinery: cursor spans, looking through invisible groups,
// operator peeks, identifiers against keywords, lookahead messages, the
// recursion limit, and the errors of the derive-input parser at their spans.
#include <gtest/gtest.h>

#include <string>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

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
  EXPECT_EQ(f.input.parse_literal().value().text(), "1");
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

std::string repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// Each level of real nesting costs one unit of the budget, whatever the
// form: at the limit an item parses, one level more fails, at a span. At
// the limit the tree is also parsed, copied, printed and freed on a thread
// with 4 MiB of stack, half of what the compiler gives a derive: the limit
// must fit it with room to spare in every build, sanitised ones included.
TEST(Parser, EveryNestingLevelCostsOneUnit) {
  struct Form {
    std::string before, open, inner, close, after;
    // Units charged besides the repeated level: the field's own type, the
    // array length's expression, a type parameter's bounds.
    int fixed;
  };
  const Form forms[] = {
      {"struct S { a: ", "&", "u8", "", " }", 1},
      {"struct S { a: ", "*const ", "u8", "", " }", 1},
      {"struct S { a: ", "Option<", "u8", ">", " }", 1},
      {"struct S { a: ", "dyn Tr<", "u8", ">", " }", 1},
      {"struct S { a: ", "fn() -> ", "u8", "", " }", 1},
      {"struct S { a: ", "dyn Fn() -> ", "u8", "", " }", 1},
      {"struct S { a: ", "<", "u8", " as Tr>::A", " }", 1},
      {"struct S<T: ", "Tr<Item: ", "Tr", ">", ">;", 1},
      {"struct S<T: ", "for<U: ", "Tr", "> Tr", ">;", 1},
      {"struct S { a: [u8; ", "-", "1", "", "] }", 2},
      {"struct S { a: [u8; ", "a = ", "1", "", "] }", 2},
      {"struct S { a: [u8; ", "& ", "1", "", "] }", 2},
      {"struct S { a: [u8; ", "|| ", "1", "", "] }", 2},
      {"struct S { a: [u8; ", "return ", "1", "", "] }", 2},
  };
  for (const Form& form : forms) {
    auto text = [&](int levels) {
      return form.before + repeat(form.open, levels) + form.inner + repeat(form.close, levels) + form.after;
    };
    int levels = kMaxParseDepth - form.fixed;
    TokenStream at_limit = lex(text(levels)).value();
    testing::run_with_stack(4 << 20, [&] {
      auto parsed = parse_derive_input(at_limit);
      ASSERT_TRUE(parsed.ok()) << form.open << ": " << parsed.error().message();
      DeriveInput copy = *parsed;
      EXPECT_EQ(testing::render(to_token_stream(copy)), testing::render(at_limit)) << form.open;
    });
    auto parsed = parse_derive_input(lex(text(levels + 1), Span{1}).value());
    ASSERT_FALSE(parsed.ok()) << form.open;
    EXPECT_EQ(parsed.error().message(), "recursion limit reached while parsing") << form.open;
    EXPECT_EQ(parsed.error().span(), Span{1}) << form.open;
  }
}

// Deep nesting ends with an error at a span, never with a stack overflow.
TEST(Parser, RecursionLimit) {
  const std::string deep[] = {
      "struct S { a: " + repeat("&", 100000) + "u8 }",
      "struct S { a: " + repeat("Vec<", 100000) + "u8" + repeat(">", 100000) + " }",
      "struct S { a: " + repeat("*const ", 20000) + "u8 }",
      "struct S { a: " + repeat("fn() -> ", 20000) + "u8 }",
      "struct S<T: " + repeat("Tr<Item: ", 20000) + "u8" + repeat(">", 20000) + ">;",
      "struct S<T: " + repeat("for<U: ", 20000) + "Tr" + repeat("> Tr", 20000) + ">;",
      "enum E { A = " + repeat("-", 20000) + "1 }",
      "enum E { A = a" + repeat(" = a", 20000) + " }",
      "enum E { A = " + repeat("|| ", 20000) + "1 }",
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
}

// An invisible group that does not hold exactly one type or expression is
// read through; one tried and found so is not tried again when an enclosing
// group is read through, which would take time exponential in the nesting.
TEST(Parser, NestedInvisibleGroupsAreTriedOnce) {
  const int n = 100;
  const std::string texts[] = {
      // `1 + 1 + ...`, each group ending in a dangling `+`.
      "struct S { a: [u8; " + repeat("__g![1 + ", n - 1) + "__g![1 +]" + repeat(" 1 +]", n - 1) + " 1] }",
      // `Vec<Vec<...u8>>`, each group missing its `>`.
      "struct S { a: " + repeat("__g![Vec<", n) + "u8]" + repeat(">]", n - 1) + "> }",
  };
  for (const std::string& text : texts) {
    testing::Source source;
    auto parsed = parse_derive_input(source.lex(text));
    EXPECT_TRUE(parsed.ok()) << text.substr(0, 40) << ": " << (parsed.ok() ? "" : parsed.error().message());
  }
}

// Long flat lists and chains are loops, not nesting: they cost no budget
// however long they are, as in the counting idiom of generated code
// (`[u8; 0 + 1 + 1 + ...]`). Nesting below the limit parses too.
TEST(Parser, FlatChainsAndModerateNestingParse) {
  std::string count = "0";
  for (int i = 1; i < 2000; ++i) count += " + 1";
  const std::string flat[] = {
      "struct S { a: Foo<" + repeat("u8, ", 20000) + "> }",
      "struct S where " + repeat("T: Clone + Send, ", 5000) + "{ a: [u8; [" + repeat("1, ", 1000) + "][0]] }",
      "struct S { a: " + repeat("a::", 20000) + "B }",
      "struct S { a: [u8; " + count + "] }",
      "enum E { A = X" + repeat(".a", 300) + " }",
      "enum E { A = 1" + repeat(" as u8", 300) + " }",
      "enum E { A = 1" + repeat(" + 1", 5000) + " }",
      "enum E { A = x" + repeat(".a", 5000) + " }",
      "enum E { A = f" + repeat("()", 5000) + " }",
      "enum E { A = x" + repeat("[0]", 5000) + " }",
      "enum E { A = x" + repeat(".f()?", 5000) + " }",
      "enum E { A = x" + repeat(" as u8", 5000) + " }",
      "struct S { a: " + repeat("Option<", 200) + "u8" + repeat(">", 200) + " }",
      "struct S { a: " + repeat("(", 200) + "u8" + repeat(")", 200) + " }",
      "struct S { a: [u8; " + repeat("(", 200) + "1" + repeat(")", 200) + "] }",
  };
  for (const std::string& text : flat) {
    auto parsed = parse_derive_input(lex(text).value());
    EXPECT_TRUE(parsed.ok()) << text.substr(0, 40) << ": " << (parsed.ok() ? "" : parsed.error().message());
  }
}

}  // namespace
}  // namespace syntax
