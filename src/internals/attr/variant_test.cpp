// The variant attribute reader: its messages with their spans, the names and
// aliases it collects, and the renaming by the container's rule.
#include "internals/attr/variant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/model_test_support.h"

namespace internals::attr {
namespace {

using internals::testing::BuiltModel;
using internals::testing::SourceItem;

// The variants of an enum read one by one, without the renaming pass.
struct ReadVariants {
  // Reads every variant with one shared context, then turns the collected errors into text. The
  // source must hold an enum, since the result of `as_enum()` is dereferenced at once.
  explicit ReadVariants(std::string text) : source(std::move(text)) {
    ctxt::Ctxt cx;
    for (const syntax::Variant& variant : source.item().as_enum()->variants) {
      variants.push_back(Variant::from_ast(cx, variant));
    }
    // `check` consumes the context, so it has to come after the last `from_ast` call.
    syntax::Status status = std::move(cx).check();
    if (!status.ok()) errors = source.describe(status.error());
  }

  // Kept as a member so that tests can still look up the source text under a span after the
  // variants are read.
  SourceItem source;
  std::vector<Variant> variants;
  std::vector<std::string> errors;
};

// The result follows the order of the set and not that of the attributes, so expected lists must
// be written in set order.
std::vector<std::string> texts(const std::set<name::Name>& names) {
  std::vector<std::string> out;
  for (const name::Name& name : names) out.push_back(name.value());
  return out;
}

// Tokens are printed with spaces between them, which is why a path is expected as `m ::
// serialize`.
std::string text(const syntax::ExprPath* path) {
  return path ? syntax::to_string(syntax::to_token_stream(*path)) : "(none)";
}

// Each expected entry is the message, then ` @ `, then the source text under the error's span. A
// suffix such as `#2` tells which occurrence of that text is meant: in `rename = "a", rename =
// "b"` the second key is `rename#2`.
TEST(VariantAttributes, MessagesAndTheirSpans) {
  struct Case {
    const char* source;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"(enum E { #[kavro(skip, skip_serializing)] A })",
       {"duplicate kavro attribute `skip_serializing` @ skip_serializing"}},
      {R"(enum E { #[kavro(with = "m", serialize_with = "f")] A })",
       {"duplicate kavro attribute `serialize_with` @ serialize_with"}},
      // A repeated `rename` is a duplicate on its serialize side only.
      {R"(enum E { #[kavro(rename = "a", rename = "b")] A })", {"duplicate kavro attribute `rename` @ rename#2"}},
      {R"(enum E { #[kavro(rename(deserialize = "x"), rename(deserialize = "y"))] A })", {}},
      {R"(enum E { #[kavro(untagged, nonsense, skip)] A })",
       {"unknown kavro variant attribute `nonsense` @ nonsense"}},
      {R"(enum E { #[kavro(rename_all = "Snake")] A { a: u8 } })",
       {"unknown rename rule `rename_all = \"Snake\"`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
        "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\" @ "
        "\"Snake\""}},
      // The whole variant, attributes and discriminant included.
      {R"(enum E { #[kavro(borrow)] A(u8, u8) = 1 })",
       {"#[kavro(borrow)] may only be used on newtype variants @ #[kavro(borrow)] A(u8, u8) = 1"}},
      {R"(enum E { #[kavro(borrow)] A { x: u8 } })",
       {"#[kavro(borrow)] may only be used on newtype variants @ #[kavro(borrow)] A { x: u8 }"}},
      {R"(enum E { #[kavro(borrow = "'a")] A })",
       {"#[kavro(borrow)] may only be used on newtype variants @ #[kavro(borrow = \"'a\")] A"}},
      // A value that ends the attribute comes before any newtype message.
      {R"(enum E { #[kavro(borrow = )] A })", {"unexpected end of input, expected an expression @ )"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The whole list is compared, so an extra message fails the case as much as a missing one. An
    // empty list therefore states that the attributes are accepted.
    EXPECT_EQ(BuiltModel(c.source, DeriveKind::Serialize).errors, c.expected);
  }
}

TEST(VariantAttributes, NamesAndAliasesAsRead) {
  ReadVariants read(R"(enum E {
    FooBar,
    #[kavro(rename = "a", alias = "b")] B,
    #[kavro(rename(deserialize = "x"), rename(deserialize = "y"))] C,
    #[kavro(rename = "a", rename = "b")] D,
    #[kavro(alias = "z", alias = "z")] r#E,
  })");
  // All five variants are there although `D` has an error, because the reader returns a model in
  // that case too. The check also guards the indexing below.
  ASSERT_EQ(read.variants.size(), 5u);
  // The occurrence is counted over the whole enum: `B` has the first `rename`, `C` the second and
  // third, `D` the fourth and fifth.
  EXPECT_EQ(read.errors, std::vector<std::string>{"duplicate kavro attribute `rename` @ rename#5"});

  const name::MultiName& plain = read.variants[0].name();
  EXPECT_EQ(plain.serialize_name().value(), "FooBar");
  EXPECT_EQ(plain.deserialize_name().value(), "FooBar");
  // The set is still empty because the reader adds only names that attributes gave. The
  // identifier's own name joins in `rename_by_rules`.
  EXPECT_TRUE(plain.deserialize_aliases().empty());

  EXPECT_EQ(read.variants[1].name().serialize_name().value(), "a");
  EXPECT_EQ(read.variants[1].name().deserialize_name().value(), "a");
  // A plain `rename` also enters the alias set, so `a` stands beside the explicit alias `b`.
  EXPECT_EQ(texts(read.variants[1].aliases()), (std::vector<std::string>{"a", "b"}));

  EXPECT_EQ(read.variants[2].name().serialize_name().value(), "C");
  // The serialize side counts as not renamed, which leaves it open to the container's rule later.
  EXPECT_FALSE(read.variants[2].name().serialize_renamed());
  // The first deserialize rename becomes the name, and both stay as aliases.
  EXPECT_EQ(read.variants[2].name().deserialize_name().value(), "x");
  EXPECT_EQ(texts(read.variants[2].aliases()), (std::vector<std::string>{"x", "y"}));

  EXPECT_EQ(read.variants[3].name().serialize_name().value(), "a");
  EXPECT_EQ(read.variants[3].name().deserialize_name().value(), "a");
  // The rejected second `rename` leaves the serialize name at `a`, yet its value `b` is still
  // collected for deserializing.
  EXPECT_EQ(texts(read.variants[3].aliases()), (std::vector<std::string>{"a", "b"}));

  // A raw identifier's name has no prefix; a repeated alias is kept once.
  EXPECT_EQ(read.variants[4].name().serialize_name().value(), "E");
  EXPECT_EQ(texts(read.variants[4].aliases()), std::vector<std::string>{"z"});
}

TEST(VariantAttributes, FlagsFunctionsAndBounds) {
  ReadVariants read(R"(enum E {
    #[kavro(skip)] A,
    #[kavro(with = "m", untagged, other)] B,
    #[kavro(serialize_with = "s", deserialize_with = "d", skip_deserializing)] C,
    #[kavro(bound(deserialize = "T: Default"), rename_all(deserialize = "kebab-case"))] D,
  })");
  ASSERT_TRUE(read.errors.empty());
  const auto& v = read.variants;
  EXPECT_TRUE(v[0].skip_serializing() && v[0].skip_deserializing());
  // `with` names a module, and each direction appends its own function name to the path.
  EXPECT_EQ(text(v[1].serialize_with()), "m :: serialize");
  EXPECT_EQ(text(v[1].deserialize_with()), "m :: deserialize");
  // The new segment sits at the span of the path, which is the literal's.
  const syntax::Ident& appended = v[1].serialize_with()->path.segments.back().ident;
  EXPECT_EQ(read.source.covered(appended.span, appended.span), "\"m\"");
  // The reader stores these flags independently and does not check how they combine, so `untagged`
  // with `other` gives no error here.
  EXPECT_TRUE(v[1].untagged() && v[1].other());
  EXPECT_EQ(text(v[2].serialize_with()), "s");
  EXPECT_EQ(text(v[2].deserialize_with()), "d");
  EXPECT_TRUE(v[2].skip_deserializing() && !v[2].skip_serializing());
  // A bound given for one direction leaves the other absent, which is different from a bound with
  // no predicates.
  EXPECT_FALSE(v[3].ser_bound());
  ASSERT_TRUE(v[3].de_bound());
  EXPECT_EQ(v[3].de_bound()->size(), 1u);
  EXPECT_EQ(v[3].rename_all_rules().serialize, case_::RenameRule::None);
  EXPECT_EQ(v[3].rename_all_rules().deserialize, case_::RenameRule::KebabCase);
}

TEST(VariantAttributes, RenameByRulesLeavesGivenNamesAndAddsTheFinalDeserializeName) {
  ReadVariants read(R"(enum E { FooBar, #[kavro(rename(serialize = "S"))] FooBaz })");
  ASSERT_TRUE(read.errors.empty());
  // The two sides get different rules, so a mix-up of the directions would show in the names
  // below.
  RenameAllRules rules{case_::RenameRule::SnakeCase, case_::RenameRule::None};
  read.variants[0].rename_by_rules(rules, DeriveKind::Deserialize);
  read.variants[1].rename_by_rules(rules, DeriveKind::Deserialize);

  const name::MultiName& renamed = read.variants[0].name();
  // `F` is the first character and opens no word, while `B` does, which gives `foo_bar`.
  EXPECT_EQ(renamed.serialize_name().value(), "foo_bar");
  // The converted name keeps the span of the identifier, so a later message about it can still
  // point into the source.
  EXPECT_EQ(read.source.covered(renamed.serialize_name().span(), renamed.serialize_name().span()), "FooBar");
  EXPECT_EQ(renamed.deserialize_name().value(), "FooBar");
  // The alias set was empty after reading. The renaming adds the final deserialize name, which the
  // `None` rule left as `FooBar`.
  EXPECT_EQ(texts(read.variants[0].aliases()), std::vector<std::string>{"FooBar"});

  // The given name `S` is not converted; the snake rule would have made it `s`.
  EXPECT_EQ(read.variants[1].name().serialize_name().value(), "S");
  EXPECT_EQ(read.variants[1].name().deserialize_name().value(), "FooBaz");
}

}  // namespace
}  // namespace internals::attr
