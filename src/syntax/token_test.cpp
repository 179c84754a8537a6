// Streams that took a larger stream's records for their own and keep their
// tokens in front of them: reading, copying and editing such a stream see
// its tokens in order, however the pieces kept in front nest.
#include "syntax/token.h"

#include <gtest/gtest.h>

#include <string_view>

#include "syntax/lexer.h"

namespace syntax {
namespace {

TokenStream lexed(std::string_view text) {
  auto tokens = lex(text);
  EXPECT_TRUE(tokens.ok()) << text << ": " << tokens.error().message();
  return tokens.ok() ? *tokens : TokenStream{};
}

// `front` with the larger `back` appended: front's tokens are kept in front
// of back's records.
TokenStream joined(std::string_view front, std::string_view back) {
  TokenStream out = lexed(front);
  out.extend(lexed(back));
  return out;
}

TEST(TokenStream, TokensKeptInFrontReadInOrder) {
  TokenStream out = joined("a 'x'", "b c d e f");
  EXPECT_EQ(out.record_count(), 7u);
  // A second piece goes in front of the first; then the whole is appended
  // to a stream that keeps a piece in front itself, and becomes a piece of
  // a piece.
  TokenStream outer = lexed("w");
  outer.extend(std::move(out));
  TokenStream nested = joined("p", "q r");
  nested.extend(std::move(outer));
  EXPECT_EQ(nested.record_count(), 11u);
  EXPECT_EQ(to_string(nested), "p q r w a 'x' b c d e f");
  // Every text is found where its record says, once the stream is read.
  std::string texts;
  for (const TokenRecord& r : nested.records()) {
    if (has_text(r.kind)) texts += std::string(nested.text_of(r)) + ",";
  }
  EXPECT_EQ(texts, "p,q,r,w,a,'x',b,c,d,e,f,");
}

TEST(TokenStream, EditsReachTokensKeptInFront) {
  // A group opened before a larger stream is appended, which keeps a joint
  // punct in front itself: the group's open record is the first piece in
  // front, the punct in the second, where closing the group and making the
  // punct alone must find them.
  TokenStream out;
  uint32_t open = out.open_group(Delimiter::Brace, Span{1}, Span{2});
  out.extend(joined("::", "b c d e"));
  out.make_alone(1);
  out.close_group(open, Span{3}, Span{4});
  EXPECT_EQ(to_string(out), "{: : b c d e}");
  auto group = out.front().group();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->span.handle, 4u);
  EXPECT_EQ(group->open_span.handle, 2u);
  EXPECT_EQ(group->close_span.handle, 3u);

  TokenStream spanned = joined("a", "b c");
  spanned.set_all_spans(Span{7});
  for (TokenTree tree : spanned) EXPECT_EQ(tree.span().handle, 7u);
}

TEST(TokenStream, CopiesOfAStreamWithTokensInFrontAreWhole) {
  TokenStream out = joined("a b", "c d e f");
  TokenStream copy = out;
  TokenStream assigned = lexed("z");
  assigned = out;
  TokenStream extended = lexed("y");
  extended.extend(out);
  EXPECT_EQ(to_string(copy), "a b c d e f");
  EXPECT_EQ(to_string(assigned), "a b c d e f");
  EXPECT_EQ(to_string(extended), "y a b c d e f");
  EXPECT_EQ(to_string(out), "a b c d e f");

  TokenStream cleared = joined("a b", "c d e f");
  cleared.clear();
  EXPECT_TRUE(cleared.empty());
  cleared.push(Ident::make("g"));
  EXPECT_EQ(to_string(cleared), "g");
}

}  // namespace
}  // namespace syntax
