// Tests of the quasi-quoter: template tokens as the lexer gives them, holes,
// repetitions, spans, the spacing at hole boundaries, made identifiers, and
// the panics for broken templates.
#include "syntax/quote.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/optional.h"
#include "syntax/panic.h"

namespace syntax {
namespace {

using ::testing::HasSubstr;

// Tokens with their span handles: `fn@9 (@9 )@9`. Groups show their open
// and close spans.
void describe(TokenView tokens, std::string& out) {
  static constexpr const char* open[] = {"(", "{", "[", "<none>"};
  static constexpr const char* close[] = {")", "}", "]", "</none>"};
  for (auto tree : tokens) {
    if (!out.empty()) out += ' ';
    if (auto g = tree.group()) {
      auto d = static_cast<size_t>(g->delimiter);
      out += open[d] + ("@" + std::to_string(g->open_span.handle));
      describe(g->stream, out);
      out += std::string(" ") + close[d] + "@" + std::to_string(g->close_span.handle);
    } else {
      out += to_string(tree) + "@" + std::to_string(tree.span().handle);
    }
  }
}

std::string spans(const TokenStream& tokens) {
  std::string out;
  describe(tokens, out);
  return out;
}

// Spacing is what to_string shows by writing joint punctuation together, but
// `, x` and `,x` print alike; this shows every punct's spacing.
std::string spacing(const TokenStream& tokens) {
  std::string out;
  for (auto tree : tokens) {
    if (auto p = tree.punct()) {
      out += p->ch;
      out += p->is_joint() ? 'J' : 'A';
      out += ' ';
    }
  }
  return out;
}

Ident ident(std::string_view text, uint32_t span = 0) { return Ident::make(text, Span{span}); }

std::vector<Ident> idents(std::initializer_list<std::string_view> texts) {
  std::vector<Ident> out;
  for (auto t : texts) out.push_back(ident(t));
  return out;
}

TokenStream lexed(std::string_view text) {
  auto tokens = lex(text);
  EXPECT_TRUE(tokens.ok()) << text << ": " << tokens.error().message();
  return tokens.ok() ? *tokens : TokenStream{};
}

// A syntax node that prints itself, as the parser's nodes do.
struct FieldNode {
  Ident name;
  TokenStream ty;
  void write_tokens(TokenStream& out) const {
    out.push(name);
    out.push(Punct{':', Spacing::Alone, name.span});
    out.extend(ty);
  }
};

TEST(Quote, TemplateTokensAreTheLexersTokens) {
  // Joint pairs, lifetimes and attributes come out exactly as the lexer reads
  // them: the quoter adds no spacing of its own.
  for (std::string_view text : {
           "_kavro::__private228::Result<__S::Ok, __S::Error>",
           "match x { a => b, _ => c }",
           "fn f() -> u8 { x >> 1 }",
           "Vec<Option<(A, B)>>::new()",
           "Vec<Option<u8> >",
           "impl<'de> Visitor<'de> for V where 'de: 'a {}",
           "const FIELDS: &'static [&'static str] = &[\"a\", 'b', 1u32, 2.5];",
           "#[doc(hidden)] #![allow(unused)] x.0.1 #",
       }) {
    SCOPED_TRACE(text);
    auto expected = lexed(text);
    auto got = quote(text);
    EXPECT_EQ(to_string(got), to_string(expected));
    EXPECT_EQ(spacing(got), spacing(expected));
  }
  EXPECT_EQ(to_string(quote("a::b => c -> d >> e > > f 'de")), "a :: b => c -> d >> e > > f 'de");
}

TEST(Quote, HolesTakeAnythingThatPrints) {
  FieldNode field{ident("a", 3), lexed("u8")};
  Optional<Ident> present = ident("P");
  Optional<Ident> absent;
  auto got = quote("struct #name { #field, #lit #present #absent #stream } #name",
                   {{"name", ident("S")},
                    {"field", field},
                    {"lit", Literal::integer(7, "u32")},
                    {"present", present},
                    {"absent", absent},
                    {"stream", lexed("x :: y")},
                    {"unused", ident("ignored")}});
  EXPECT_EQ(to_string(got), "struct S {a : u8 , 7u32 P x :: y} S");
}

TEST(Quote, Repetitions) {
  auto none = idents({});
  auto one = idents({"a"});
  auto three = idents({"a", "b", "c"});
  auto types = idents({"u8", "u16", "u32"});
  std::vector<Optional<Ident>> maybe = {ident("x"), std::nullopt, ident("z")};
  Optional<Ident> bound = ident("Clone");
  Optional<Ident> no_bound;
  std::vector<std::vector<Ident>> nested = {idents({"a", "b"}), idents({}), idents({"c"})};
  auto outer = idents({"X", "Y", "Z"});
  std::array<Ident, 2> array = {ident("p"), ident("q")};

  struct Case {
    const char* text;
    std::string expected;
  };
  auto run = [&](const Case& c) {
    return to_string(quote(c.text, {{"none", none},
                                    {"one", one},
                                    {"three", three},
                                    {"types", types},
                                    {"maybe", maybe},
                                    {"bound", bound},
                                    {"no_bound", no_bound},
                                    {"nested", nested},
                                    {"outer", outer},
                                    {"array", array},
                                    {"plain", ident("T")}}));
  };
  for (const Case& c : std::initializer_list<Case>{
           {"f(#(#three),*)", "f (a , b , c)"},
           {"f(#(#one),*)", "f (a)"},
           {"f(#(#none),*)", "f ()"},
           {"f(#(#three,)*)", "f (a , b , c ,)"},
           {"f(#(#none,)*)", "f ()"},
           {"#(#three)*", "a b c"},
           {"#(#three)=>*", "a => b => c"},
           {"#(#three);*;", "a ; b ; c ;"},
           {"#(#array)|*", "p | q"},
           // Lockstep, and plain values repeated in every element.
           {"{ #(#three: #types),* }", "{a : u8 , b : u16 , c : u32}"},
           {"#(#three: #plain,)*", "a : T , b : T , c : T ,"},
           {"#(#three),* ; #(#three = #types)*", "a , b , c ; a = u8 b = u16 c = u32"},
           // Optional pieces, alone and as elements of a list.
           {"T #(: #bound)* ;", "T : Clone ;"},
           {"T #(: #no_bound)* ;", "T ;"},
           // An empty element prints nothing but keeps its place.
           {"[#(#maybe),*]", "[x , , z]"},
           // Nested repetitions walk lists of lists.
           {"#(#outer { #(#nested),* })*", "X {a , b} Y {} Z {c}"},
           {"#(#outer(#(#nested: #plain),*));*", "X (a : T , b : T) ; Y () ; Z (c : T)"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(run(c), c.expected);
  }
}

TEST(Quote, HandedOverValuesAreTakenWhereWrittenOnce) {
  auto streams = [](std::initializer_list<std::string_view> texts) {
    std::vector<TokenStream> out;
    for (auto t : texts) out.push_back(lexed(t));
    return out;
  };
  auto all_empty = [](const std::vector<TokenStream>& list) {
    for (const auto& s : list) {
      if (!s.empty()) return false;
    }
    return true;
  };
  // Arguments are referred to, not copied, so what a template took away
  // shows in the caller's (moved-from) values after the call.
  {
    TokenStream once = lexed("a b");
    auto list = streams({"x", "y z"});
    auto got = quote("f(#once) #(#list);*", {{"once", std::move(once)}, {"list", std::move(list)}});
    EXPECT_EQ(to_string(got), "f (a b) x ; y z");
    EXPECT_TRUE(once.empty());  // NOLINT(bugprone-use-after-move): shows what was taken
    EXPECT_TRUE(all_empty(list));  // NOLINT(bugprone-use-after-move)
  }
  {
    // Lists of lists are taken element by element in the inner repetition.
    std::vector<std::vector<TokenStream>> nested = {streams({"a", "b"}), streams({}), streams({"c"})};
    auto outer = idents({"X", "Y", "Z"});
    auto got = quote("#(#outer { #(#nested),* })*", {{"outer", outer}, {"nested", std::move(nested)}});
    EXPECT_EQ(to_string(got), "X {a , b} Y {} Z {c}");
    for (const auto& inner : nested) EXPECT_TRUE(all_empty(inner));  // NOLINT(bugprone-use-after-move)
  }
  // Whatever is written more than once is copied each time: a hole named
  // twice, a value repeated by a repetition, and a list's element repeated
  // by a repetition inside the one that walks the list.
  struct Case {
    const char* text;
    std::string expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"#once #once", "a b a b"},
           {"#(#list #once)*", "x a b y z a b"},
           {"#(#list)* #(#list)*", "x y z x y z"},
           {"#(#( #list #nested )*)*", "x p x q y z r"},
       }) {
    SCOPED_TRACE(c.text);
    TokenStream once = lexed("a b");
    auto list = streams({"x", "y z"});
    std::vector<std::vector<TokenStream>> nested = {streams({"p", "q"}), streams({"r"})};
    auto got = quote(c.text, {{"once", std::move(once)}, {"list", std::move(list)}, {"nested", std::move(nested)}});
    EXPECT_EQ(to_string(got), c.expected);
  }
}

TEST(Quote, SpannedTemplatesKeepTheValuesSpans) {
  // Template tokens, delimiters and separators take the chosen span; the
  // interpolated name (span 3) and body (span 4) keep theirs.
  TokenStream body;
  body.push(Ident::make("x", Span{4}));
  auto fields = std::vector<Ident>{ident("a", 5), ident("b", 6)};
  auto got = quote_spanned(Span{9}, "fn #name(#(#fields),*) -> u8 { #body }",
                           {{"name", ident("f", 3)}, {"fields", fields}, {"body", body}});
  EXPECT_EQ(spans(got), "fn@9 f@3 (@9 a@5 ,@9 b@6 )@9 -@9 >@9 u8@9 {@9 x@4 }@9");
  auto group = got[2].group();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->span, Span{9});

  // Unspanned, template tokens are at the call site.
  EXPECT_EQ(spans(quote("fn #name() {}", {{"name", ident("f", 3)}})), "fn@0 f@3 (@0 )@0 {@0 }@0");

  // A nested quote_spanned piece keeps its span inside a plain template.
  auto inner = quote_spanned(Span{7}, "_kavro::Serialize::serialize");
  EXPECT_EQ(spans(quote("#path(x)", {{"path", inner}})),
            "_kavro@7 :@7 :@7 Serialize@7 :@7 :@7 serialize@7 (@0 x@0 )@0");
}

TEST(Quote, SpacingAtHoleBoundaries) {
  // A `>` that a parser left joint (the first half of `>>`) must not glue onto
  // the template's `=`; the template's own joint pairs stay joint.
  TokenStream ty = lexed("Vec<u8");
  ty.push(Punct{'>', Spacing::Joint, Span{}});
  auto got = quote("type T = #ty; x = &#y;", {{"ty", ty}, {"y", ident("y")}});
  EXPECT_EQ(to_string(got), "type T = Vec < u8 > ; x = & y ;");
  EXPECT_EQ(spacing(got), "=A <A >A ;A =A &A ;A ");
  // A separator is never joint with the element after it.
  auto list = quote("#(#a)::*", {{"a", std::vector<TokenStream>{lexed("&x"), lexed("&y")}}});
  EXPECT_EQ(spacing(list), "&A :J :A &A ");
}

TEST(Quote, AppendsAndReusesTemplates) {
  static const Template arm("#name => #value,");
  TokenStream arms = quote("X => 0,");
  arm.expand_into(arms, {{"name", ident("A")}, {"value", Literal::integer(1)}});
  arm.expand_spanned_into(arms, Span{5}, {{"name", ident("B", 6)}, {"value", Literal::integer(2)}});
  quote_into(arms, "_ => 3");
  EXPECT_EQ(spans(arms), "X@0 =@0 >@0 0@0 ,@0 A@0 =@0 >@0 1@0 ,@0 B@6 =@5 >@5 2@0 ,@5 _@0 =@0 >@0 3@0");
  EXPECT_EQ(to_string(quote("match x { #arms }", {{"arms", arms}})), "match x {X => 0 , A => 1 , B => 2 , _ => 3}");
}

// A template remembers the names of the call that bound it first; later calls
// with those names, and calls with other names, must each bind their own
// values, and a missing or doubled argument must panic as on a first call.
TEST(Quote, BindsEachCallsOwnArguments) {
  const Template pair("(#a, #b)");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(to_string(pair.expand({{"a", Literal::integer(i)}, {"b", ident("x")}})),
              "(" + std::to_string(i) + " , x)");
  }
  EXPECT_EQ(to_string(pair.expand({{"b", ident("y")}, {"unused", ident("z")}, {"a", ident("x")}})), "(x , y)");
  EXPECT_EQ(to_string(pair.expand({{"a", Literal::integer(7)}, {"b", ident("x")}})), "(7 , x)");
  struct Case {
    std::function<void()> expand;
    const char* message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {[&] { (void)pair.expand({{"a", ident("x")}}); }, "no argument for the hole `#b`"},
           {[&] { (void)pair.expand({{"a", ident("x")}, {"b", ident("y")}, {"a", ident("x")}}); },
            "argument `a` is given twice"},
           {[&] { (void)pair.expand({{"a", ident("x")}, {"b", ident("y")}, {"c", ident("z")}, {"c", ident("z")}}); },
            "argument `c` is given twice"},
       }) {
    SCOPED_TRACE(c.message);
    try {
      c.expand();
      ADD_FAILURE() << "no panic";
    } catch (const Panic& p) {
      EXPECT_THAT(p.what(), HasSubstr(c.message));
    }
  }
}

// The first binding of a template races between threads here, with the
// names in either order, and every expansion must still get its own values.
TEST(Quote, ExpandsOneTemplateOnManyThreads) {
  const Template sum("#a + #b");
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        auto a = Literal::integer(t);
        auto b = Literal::integer(i);
        TokenStream got = (t + i) % 2 ? sum.expand({{"a", a}, {"b", b}}) : sum.expand({{"b", b}, {"a", a}});
        if (to_string(got) != std::to_string(t) + " + " + std::to_string(i)) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(Quote, BrokenTemplatesPanic) {
  auto three = idents({"a", "b", "c"});
  auto two = idents({"a", "b"});
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"fn #missing() {}", "no argument for the hole `#missing`"},
           {"let s = \"unterminated;", "lexing failed"},
           {"f(#three)", "the hole `#three` is a list, written outside a repetition"},
           {"#(#three: #two),*", "(3 elements) and `#two` (2 elements)"},
           {"#(#plain),*", "a repetition has no list among its holes"},
           {"#(x),*", "repetition `#(x)` names no hole"},
           {"#(#three),", "is not followed by `*`"},
           {"#(#three)", "is not followed by `*`"},
           {"#(#three)[x]*", "is not followed by `*`"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      (void)quote(c.text, {{"three", three}, {"two", two}, {"plain", ident("T")}});
      ADD_FAILURE() << "no panic";
    } catch (const Panic& p) {
      EXPECT_THAT(p.what(), HasSubstr("internal error: quote: "));
      EXPECT_THAT(p.what(), HasSubstr(c.message));
      EXPECT_THAT(p.what(), HasSubstr(std::string("in template `") + c.text));
    }
  }
  EXPECT_THROW((void)quote("#a", {{"a", ident("x")}, {"a", ident("y")}}), Panic);
}

TEST(FormatIdent, MakesIdentifiers) {
  auto field = format_ident("__field{}", 0);
  EXPECT_EQ(field.to_string(), "__field0");
  EXPECT_EQ(field.span, Span::call_site());
  auto variant = format_ident_spanned(Span{4}, "__v{}", size_t{12});
  EXPECT_EQ(variant.to_string(), "__v12");
  EXPECT_EQ(variant.span, Span{4});
  // An identifier argument gives its name, without `r#`.
  EXPECT_EQ(format_ident("__{}_{}", Ident::make("r#type"), ident("x")).to_string(), "__type_x");
  EXPECT_EQ(format_ident("r#{}", "match").to_string(), "r#match");
  EXPECT_TRUE(format_ident("r#{}", "match").raw);
  for (const char* bad : {"", "a b", "1abc", "a-b", "x{"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)format_ident("{}", bad), Panic);
  }
}

}  // namespace
}  // namespace syntax
