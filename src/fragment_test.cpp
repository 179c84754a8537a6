// Tests of fragments: each kind through each wrapper, and where the wrapper's
// own braces and comma get their spans.
#include "fragment.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/lexer.h"
#include "testing/generation_test_support.h"

namespace fragment {
namespace {

using generation::testing::printed;
using generation::testing::rust;

Fragment make(Fragment::Kind kind, std::string_view text, syntax::Span span = syntax::Span::call_site()) {
  auto tokens = syntax::lex(text, span);
  EXPECT_TRUE(tokens.ok());
  return Fragment{kind, tokens.ok() ? *tokens : syntax::TokenStream{}};
}

TEST(Fragment, EachKindThroughEachWrapper) {
  struct Case {
    Fragment::Kind kind;
    const char* tokens;
    const char* expr;
    const char* stmts;
    const char* match_arm;
  };
  const Case cases[] = {
      {Fragment::Block, "let x = 1; x", "{ let x = 1; x }", "let x = 1; x", "{ let x = 1; x }"},
      {Fragment::Expression, "f(x)", "f(x)", "f(x)", "f(x),"},
      // An empty block still needs its braces to be an expression.
      {Fragment::Block, "", "{}", "", "{}"},
      // A block-like expression is still an expression: the arm needs the comma.
      {Fragment::Expression, "{ a }", "{ a }", "{ a }", "{ a },"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    EXPECT_EQ(printed(Expr{make(c.kind, c.tokens)}), rust(c.expr));
    EXPECT_EQ(printed(Stmts{make(c.kind, c.tokens)}), rust(c.stmts));
    EXPECT_EQ(printed(Match{make(c.kind, c.tokens)}), rust(c.match_arm));
  }
}

TEST(Fragment, WrapperTokensAtCallSiteAndContentsKeepTheirSpans) {
  const syntax::Span user{7};
  syntax::TokenStream block = syntax::to_token_stream(Expr{make(Fragment::Block, "x", user)});
  ASSERT_EQ(block.size(), 1u);
  auto braces = block[0].group();
  ASSERT_TRUE(braces);
  EXPECT_EQ(braces->delimiter, syntax::Delimiter::Brace);
  EXPECT_TRUE(braces->open_span.is_call_site() && braces->close_span.is_call_site());
  EXPECT_EQ(braces->stream[0].span(), user);

  syntax::TokenStream arm = syntax::to_token_stream(Match{make(Fragment::Expression, "x", user)});
  ASSERT_EQ(arm.size(), 2u);
  EXPECT_EQ(arm[0].span(), user);
  EXPECT_TRUE(arm[1].is_punct(',') && arm[1].span().is_call_site());
}

}  // namespace
}  // namespace fragment
