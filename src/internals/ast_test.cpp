// The container model: shapes, members, the untagged-order check, the union
// refusal, the renaming pass with its three sources of rules, alias sets
// after renaming, and the walk over all fields.
#include "internals/ast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/model_test_support.h"

namespace internals::ast {
namespace {

using internals::testing::BuiltModel;

// The result follows the set's order and not the source's, so expected lists are written sorted,
// with capitals before small letters.
std::vector<std::string> texts(const std::set<name::Name>& names) {
  std::vector<std::string> out;
  for (const name::Name& name : names) out.push_back(name.value());
  return out;
}

// Prints a member as generated code would show it, which covers names and positions alike.
std::string member_text(const syntax::Member& member) {
  return syntax::to_string(syntax::to_token_stream(member));
}

// The style depends on both the delimiters and the number of fields, so the empty forms are worth
// telling apart.
TEST(ContainerModel, StyleFollowsTheBody) {
  struct Case {
    const char* source;
    Style style;
    size_t fields;
  };
  // Only an unnamed list of exactly one field is a Newtype; with none or with two it is a Tuple.
  const Case cases[] = {
      {"struct S;", Style::Unit, 0},       {"struct S {}", Style::Struct, 0},     {"struct S();", Style::Tuple, 0},
      {"struct S(u8);", Style::Newtype, 1}, {"struct S(u8, u8);", Style::Tuple, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model);
    const Data::Struct* data = built.model->data.as_struct();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->style, c.style);
    EXPECT_EQ(data->fields.size(), c.fields);
  }

  // Variants follow the same rules as structs, and the discriminant on `T2` has no effect on its
  // style.
  BuiltModel variants("enum E { U, B {}, T(), N(u8), T2(u8, u8) = 3 }");
  std::vector<Style> styles;
  for (const Variant& v : variants.model->data.as_enum()->variants) styles.push_back(v.style);
  EXPECT_EQ(styles, (std::vector<Style>{Style::Unit, Style::Struct, Style::Tuple, Style::Newtype, Style::Tuple}));
}

TEST(ContainerModel, MembersAndReferencesIntoTheItem) {
  BuiltModel tuple("struct S(u8, #[kavro(skip)] u16, u32);");
  const auto& fields = tuple.model->data.as_struct()->fields;
  ASSERT_EQ(fields.size(), 3u);
  // The skipped field in the middle still takes position 1, so the last one remains `2`.
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(member_text(fields[i].member), std::to_string(i));
    // Addresses are compared and not contents, because the model must borrow from the parsed item
    // instead of copying it.
    EXPECT_EQ(fields[i].ty, &tuple.source.item().as_struct()->fields.list()->operator[](i).ty);
  }

  BuiltModel named("struct r#S<T> { r#type: T }");
  const Container& container = *named.model;
  // The raw prefix has to survive in identifiers, as `r#type` without it would be a keyword in the
  // generated code.
  EXPECT_EQ(container.ident.to_string(), "r#S");
  EXPECT_EQ(container.source, &named.source.item());
  EXPECT_EQ(container.generics, &named.source.item().generics);
  const Field& field = container.data.as_struct()->fields[0];
  EXPECT_EQ(member_text(field.member), "r#type");
  EXPECT_EQ(field.source, &named.source.item().as_struct()->fields.list()->front());
}

// Each misplaced variant gets its own error at its own name, and the model is built all the same.
TEST(ContainerModel, UntaggedVariantsMustComeLast) {
  struct Case {
    const char* source;
    std::vector<std::string> expected;
  };
  // Recorded errors read as the message, then ` @ `, then the source text that the error covers,
  // so each case only adds the variant's name.
  const std::string message =
      "all variants with the #[kavro(untagged)] attribute must be placed at the end of the enum @ ";
  // In the first case C is untagged too but follows the last tagged variant, so only A is
  // reported. In the second, C and D are tagged and both variants before them are reported. With
  // no tagged variant, or no variants, nothing is out of place.
  const Case cases[] = {
      {"enum E { #[kavro(untagged)] A, B, #[kavro(untagged)] C }", {message + "A"}},
      {"enum E { #[kavro(untagged)] A, #[kavro(untagged)] B(u8), C, D }", {message + "A", message + "B"}},
      {"enum E { #[kavro(untagged)] A, #[kavro(untagged)] B }", {}},
      {"enum E { A, #[kavro(untagged)] B }", {}},
      {"enum E {}", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model);
    EXPECT_EQ(built.errors, c.expected);
  }
}

// The expected text runs from the attribute to the closing brace, so the error must span the
// entire item and not just the `union` keyword or the name.
TEST(ContainerModel, AUnionGivesNoModelAndOneErrorOverTheWholeItem) {
  BuiltModel built("#[kavro(rename = \"u\")] pub union U { a: u8, b: u16 }");
  EXPECT_FALSE(built.model);
  EXPECT_EQ(built.errors, std::vector<std::string>{"Kavro does not support derive for unions @ "
                                                   "#[kavro(rename = \"u\")] pub union U { a: u8, b: u16 }"});
}

// Three sources compete for a field's name: its own `rename`, the variant's `rename_all` and the
// container's `rename_all_fields`, in that order of precedence.
TEST(ContainerModel, RenameAllFieldsAppliesToVariantFieldsUnlessTheVariantHasItsOwnRule) {
  BuiltModel built(R"(
    #[kavro(rename_all = "camelCase", rename_all_fields = "UPPERCASE")]
    enum E {
      FirstVariant { field_one: u8, #[kavro(rename = "given")] field_two: u8 },
      #[kavro(rename_all = "snake_case")] SecondVariant { field_one: u8 },
      #[kavro(rename_all(serialize = "kebab-case"))] ThirdVariant { field_one: u8 },
      #[kavro(rename = "Fourth")] FourthVariant,
    })",
                     DeriveKind::Deserialize);
  // Stops the test on any error, since the name checks below assume that every attribute was
  // accepted.
  ASSERT_TRUE(built.errors.empty());
  const auto& variants = built.model->data.as_enum()->variants;

  // The container's `rename_all` reaches variant names only; the fields inside this variant come
  // out in capitals through `rename_all_fields`.
  EXPECT_EQ(variants[0].attrs.name().serialize_name().value(), "firstVariant");
  EXPECT_EQ(variants[0].attrs.name().deserialize_name().value(), "firstVariant");
  EXPECT_EQ(variants[0].fields[0].attrs.name().serialize_name().value(), "FIELD_ONE");
  EXPECT_EQ(variants[0].fields[1].attrs.name().serialize_name().value(), "given");
  // snake_case leaves a field identifier as it is.
  EXPECT_EQ(variants[1].fields[0].attrs.name().serialize_name().value(), "field_one");
  // A side the variant's rule leaves at None falls back to the container's.
  EXPECT_EQ(variants[2].fields[0].attrs.name().serialize_name().value(), "field-one");
  // The variant gave a rule for serializing only, so this side takes `UPPERCASE` from the
  // container.
  EXPECT_EQ(variants[2].fields[0].attrs.name().deserialize_name().value(), "FIELD_ONE");
  // The container's own name is never renamed.
  EXPECT_EQ(built.model->attrs.name().serialize_name().value(), "E");

  // Alias sets hold the final deserialize name and every alias.
  EXPECT_EQ(texts(variants[0].attrs.aliases()), std::vector<std::string>{"firstVariant"});
  // An explicit `rename` wins over camelCase, which would have given `fourth`.
  EXPECT_EQ(texts(variants[3].attrs.aliases()), std::vector<std::string>{"Fourth"});
  EXPECT_EQ(texts(variants[0].fields[1].attrs.aliases()), std::vector<std::string>{"given"});
}

// The same source is built for both derives, because the alias set depends on which one is
// running.
TEST(ContainerModel, AliasSetsAfterRenaming) {
  const char* source = R"(
    #[kavro(rename_all = "PascalCase")]
    struct S {
      #[kavro(alias = "b", alias = "B")] first_name: u8,
      #[kavro(rename(deserialize = "x"), rename(deserialize = "y"), alias = "a")] second: u8,
    })";
  BuiltModel built(source, DeriveKind::Deserialize);
  ASSERT_TRUE(built.errors.empty());
  const auto& fields = built.model->data.as_struct()->fields;
  EXPECT_EQ(fields[0].attrs.name().deserialize_name().value(), "FirstName");
  // The two aliases differ only in case and both stay, joined by `FirstName`, which the case rule
  // made from `first_name`.
  EXPECT_EQ(texts(fields[0].attrs.aliases()), (std::vector<std::string>{"B", "FirstName", "b"}));
  // Both renames of this field concern deserializing only, so its serialize name still follows the
  // PascalCase rule.
  EXPECT_EQ(fields[1].attrs.name().serialize_name().value(), "Second");
  // Repeated deserialize renames do not replace each other: `x` and `y` both stay accepted next to
  // the alias `a`.
  EXPECT_EQ(texts(fields[1].attrs.aliases()), (std::vector<std::string>{"a", "x", "y"}));

  // A Serialize keeps the aliases the attributes gave, which the tag check
  // reads, but not a final deserialize name that no attribute gave.
  BuiltModel serialized(source, DeriveKind::Serialize);
  // `FirstName` is missing from the first set because only the case rule produced it, while `x`
  // and `y` remain in the second because they were written out.
  const auto& kept = serialized.model->data.as_struct()->fields;
  EXPECT_EQ(texts(kept[0].attrs.aliases()), (std::vector<std::string>{"B", "b"}));
  EXPECT_EQ(texts(kept[1].attrs.aliases()), (std::vector<std::string>{"a", "x", "y"}));
}

// The error covers just the offending setting, and the rest of the attribute still takes effect.
TEST(ContainerModel, RenameAllFieldsOnAStructIsRefusedAndIgnored) {
  BuiltModel built(R"(#[kavro(rename_all = "UPPERCASE", rename_all_fields = "camelCase")] struct S { some_field: u8 })");
  EXPECT_EQ(built.errors, std::vector<std::string>{"#[kavro(rename_all_fields)] can only be used on enums @ "
                                                   "rename_all_fields = \"camelCase\""});
  // `rename_all` gives `SOME_FIELD`; had the refused rule been applied, the name would be
  // `someField`.
  EXPECT_EQ(built.model->data.as_struct()->fields[0].attrs.name().serialize_name().value(), "SOME_FIELD");
}

// The unit variant B adds nothing and does not break the walk, so the types of A and C follow each
// other directly.
TEST(ContainerModel, AllFieldsWalksEveryVariantInOrder) {
  BuiltModel built("enum E { A(u8, u16), B, C { c: u32 } }");
  std::vector<std::string> types;
  for (const Field* field : built.model->data.all_fields()) {
    types.push_back(syntax::to_string(syntax::to_token_stream(*field->ty)));
  }
  EXPECT_EQ(types, (std::vector<std::string>{"u8", "u16", "u32"}));
  EXPECT_FALSE(built.model->data.has_getter());

  // A getter on the second field alone is enough, so the search must go past the first.
  BuiltModel getter(R"(#[kavro(remote = "R")] struct S { a: u8, #[kavro(getter = "R::b")] b: u8 })");
  EXPECT_TRUE(getter.model->data.has_getter());
}

}  // namespace
}  // namespace internals::ast
