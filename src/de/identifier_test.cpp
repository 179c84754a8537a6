// The variant form of the generated identifier, which only the enum
// generators use (the field form and identifier enums are in the goldens).
#include "de/identifier.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "internals/name.h"
#include "syntax/quote.h"
#include "testing/generation_test_support.h"

namespace {

using generation::testing::printed;
using generation::testing::rust;

// Builds one entry's name set; a text given twice is kept once. `FieldWithAliases` stores only a
// pointer to the set, so each test keeps the result in a local that outlives its entries.
std::set<internals::name::Name> names(std::initializer_list<const char*> texts) {
  std::set<internals::name::Name> out;
  for (const char* text : texts) out.insert(internals::name::Name(text, syntax::Span::call_site()));
  return out;
}

TEST(DeserializeGenerated, VariantIdentifierNamesVariantsAndNeverCollects) {
  std::set<internals::name::Name> a = names({"A"}), b = names({"B", "Bee"}), c = names({"C"});
  // The identifiers skip `__field1` on purpose: an identifier carries its own number, while an
  // index arm counts the entries. The third entry is therefore `__field3` but answers to index 2,
  // which the `2u64` expectation below checks.
  std::vector<de::FieldWithAliases> entries{{syntax::Ident::make("__field0"), &a},
                                            {syntax::Ident::make("__field2"), &b},
                                            {syntax::Ident::make("__field3"), &c}};
  // `has_flatten` is ignored for variants: no lifetime, no collecting methods.
  std::string out = printed(fragment::Stmts{de::identifier::deserialize_generated(entries, {}, true, true, {}, {})});
  EXPECT_NE(out.find(rust("enum __Field { __field0 , __field2 , __field3 , }")), std::string::npos) << out;
  EXPECT_NE(out.find(rust("write_str(__formatter, \"variant identifier\")")), std::string::npos);
  // Three entries give the bound 3, although the highest identifier is `__field3`. `Bee` is a
  // second name of one entry and does not raise the count.
  EXPECT_NE(out.find(rust("&\"variant index 0 <= i < 3\",")), std::string::npos);
  EXPECT_NE(out.find(rust("2u64 => _kavro::__private228::Ok(__Field::__field3),")), std::string::npos);
  // Every name of an entry selects the same variant, so the alias `Bee` must lead to `__field2`
  // just as `B` does.
  EXPECT_NE(out.find(rust("\"Bee\" => _kavro::__private228::Ok(__Field::__field2),")), std::string::npos);
  // Without a fallthrough, a name given as bytes that matches nothing is first turned into text,
  // so that the error can show it next to the accepted names.
  EXPECT_NE(out.find(rust("_ => { let __value = &_kavro::__private228::from_utf8_lossy(__value); "
                          "_kavro::__private228::Err(_kavro::de::Error::unknown_variant(__value, VARIANTS)) }")),
            std::string::npos);
  // These two methods belong to the collecting form. Finding either one would mean that
  // `has_flatten` had leaked into the variant form.
  EXPECT_EQ(out.find("visit_bool"), std::string::npos);
  EXPECT_EQ(out.find("visit_borrowed_str"), std::string::npos);
}

TEST(DeserializeGenerated, FallthroughReplacesEveryUnknownArm) {
  std::set<internals::name::Name> a = names({"A"});
  std::vector<de::FieldWithAliases> entries{{syntax::Ident::make("__field0"), &a}};
  // The fallthrough is an ordinary success value here, so any unknown-name error left in the
  // output would stand out.
  syntax::TokenStream other = syntax::quote("_kavro::__private228::Ok(__Field::__field0)");
  std::string out =
      printed(fragment::Stmts{de::identifier::deserialize_generated(entries, {}, false, true, {}, other)});
  // The last arm comes in two shapes, a bare expression with a comma and a block. Both are
  // checked, since either could keep its error while the other is replaced.
  EXPECT_NE(out.find(rust("_ => _kavro::__private228::Ok(__Field::__field0),")), std::string::npos) << out;
  EXPECT_NE(out.find(rust("_ => { _kavro::__private228::Ok(__Field::__field0) }")), std::string::npos);
  // The lossy conversion only serves the error text, so it must disappear together with the error.
  EXPECT_EQ(out.find("from_utf8_lossy"), std::string::npos);
}

}  // namespace
