#include "item_finder.h"

#include <gtest/gtest.h>

#include <utility>

#include "syntax/lexer.h"

namespace kavro_expand {
namespace {

struct Case {
  const char* source;
  // Each found item as "IDENT [DERIVES] => TOKENS".
  std::vector<std::string> expected;
};

std::string describe(const FoundItem& item) {
  std::string derives;
  for (const auto& d : item.derives) derives += (derives.empty() ? "" : ",") + d;
  return item.ident + " [" + derives + "] => " + syntax::to_string(item.tokens);
}

TEST(ItemFinder, FindsItemsWithTheirDerivesAndDropsDeriveAttributes) {
  const Case cases[] = {
      {"#[derive(Serialize)] struct A;", {"A [Serialize] => struct A ;"}},
      {"#[derive(Debug, kavro::Deserialize)] #[kavro(x)] pub(crate) struct B(u8) where u8: Copy;",
       {"B [Debug,Deserialize] => # [kavro (x)] pub (crate) struct B (u8) where u8 : Copy ;"}},
      {"#[doc = \"d\"] #[derive(Serialize)] #[derive(Deserialize)] enum C { X }",
       {"C [Serialize,Deserialize] => # [doc = \"d\"] enum C {X}"}},
      // A brace group in a const default is not the body.
      {"struct D<const N: usize = { 3 }> { a: [u8; N] }",
       {"D [] => struct D < const N : usize = {3} > {a : [u8 ; N]}"}},
      {"struct E<F: Fn() -> u8> where F: Copy { f: F }",
       {"E [] => struct E < F : Fn () -> u8 > where F : Copy {f : F}"}},
      {"mod m { mod n { union U { a: u8 } } } fn f() {} struct G;", {"U [] => union U {a : u8}", "G [] => struct G ;"}},
      // Attributes of something else do not stick to the next item.
      {"#[derive(Serialize)] fn f() {} struct H;", {"H [] => struct H ;"}},
      // `union` is an identifier unless an item name follows it.
      {"fn union() {} static union: u8 = 0;", {}},
  };
  for (const auto& c : cases) {
    auto tokens = syntax::lex(c.source);
    ASSERT_TRUE(tokens.ok()) << c.source;
    std::vector<std::string> found;
    for (const auto& item : find_items(tokens.value())) found.push_back(describe(item));
    EXPECT_EQ(found, c.expected) << c.source;
  }
}

TEST(ItemFinder, ReplacesEachItemWhereItStands) {
  auto tokens = syntax::lex(
      "#[derive(Serialize)] #[doc = \"d\"] pub struct A; fn f() {} "
      "mod m { #[cfg(x)] mod n { enum B { X } } } struct C(u8);");
  ASSERT_TRUE(tokens.ok());
  // Each item as it was written, then a marker naming it.
  auto replaced = replace_items(tokens.value(), [](const FoundItem& item, const syntax::TokenStream& as_written) {
    syntax::TokenStream out = as_written;
    out.push(syntax::Ident::make("after_" + item.ident));
    return out;
  });
  EXPECT_EQ(syntax::to_string(replaced),
            "# [derive (Serialize)] # [doc = \"d\"] pub struct A ; after_A fn f () {} "
            "mod m {# [cfg (x)] mod n {enum B {X} after_B}} struct C (u8) ; after_C");
}

TEST(ItemFinder, WithoutDerivesKeepsOtherDerivesAndDropsHelperAttributesAtAnyDepth) {
  const std::pair<const char*, const char*> cases[] = {
      {"#[derive(Debug, kavro::Serialize, Deserialize,)] #[kavro(rename_all = \"x\")] "
       "struct A { #[kavro(default)] #[doc = \"f\"] a: u8, b: Vec<u8> }",
       "# [derive (Debug)] struct A {# [doc = \"f\"] a : u8 , b : Vec < u8 >}"},
      // An attribute whose derives all go goes with them.
      {"#[derive(Serialize, Deserialize)] #[derive(Clone)] enum E { #[kavro(rename = \"v\")] V { #[kavro] x: u8 } }",
       "# [derive (Clone)] enum E {V {x : u8}}"},
      // Only the helper's own name, not one it begins.
      {"#[kavroish] struct F;", "# [kavroish] struct F ;"},
  };
  for (const auto& [source, expected] : cases) {
    auto tokens = syntax::lex(source);
    ASSERT_TRUE(tokens.ok()) << source;
    EXPECT_EQ(syntax::to_string(without_derives(tokens.value(), {"Serialize", "Deserialize"}, "kavro")), expected)
        << source;
  }
}

}  // namespace
}  // namespace kavro_expand
