// Tests of spanned errors: combining in order, the range an error takes from
// the object it is made against, and the rendering as compile_error! calls.
#include "syntax/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace syntax {
namespace {

// Prints the given tokens, as a syntax node would.
struct Node {
  TokenStream tokens;
  void write_tokens(TokenStream& out) const { out.extend(tokens); }
};

TokenStream tokens_at(std::initializer_list<uint32_t> spans) {
  TokenStream out;
  for (uint32_t s : spans) out.push(Ident::make("t" + std::to_string(s), Span{s}));
  return out;
}

TEST(Error, CombinesInOrder) {
  Error error(Span{1}, "first");
  Error more(Span{2}, Span{3}, "second");
  more.combine(Error(Span{4}, "third"));
  error.combine(std::move(more));
  error.combine(Error(Span{5}, "fourth"));
  std::vector<std::string> texts;
  for (auto m : error.messages()) texts.push_back(m.message + "@" + std::to_string(m.start.handle) + "-" +
                                                        std::to_string(m.end.handle));
  EXPECT_EQ(texts, (std::vector<std::string>{"first@1-1", "second@2-3", "third@4-4", "fourth@5-5"}));
  EXPECT_EQ(error.message(), "first");
  EXPECT_EQ(error.span(), Span{1});
}

TEST(Error, SpannedByAnObjectRunsFromItsFirstTokenToItsLast) {
  struct Case {
    const char* what;
    TokenStream tokens;
    uint32_t start;
    uint32_t end;
  };
  TokenStream with_group = tokens_at({3});
  with_group.push(Group{Delimiter::Parenthesis, tokens_at({8}), Span{5}, Span{6}, Span{7}});
  for (const Case& c : std::initializer_list<Case>{
           {"a path a::b::C", tokens_at({3, 4, 5}), 3, 5},
           {"one token", tokens_at({6}), 6, 6},
           {"ending in a group: its whole span, not its contents", with_group, 3, 5},
           {"nothing printed: the call site", TokenStream{}, 0, 0},
       }) {
    SCOPED_TRACE(c.what);
    auto error = Error::spanned_by(Node{c.tokens}, "msg");
    ASSERT_EQ(error.messages().size(), 1u);
    EXPECT_EQ(error.messages()[0].start, Span{c.start});
    EXPECT_EQ(error.messages()[0].end, Span{c.end});
  }
}

TEST(Error, RendersOneCompileErrorPerMessage) {
  Error error(Span{1}, Span{2}, "first");
  error.combine(Error(Span{3}, "second"));
  error.combine(Error(Span{4}, Span{5}, "third"));
  error.combine(Error(Span::call_site(), "fourth"));
  auto out = error.to_compile_error();
  EXPECT_EQ(to_string(out),
            ":: core :: compile_error ! {\"first\"} :: core :: compile_error ! {\"second\"} "
            ":: core :: compile_error ! {\"third\"} :: core :: compile_error ! {\"fourth\"}");

  // Each invocation is `:: core :: compile_error !` at the start span and the
  // brace group with its literal at the end span.
  const uint32_t ranges[4][2] = {{1, 2}, {3, 3}, {4, 5}, {0, 0}};
  ASSERT_EQ(out.size(), 4u * 8);
  for (size_t m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    Span start{ranges[m][0]};
    Span end{ranges[m][1]};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(out[m * 8 + i].span(), start) << i;
    auto group = out[m * 8 + 7].group();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->delimiter, Delimiter::Brace);
    EXPECT_EQ(group->span, end);
    EXPECT_EQ(group->open_span, end);
    EXPECT_EQ(group->close_span, end);
    ASSERT_EQ(group->stream.size(), 1u);
    auto literal = group->stream[0].literal();
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->span, end);
    // Sent to the compiler as a typed string, never as hand-made text.
    EXPECT_EQ(literal->origin, LiteralOrigin::String);
  }
}

TEST(Error, MessageTextIsEscapedInTheLiteral) {
  auto out = Error(Span{1}, "expected \"a\\b\"\n").to_compile_error();
  auto literal = out.back().group()->stream[0].literal();
  EXPECT_EQ(literal->stored, "expected \"a\\b\"\n");
  EXPECT_EQ(literal->text(), "\"expected \\\"a\\\\b\\\"\\n\"");
}

}  // namespace
}  // namespace syntax
