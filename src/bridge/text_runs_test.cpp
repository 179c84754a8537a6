// Which generated tokens may travel as text, what the text is, and that the
// text parses back to the very tokens it stands for.
#include "bridge/text_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/buffer_codec.h"
#include "syntax/lexer.h"
#include "syntax/token.h"
#include "testing/token_description.h"

namespace bridge {
namespace {

using syntax::Delimiter;
using syntax::Group;
using syntax::Ident;
using syntax::Literal;
using syntax::Punct;
using syntax::Span;
using syntax::Spacing;
using syntax::TokenStream;
using syntax::TokenTree;

// What a re-lexed copy keeps: a literal by its text alone.
std::string describe(syntax::TokenView tokens) {
  return syntax::testing::describe_tokens(tokens, syntax::testing::LiteralDetail::Text);
}

// One mark per top-level tree: `t` for textable, `-` for not. With runs of
// any length, a tree is textable exactly when the plan puts it in a run.
std::string marks(const TokenStream& tokens) {
  TextRuns runs(tokens, 1);
  std::vector<bool> in_run(tokens.record_count());
  for (TextRuns::Item item : runs.plan()) {
    for (uint32_t i = item.record; i < item.run_end; ++i) in_run[i] = true;
  }
  std::string out;
  for (TokenTree tree : tokens) out += in_run[tree.first_record()] ? 't' : '-';
  return out;
}

// The text of a stream that is one run, written where the plan leaves room.
std::string text_of(const TokenStream& tokens) {
  TextRuns runs(tokens);
  EXPECT_EQ(runs.plan().size(), 1u);
  EXPECT_EQ(runs.plan()[0].run_end, tokens.record_count());
  std::string out(runs.pool_bound() + TextRuns::kCopySlack, '\0');
  out.resize(size_t(runs.render(0, tokens.record_count(), out.data()) - out.data()));
  return out;
}

TokenStream lexed(const char* text) { return std::move(syntax::lex(text)).value(); }

template <class... Tokens>
TokenStream stream(const Tokens&... tokens) {
  TokenStream s;
  (s.push(tokens), ...);
  return s;
}

TEST(TextRuns, TextIsWrittenAsTheParserReadsIt) {
  const char* text = "#[doc(hidden)] impl<'de> A::B for C { fn f(x: &'de [u8; 2]) -> u8 { x ..= y => z } }";
  TokenStream tokens = lexed(text);
  EXPECT_EQ(marks(tokens), std::string(tokens.size(), 't'));
  EXPECT_EQ(text_of(tokens),
            "# [doc (hidden)] impl < 'de > A :: B for C {fn f (x : & 'de [u8 ; 2]) -> u8 {x ..= y => z}}");
  EXPECT_EQ(describe(lexed(text_of(tokens).c_str())), describe(tokens));
  EXPECT_EQ(text_of(stream(Literal::string("plain text"), Literal::integer(7, "u32"), Literal::from_source("1.5e3"),
                           Ident::make_raw("type"))),
            "\"plain text\" 7u32 1.5e3 r#type");
}

// Short texts are copied 16 bytes at a time, which must stay inside the
// pool: here the last text starts 15 bytes before the end of a pool that
// fills its block (64 bytes, a pool's first), where an address sanitizer
// sees any byte read past it.
TEST(TextRuns, ShortTextsAtTheEndOfAFullPoolAreNotReadPastIt) {
  const std::string first(40, 'a'), second(9, 'b'), last(15, 'c');
  TokenStream tokens = stream(Ident::make(first), Ident::make(second), Ident::make(last));
  ASSERT_EQ(tokens.pool().size(), 64u);
  EXPECT_EQ(text_of(tokens), first + " " + second + " " + last);
}

TEST(TextRuns, OnlyWhatParsesBackTheSameIsText) {
  const Span user{3};
  struct Case {
    const char* name;
    TokenStream tokens;
    const char* marks;
  };
  Case cases[] = {
      {"a user's token", stream(Ident::make("a"), Ident::make("b", user), Punct{',', Spacing::Alone, {}}), "t-t"},
      {"a group holding one", stream(Group::make(Delimiter::Brace, stream(Ident::make("x", user)))), "-"},
      {"a group with a user's delimiter", stream(Group::make(Delimiter::Brace, {}, user)), "-"},
      {"an invisible group", stream(Group::make(Delimiter::None, lexed("x"))), "-"},
      {"a joint punct before a group, an identifier or the end",
       stream(Punct{'#', Spacing::Joint, {}}, Group::make(Delimiter::Bracket, {}), Punct{'-', Spacing::Joint, {}},
              Ident::make("x"), Punct{'=', Spacing::Joint, {}}),
       "-t-t-"},
      {"`/` joined into a comment", stream(Punct{'/', Spacing::Joint, {}}, Punct{'/', Spacing::Alone, {}},
                                             Punct{'/', Spacing::Joint, {}}, Punct{'*', Spacing::Alone, {}},
                                             Punct{'/', Spacing::Joint, {}}, Punct{'=', Spacing::Alone, {}}),
       "-t-ttt"},
      {"a `'` that names no lifetime", stream(Punct{'\'', Spacing::Alone, {}}, Punct{'\'', Spacing::Joint, {}},
                                                Ident::make_raw("a"), Punct{'\'', Spacing::Joint, {}}, Ident::make("b")),
       "--ttt"},
      {"literals the compiler would write otherwise",
       stream(Literal::string("say \"hi\""), Literal::string("é"), Literal::string("it's"), Literal::byte_string("b"),
              Literal::string("fine")),
       "----t"},
      {"`$crate`", stream(Ident::make("$crate"), Ident::make("crate")), "-t"},
      {"a chain of joint puncts", stream(Punct{'.', Spacing::Joint, {}}, Punct{'.', Spacing::Joint, {}},
                                          Punct{'=', Spacing::Alone, {}}),
       "ttt"},
      {"a chain joined to a user's punct", stream(Punct{'.', Spacing::Joint, {}}, Punct{'.', Spacing::Joint, {}},
                                                   Punct{'=', Spacing::Alone, user}),
       "---"},
      {"a chain that would open a comment", stream(Punct{'+', Spacing::Joint, {}}, Punct{'/', Spacing::Joint, {}},
                                                    Punct{'/', Spacing::Alone, {}}),
       "--t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(marks(c.tokens), c.marks);
  }
}

// The plan, an entry per item: a record's index, or a run's records.
std::string plan_of(const TokenStream& tokens) {
  TextRuns runs(tokens);
  std::string out;
  for (TextRuns::Item item : runs.plan()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(item.record);
    if (item.run_end > 0) out += "-" + std::to_string(item.run_end);
  }
  return out;
}

TEST(TextRuns, AGroupThatIsNotTextGoesFromItsOpenRecordOnAfterTheRunBeforeIt) {
  const Span user{3};
  auto with_user_token = [&](const char* before, const char* after) {
    TokenStream tokens = lexed(before);
    tokens.push(Ident::make("user", user));
    tokens.extend(lexed(after));
    return tokens;
  };
  auto around = [](const char* before, Group group, const char* after) {
    TokenStream tokens = lexed(before);
    tokens.push(group);
    tokens.extend(lexed(after));
    return tokens;
  };
  struct Case {
    const char* name;
    TokenStream tokens;
    const char* plan;
  };
  Case cases[] = {
      {"groups of text in a run", lexed("a (b [c]) d"), "0-8"},
      {"runs of three records at least", with_user_token("a b", "c d e"), "0 1 2 3-6"},
      // a b c { d e f ( g user h i j ) k l m } n o p
      {"a token not text deep in groups",
       around("a b c",
              Group::make(Delimiter::Brace,
                          around("d e f", Group::make(Delimiter::Parenthesis, with_user_token("g", "h i j")), "k l m")),
              "n o p"),
       "0-3 3 4-7 7 8 9 10-13 13 14-17 17 18-21"},
      // a (b c) (d user) e f g
      {"a group of text before one that is not",
       around("a (b c)", Group::make(Delimiter::Parenthesis, with_user_token("d", "")), "e f g"),
       "0-5 5 6 7 8 9-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan_of(c.tokens), c.plan);
  }
}

TEST(TextRuns, RunsParseBackToTheTokensTheyStandFor) {
  const Span user{5};
  TokenStream tokens = std::move(syntax::lex(R"(
      #[automatically_derived]
      impl<'de> _kavro::Deserialize<'de> for S {
          fn deserialize<__D>(__deserializer: __D) -> _kavro::__private::Result<Self, __D::Error> {
              _kavro::Deserializer::deserialize_struct(__deserializer, "S", FIELDS, __Visitor { x: 1u64 })
          }
      })")).value();
  tokens.push(Ident::make("field", user));
  tokens.push(Punct{':', Spacing::Alone, {}});
  tokens.push(Literal::string("needs \\ escaping"));
  tokens.push(Group::make(Delimiter::Parenthesis, std::move(syntax::lex("a , b")).value()));
  auto encoded = encode_token_buffer(tokens, 6);
  DecodedBuffer decoded = decode_token_buffer(encoded);
  EXPECT_EQ(describe(decoded.tokens), describe(tokens));
  // The template and the last group went as text: far fewer records.
  uint32_t records = uint32_t(encoded[12]) | uint32_t(encoded[13]) << 8;
  EXPECT_LE(records, 6u);
}

}  // namespace
}  // namespace bridge
