// Which generated tokens may travel as text, what the text is, and that the
// text parses back to the very tokens it stands for.
#include "bridge/text_runs.h"

#include <gtest/gtest.h>

#include <string>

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

// One mark per top-level tree: `t` for textable, `-` for not.
std::string marks(const TokenStream& tokens) {
  TextRuns runs(tokens);
  std::string out;
  for (TokenTree tree : tokens) out += runs.textable(tree.first_record()) ? 't' : '-';
  return out;
}

std::string text_of(const TokenStream& tokens) {
  TextRuns runs(tokens);
  std::string out(runs.bound(0, tokens.record_count()), '\0');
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(marks(c.tokens), c.marks);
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
