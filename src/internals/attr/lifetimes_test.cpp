// Lifetime collection: which parts of a type are searched, which span a
// repeated lifetime keeps, and the error of a field with nothing to borrow.
#include "internals/attr/lifetimes.h"

#include <gtest/gtest.h>

#include <string>

#include "internals/ctxt.h"
#include "syntax/parse.h"
#include "testing/optional_printer.h"
#include "testing/parse_test_support.h"

namespace internals::attr {
namespace {

// Joins in the set's order, which is by text and not by position. `<X<'q> as Tr<'a>>::Out<'r>` is
// therefore expected as `'a 'q 'r`, although `'q` is written first. An empty set gives an empty
// string.
std::string joined(const std::set<syntax::Lifetime>& lifetimes) {
  std::string out;
  for (auto lifetime : lifetimes) out += (out.empty() ? "" : " ") + lifetime.to_string();
  return out;
}

TEST(CollectLifetimes, SearchesWhereBorrowsCanBe) {
  struct Case {
    const char* type;
    const char* lifetimes;
  };
  // Rows with an empty second column must find nothing. In `X<N = 3, { 'a }>` no argument is a
  // lifetime, a type or a type binding, so the walk drops them all. In the last row the quotes
  // belong to literal tokens, which are not apostrophe puncts.
  const Case cases[] = {
      {"&'a Option<Cow<'b, str>>", "'a 'b"},
      {"&str", ""},
      {"[&'a u8]", "'a"},
      {"[&'a u8; 4]", "'a"},
      {"*const &'a u8", "'a"},
      {"(&'b u8, (X<'a>,))", "'a 'b"},
      {"__g![&'a u8]", "'a"},
      {"(&'a u8)", "'a"},
      {"<X<'q> as Tr<'a>>::Out<'r>", "'a 'q 'r"},
      {"Tr<Item = &'a u8>", "'a"},
      {"X<N = 3, { 'a }>", ""},
      // Lifetimes bound by the type itself are not borrowed from the input.
      {"fn(&'a str)", ""},
      {"Box<dyn Fn(&'a u8) -> &'b u8>", ""},
      {"Box<dyn Tr<'a>>", ""},
      {"impl Tr<'a>", ""},
      {"X<Item: Tr<'a>>", ""},
      // Macro arguments are searched as tokens, groups included.
      {"my_macro!(&'a str)", "'a"},
      {"my_macro! { x: [(&'b u8, 'c)] }", "'b 'c"},
      {"my_macro!('x', \"'y\")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    syntax::testing::Source source;
    auto ty = syntax::parse_type(source.lex(c.type));
    ASSERT_TRUE(ty.ok()) << ty.error().message();
    std::set<syntax::Lifetime> found;
    collect_lifetimes(*ty, found);
    EXPECT_EQ(joined(found), c.lifetimes);
  }
}

// std::set::insert leaves an equal element in place, so the span kept depends on the order of the
// walk. The two texts cover both walks: the one over types and the one over macro tokens.
TEST(CollectLifetimes, ARepeatedLifetimeKeepsTheFirstWrittenSpan) {
  for (const char* text : {"(&'a u8, X<'a>, &'a u16)", "my_macro!('a ['a] 'a)"}) {
    SCOPED_TRACE(text);
    syntax::testing::Source source;
    auto ty = syntax::parse_type(source.lex(text));
    ASSERT_TRUE(ty.ok());
    std::set<syntax::Lifetime> found;
    collect_lifetimes(*ty, found);
    ASSERT_EQ(found.size(), 1u);
    const syntax::Lifetime& kept = *found.begin();
    // Columns count from 1: the first apostrophe follows `(&` in one text and the ten characters
    // `my_macro!(` in the other.
    std::string at = std::string(text).find("my_macro") == 0 ? "1:11" : "1:3";
    EXPECT_EQ(source.map.describe(kept.apostrophe), at);
  }
}

TEST(CollectLifetimesFromTokens, OnlyJointApostrophesFollowedByAnIdentifier) {
  using syntax::Punct;
  using syntax::Spacing;
  // `inner` is a well-formed `'b`, so `'b` in a result shows that the group around it was
  // searched.
  syntax::TokenStream inner;
  inner.push(Punct{'\'', Spacing::Joint, {}});
  inner.push(syntax::Ident::make("b"));
  syntax::TokenStream tokens;
  // `'` alone before `x`: no lifetime.
  tokens.push(Punct{'\'', Spacing::Alone, {}});
  tokens.push(syntax::Ident::make("x"));
  // `'` joint before a group: the group is taken and not searched.
  tokens.push(Punct{'\'', Spacing::Joint, {}});
  tokens.push(syntax::Group::make(syntax::Delimiter::Parenthesis, inner));
  // A trailing joint `'` with nothing after it.
  tokens.push(Punct{'\'', Spacing::Joint, {}});
  // One set serves all three calls, since the collector only adds. It must still be empty before
  // the last call for that result to prove anything.
  std::set<syntax::Lifetime> found;
  collect_lifetimes_from_tokens(tokens, found);
  EXPECT_EQ(joined(found), "");

  tokens.push(syntax::Group::make(syntax::Delimiter::Bracket, inner));
  collect_lifetimes_from_tokens(tokens, found);
  EXPECT_EQ(joined(found), "");  // the trailing `'` took the group

  // The counterpart of the cases above: the same bracket group with no apostrophe before it is
  // searched.
  syntax::TokenStream searched;
  searched.push(syntax::Group::make(syntax::Delimiter::Bracket, inner));
  collect_lifetimes_from_tokens(searched, found);
  EXPECT_EQ(joined(found), "'b");
}

TEST(BorrowableLifetimes, AFieldWithoutLifetimesIsAnErrorOverTheWholeField) {
  syntax::testing::Source source;
  auto input = syntax::parse_derive_input(source.lex("struct S<'a> { a: &'a str, #[doc = \"x\"] pub b: Vec<u8> }"));
  ASSERT_TRUE(input.ok()) << input.error().message();
  const syntax::FieldList& fields = *input->as_struct()->fields.list();
  ctxt::Ctxt cx;
  auto borrowed = borrowable_lifetimes(cx, "a", fields[0]);
  ASSERT_TRUE(borrowed);
  EXPECT_EQ(joined(*borrowed), "'a");
  // The error covers the field from its `#[doc]` attribute, at column 28, to just past `Vec<u8>`,
  // at column 55.
  EXPECT_EQ(borrowable_lifetimes(cx, "b", fields[1]), std::nullopt);
  syntax::Status status = std::move(cx).check();
  ASSERT_FALSE(status.ok());
  // Exactly one message also shows that the successful call for `a` recorded nothing.
  ASSERT_EQ(status.error().messages().size(), 1u);
  EXPECT_EQ(source.describe(status.error()), "field `b` has no lifetimes to borrow @ 1:28-1:55");
}

}  // namespace
}  // namespace internals::attr
