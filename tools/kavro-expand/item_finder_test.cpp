#include "item_finder.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavro_expand
