// Rule lookup, its error text, and the variant and field conversions.
#include "internals/case.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "internals/attr/rename_all_rules.h"

namespace internals::case_ {
namespace {

using R = RenameRule;

// The lookup returns the first row that matches, so two rows with the same text and different
// rules would fail here.
TEST(RenameRuleLookup, EveryRuleTextFindsItsRule) {
  for (const RenameRuleText& row : RENAME_RULES) {
    auto found = RenameRule::from_str(row.text);
    ASSERT_TRUE(std::holds_alternative<RenameRule>(found)) << row.text;
    EXPECT_EQ(std::get<RenameRule>(found), row.rule) << row.text;
  }
}

// The match is exact: other capitals, a leading space and the empty string all fail. `none` fails
// too, as the table has no row for `None`, so that rule cannot be asked for by text.
TEST(RenameRuleLookup, NearMissesFailWithTheFullList) {
  // Starts with the backtick that closes the quoted attribute, so the rendered text can be placed
  // directly before it.
  const std::string expected_list =
      "`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", \"camelCase\", \"snake_case\", "
      "\"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\"";
  struct Case {
    std::string text;
    std::string rendered;
  };
  const Case cases[] = {
      {"camelcase", R"("camelcase")"},
      {"Snake_Case", R"("Snake_Case")"},
      {" snake_case", R"(" snake_case")"},
      {"", R"("")"},
      {"none", R"("none")"},
      // Quoted in the debug rendering, as the compiler prints a string.
      {"a\"b\\c\n\t'", R"("a\"b\\c\n\t'")"},
      {"e\u0301", R"("e\u{301}")"},
  };
  for (const Case& c : cases) {
    auto found = RenameRule::from_str(c.text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(found)) << c.text;
    // The error only borrows the rejected text, so it must be rendered while the case that owns
    // the string is alive.
    EXPECT_EQ(std::get<ParseError>(found).to_string(),
              "unknown rename rule `rename_all = " + c.rendered + expected_list);
  }
}

struct Conversion {
  RenameRule rule;
  std::string input;
  std::string expected;
};

TEST(RenameRuleConversion, Variants) {
  // The snake form is the base of four rules. `Foo_Bar` keeps its own underscore and gets another
  // before `B`, giving `foo__bar`, and the kebab rule then turns both into hyphens. `Über` gets no
  // underscore because its capital is the first character. The screaming form raises ASCII letters
  // only, after the split, so `foo_Är` becomes `FOO_ÄR`.
  const Conversion cases[] = {
      {R::None, "JSONValue", "JSONValue"},
      {R::LowerCase, "JSONValue", "jsonvalue"},
      {R::UpperCase, "JSONValue", "JSONVALUE"},
      {R::PascalCase, "JSONValue", "JSONValue"},
      {R::CamelCase, "JSONValue", "jSONValue"},
      {R::SnakeCase, "JSONValue", "j_s_o_n_value"},
      {R::ScreamingSnakeCase, "JSONValue", "J_S_O_N_VALUE"},
      {R::KebabCase, "JSONValue", "j-s-o-n-value"},
      {R::ScreamingKebabCase, "JSONValue", "J-S-O-N-VALUE"},
      {R::SnakeCase, "Foo_Bar", "foo__bar"},
      {R::KebabCase, "Foo_Bar", "foo--bar"},
      {R::ScreamingKebabCase, "Foo_Bar", "FOO--BAR"},
      // Non-ASCII capitals open a word but keep their case.
      {R::SnakeCase, "FooÄr", "foo_Är"},
      {R::ScreamingSnakeCase, "FooÄr", "FOO_ÄR"},
      {R::LowerCase, "FooÄr", "fooÄr"},
      {R::SnakeCase, "Über", "Über"},
      {R::CamelCase, "Über", "Über"},
      {R::KebabCase, "A1B", "a1-b"},
      // The Uppercase property, not just capital letters: a circled capital
      // (Other_Uppercase) and a four-byte mathematical capital split; a
      // lowercase letter, a titlecase digraph and a caseless letter do not.
      {R::SnakeCase, "AⒶ", "a_Ⓐ"},
      {R::SnakeCase, "A𝐀b", "a_𝐀b"},
      {R::SnakeCase, "Aéb", "aéb"},
      {R::SnakeCase, "Aǅ", "aǅ"},
      {R::SnakeCase, "A中B", "a中_b"},
      {R::SnakeCase, "", ""},
      {R::CamelCase, "", ""},
  };
  for (const Conversion& c : cases) {
    // The rule is printed as its position in the `Value` enumeration, so 0 is `None` and 5 is
    // `SnakeCase`.
    EXPECT_EQ(c.rule.apply_to_variant(c.input), c.expected) << "rule " << int(c.rule) << " on " << c.input;
  }
}

TEST(RenameRuleConversion, Fields) {
  // Fields are taken to be in snake case already, so the lowercase and snake rules return even
  // `fooBar` unchanged. In the Pascal form an underscore raises only the very next character: in
  // `foo_1bar` the digit uses that up and `b` stays small. The camel form lowers the first letter
  // of the Pascal form, so `_private` goes through `Private` to `private`.
  const Conversion cases[] = {
      {R::None, "foo_bar", "foo_bar"},
      {R::LowerCase, "foo_bar", "foo_bar"},
      {R::UpperCase, "foo_bar", "FOO_BAR"},
      {R::PascalCase, "foo_bar", "FooBar"},
      {R::CamelCase, "foo_bar", "fooBar"},
      {R::SnakeCase, "foo_bar", "foo_bar"},
      {R::ScreamingSnakeCase, "foo_bar", "FOO_BAR"},
      {R::KebabCase, "foo_bar", "foo-bar"},
      {R::ScreamingKebabCase, "foo_bar", "FOO-BAR"},
      {R::LowerCase, "fooBar", "fooBar"},
      {R::SnakeCase, "fooBar", "fooBar"},
      {R::KebabCase, "fooBar", "fooBar"},
      {R::PascalCase, "_private", "Private"},
      {R::CamelCase, "_private", "private"},
      {R::PascalCase, "foo__bar_", "FooBar"},
      {R::PascalCase, "foo_1bar", "Foo1bar"},
      {R::PascalCase, "foo_bAr", "FooBAr"},
      {R::PascalCase, "__", ""},
      {R::CamelCase, "__", ""},
      {R::PascalCase, "émile", "émile"},
      {R::CamelCase, "émile", "émile"},
      {R::PascalCase, "a_é_b", "AéB"},
      {R::UpperCase, "größe", "GRößE"},
      // Unnamed fields are named by their index.
      {R::PascalCase, "0", "0"},
      {R::ScreamingKebabCase, "12", "12"},
  };
  for (const Conversion& c : cases) {
    EXPECT_EQ(c.rule.apply_to_field(c.input), c.expected) << "rule " << int(c.rule) << " on " << c.input;
  }
}

TEST(RenameRuleFallback, OnlyNoneFallsBack) {
  EXPECT_EQ(RenameRule(R::None).or_(R::KebabCase), R::KebabCase);
  EXPECT_EQ(RenameRule(R::None).or_(R::None), R::None);
  // A rule that is set wins over the fallback, even when that fallback is also set.
  EXPECT_EQ(RenameRule(R::SnakeCase).or_(R::KebabCase), R::SnakeCase);
  EXPECT_EQ(RenameRule(R::LowerCase).or_(R::None), R::LowerCase);

  attr::RenameAllRules variant{R::SnakeCase, R::None};
  attr::RenameAllRules container{R::KebabCase, R::UpperCase};
  // Each direction falls back by itself: serialize keeps the variant's snake rule, while
  // deserialize is `None` and takes the container's uppercase rule.
  attr::RenameAllRules combined = variant.or_(container);
  EXPECT_EQ(combined.serialize, R::SnakeCase);
  EXPECT_EQ(combined.deserialize, R::UpperCase);
  EXPECT_EQ(attr::RenameAllRules{}.serialize, R::None);
}

}  // namespace
}  // namespace internals::case_
