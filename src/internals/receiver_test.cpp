// Self replacement on whole items: what each `Self` becomes, the span its
// replacement carries, and what must stay as written. Also the two small
// utilities beside it, `respan` and `ungroup`.
#include "internals/receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internals/respan.h"
#include "internals/ungroup.h"
#include "syntax/lexer.h"
#include "syntax/parse.h"
#include "syntax/parser.h"
#include "testing/parse_test_support.h"

namespace internals::receiver {
namespace {

// The item after replacement, printed.
std::string replaced(const std::string& item) {
  syntax::testing::Source source;
  auto input = syntax::parse_derive_input(source.lex(item));
  EXPECT_TRUE(input.ok()) << (input.ok() ? "" : input.error().message());
  if (!input.ok()) return "";
  replace_receiver(*input);
  return syntax::to_string(syntax::to_token_stream(*input));
}

TEST(ReplaceReceiver, RewritesEverySelfInGenericsAndFieldTypes) {
  struct Case {
    const char* item;
    const char* expected;
  };
  const Case cases[] = {
      {"struct List<T> { next: Option<Box<Self>> }", "struct List < T > {next : Option < Box < List < T > > >}"},
      // A 2015-edition crate may name a type parameter `dyn`.
      {"struct L<dyn> { next: Box<Self> }", "struct L < dyn > {next : Box < L < dyn > >}"},
      {"struct A<'a, T: Into<Self>> where Self: Clone, T: AsRef<Self::Target> { x: &'a T }",
       "struct A < 'a , T : Into < A < 'a , T > > > where A < 'a , T > : Clone , "
       "T : AsRef < < A < 'a , T > > :: Target > {x : & 'a T}"},
      {"struct B { a: [u8; Self::LEN], b: [u8; size_of::<Self>()], c: [u8; Self::LEN as usize * 2] }",
       "struct B {a : [u8 ; < B > :: LEN] , b : [u8 ; size_of :: < B > ()] , "
       "c : [u8 ; < B > :: LEN as usize * 2]}"},
      // Blocks are not entered: an array length or const argument written
      // as one stays as written.
      {"struct B { a: [u8; { Self::LEN }], b: Buf<{ Self::LEN }> }",
       "struct B {a : [u8 ; {Self :: LEN}] , b : Buf < {Self :: LEN} >}"},
      {"struct F<'a> { a: fn(Self) -> Self, b: &'a Self, c: *const Self, d: (Self, u8), e: [Self], "
       "f: Box<dyn Fn(Self) -> Self>, g: Box<dyn Iterator<Item = Self>>, h: my_type_macro!(Self) }",
       "struct F < 'a > {a : fn (F < 'a >) -> F < 'a > , b : & 'a F < 'a > , c : * const F < 'a > , "
       "d : (F < 'a > , u8) , e : [F < 'a >] , f : Box < dyn Fn (F < 'a >) -> F < 'a > > , "
       "g : Box < dyn Iterator < Item = F < 'a > > > , h : my_type_macro ! (Self)}"},
      {"struct C<T> { a: <Self as Trait>::Assoc, b: ::Self, c: crate::Self, d: Self::Assoc<Self> }",
       "struct C < T > {a : < C < T > as Trait > :: Assoc , b : :: Self , c : crate :: Self , "
       "d : < C < T > > :: Assoc < C < T > >}"},
      // In expression position the type takes its turbofish form.
      {"struct D<T> { a: [u8; Self(3).0] }", "struct D < T > {a : [u8 ; D :: < T > (3) . 0]}"},
      {"struct D { a: [u8; Self(3).0], b: [u8; -(Self::N[0] + 1)] }",
       "struct D {a : [u8 ; D (3) . 0] , b : [u8 ; - (< D > :: N [0] + 1)]}"},
      // Bounds and defaults: only bounds of type parameters and typed predicates are entered.
      {"struct G<'a: 'static, T: Tr<Self> = Self, const N: usize = { Self::N }> where 'a: 'a, for<'b> Self: Tr<'b>, "
       "T: Fn(Self) -> Self { x: T }",
       "struct G < 'a : 'static , T : Tr < G < 'a , T , N > > = Self , const N : usize = {Self :: N} > "
       "where 'a : 'a , for < 'b > G < 'a , T , N > : Tr < 'b > , T : Fn (G < 'a , T , N >) -> G < 'a , T , N > "
       "{x : T}"},
      // A trait path that starts with `Self` is not a type and stays.
      {"struct H<T: Self::Tr> { x: T }", "struct H < T : Self :: Tr > {x : T}"},
      {"struct S<T>(T) where Self: Sized;", "struct S < T > (T) where S < T > : Sized ;"},
      {"enum E<T> { A(Self), B { b: Vec<Self> }, C }", "enum E < T > {A (E < T >) , B {b : Vec < E < T > >} , C}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(replaced(c.item), c.expected);
  }
}

TEST(ReplaceReceiver, LeavesAttributesDiscriminantsAndUnionsAlone) {
  const char* unchanged[] = {
      "#[kavro(bound = \"Self: Clone\")] enum E { #[doc = \"Self\"] A = Self::X as isize, B = size_of::<Self>() }",
      "union U { a: Self, b: [u8; Self::N] }",
      "struct S { #[kavro(with = \"Self\")] pub(in self) a: u8 }",
  };
  for (const char* item : unchanged) {
    SCOPED_TRACE(item);
    syntax::testing::Source source;
    auto tokens = source.lex(item);
    auto input = syntax::parse_derive_input(tokens);
    ASSERT_TRUE(input.ok());
    std::string before = syntax::to_string(syntax::to_token_stream(*input));
    replace_receiver(*input);
    EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*input)), before);
  }
}

// Each token as text, marked `$` when it carries `self_span` and `~` when it
// carries the call site.
std::string marked(syntax::TokenView tokens, syntax::Span self_span) {
  std::string out;
  for (syntax::TokenTree token : tokens) {
    if (!out.empty()) out += ' ';
    if (token.span() == self_span) out += '$';
    if (token.span().is_call_site()) out += '~';
    if (auto group = token.group()) {
      static const char* open[] = {"(", "{", "[", ""};
      static const char* close[] = {")", "}", "]", ""};
      auto d = static_cast<size_t>(group->delimiter);
      out += open[d] + marked(group->stream, self_span) + close[d];
    } else {
      out += syntax::to_string(token);
    }
  }
  return out;
}

TEST(ReplaceReceiver, EveryReplacementTokenCarriesTheSpanOfItsSelf) {
  syntax::testing::Source source;
  syntax::TokenStream tokens =
      source.lex("struct N<'a, T: Clone = u8, const M: usize> { a: Option<Self>, b: Self::X, c: [u8; Self(1).0] }");
  auto input = syntax::parse_derive_input(tokens);
  ASSERT_TRUE(input.ok());
  std::vector<syntax::Span> self_spans;
  syntax::TokenView body = tokens.back().group()->stream;
  for (syntax::TokenTree token : body) {
    if (token.is_ident("Self")) self_spans.push_back(token.span());
  }
  syntax::TokenView array = tokens.back().group()->stream.back().group()->stream;
  self_spans.push_back(array[2].span());
  ASSERT_EQ(self_spans.size(), 3u);

  replace_receiver(*input);
  auto& fields = *input->as_struct()->fields.list();
  // The `::` after `Self` in `Self::X` is the user's own and keeps its span;
  // the one the expression form adds stands for nothing in the source.
  const char* expected[] = {
      "Option < $N $< $' $a $, $T $, $M $> >",
      "$< $N $< $' $a $, $T $, $M $> $> : : X",
      "[u8 ; $N ~: ~: $< $' $a $, $T $, $M $> (1) . 0]",
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(marked(syntax::to_token_stream(fields[i].ty), self_spans[i]), expected[i]);
  }
}

// The deepest trees the parser accepts, with `Self` at the bottom, stay
// within the walk's own limit (whose breach is an internal error) and fit a
// 4 MiB stack; a chain far longer than any nesting is walked too.
TEST(ReplaceReceiver, RewritesTheDeepestTreesTheParserAccepts) {
  auto repeat = [](const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
  };
  const int levels = syntax::kMaxParseDepth - 1;
  const std::string items[] = {
      "struct S<T> { a: " + repeat("Option<", levels) + "Self::A" + repeat(">", levels) + " }",
      "struct S<T> { a: " + repeat("Box<dyn Tr<", levels / 2) + "Self" + repeat(">>", levels / 2) + " }",
      "struct S<T> { a: [u8; " + repeat("-", levels - 1) + "Self::N] }",
      "struct S<T> { a: [u8; 0" + repeat(" + 1", 20000) + " + Self::N as usize] }",
  };
  for (const std::string& item : items) {
    syntax::TokenStream tokens = syntax::lex(item).value();
    syntax::testing::run_with_stack(4 << 20, [&] {
      auto input = syntax::parse_derive_input(tokens);
      ASSERT_TRUE(input.ok()) << input.error().message();
      replace_receiver(*input);
      std::string printed = syntax::to_string(syntax::to_token_stream(*input));
      EXPECT_EQ(printed.find("Self"), std::string::npos) << item.substr(0, 40);
    });
  }
}

TEST(Respan, GivesEveryTokenAtEveryDepthTheSpan) {
  syntax::testing::Source source;
  syntax::TokenStream tokens = source.lex("a (b [c, 'd] {}) \"e\"");
  syntax::Span span{42};
  syntax::TokenStream respanned = respan::respan(tokens, span);
  EXPECT_EQ(syntax::to_string(respanned), syntax::to_string(tokens));
  for (const std::string& token : syntax::testing::token_spans(respanned)) {
    if (token == "end") continue;
    EXPECT_TRUE(token.ends_with("@42") || token.ends_with("@42/42/42")) << token;
  }
  syntax::TokenStream group;
  group.push(tokens[1]);
  syntax::TokenStream respanned_group;
  respanned_group.push(respanned[1]);
  EXPECT_EQ(syntax::testing::token_spans(respan::respan(group, span)), syntax::testing::token_spans(respanned_group));
}

TEST(Ungroup, LooksThroughInvisibleGroupsOnly) {
  struct Case {
    const char* type;
    const char* inner;
  };
  const Case cases[] = {{"__g![__g![Vec<u8>]]", "Vec < u8 >"}, {"Vec<u8>", "Vec < u8 >"}, {"(__g![u8])", "(⟦u8⟧)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    syntax::testing::Source source;
    auto ty = syntax::parse_type(source.lex(c.type));
    ASSERT_TRUE(ty.ok());
    const syntax::Type& inner = ungroup(*ty);
    EXPECT_FALSE(inner.as<syntax::TypeGroup>());
    EXPECT_EQ(syntax::testing::render(syntax::to_token_stream(inner)), c.inner);
  }
}

}  // namespace
}  // namespace internals::receiver
