// The container attribute reader: every message it records, with its span
// and in recording order, and the model it reads for representative items.
#include "internals/attr/container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/model_test_support.h"
#include "testing/optional_printer.h"

namespace internals::attr {
namespace {

using internals::testing::BuiltModel;

// An expected entry is the message, ` @ `, and the source text its span covers. A suffix such as
// `#2` picks the second occurrence of that text; `call site` stands for a span without source
// text.
struct ErrorCase {
  const char* source;
  std::vector<std::string> expected;
  // Comes last with a default, so that a case names the derive kind just where it matters.
  DeriveKind derive = DeriveKind::Serialize;
};

// Compares the whole list, so a missing, extra or reordered error fails the case. The trace adds
// the source to the failure, which would otherwise not show which row broke.
void expect_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(BuiltModel(c.source, c.derive).errors, c.expected);
  }
}

TEST(ContainerAttributes, KeyErrorsAreSpannedByTheKeyOrTheKeyWithItsValue) {
  // The doubled `rename` error is intended: one literal sets the serialize and the deserialize
  // cell, and both refuse the repeat. `untagged` has a single cell and reports once. For the
  // union, the key's error precedes the one about unions, because the attributes are read before
  // the item's body is rejected.
  expect_errors({
      {R"(#[kavro(rename = "a", rename = "b")] struct S;)",
       {"duplicate kavro attribute `rename` @ rename#2", "duplicate kavro attribute `rename` @ rename#2"}},
      {R"(#[kavro(untagged)] #[kavro(untagged)] enum E { A })",
       {"duplicate kavro attribute `untagged` @ untagged#2"}},
      {R"(#[kavro(untagged, unknown_key, transparent)] enum E { A })",
       {"unknown kavro container attribute `unknown_key` @ unknown_key"}},
      {R"(#[kavro(foo :: bar)] struct S;)", {"unknown kavro container attribute `foo::bar` @ foo :: bar"}},
      {R"(#[kavro(non_exhaustive)] struct S;)",
       {"unknown kavro container attribute `non_exhaustive` @ non_exhaustive"}},
      // A reader's failure ends the attribute; the next attribute is read.
      {R"(#[kavro(from, unknown_key)] #[kavro(also_unknown)] struct S;)",
       {"expected `=` @ ,", "unknown kavro container attribute `also_unknown` @ also_unknown"}},
      {R"(#[kavro(rename_all = "bogus")] struct S;)",
       {"unknown rename rule `rename_all = \"bogus\"`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
        "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\" @ "
        "\"bogus\""}},
      {R"(#[kavro(rename_all(serialize = "bad1", deserialize = "bad2"))] struct S;)",
       {"unknown rename rule `rename_all = \"bad1\"`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
        "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\" @ "
        "\"bad1\"",
        "unknown rename rule `rename_all = \"bad2\"`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
        "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\" @ "
        "\"bad2\""}},
      {R"(#[kavro(rename_all_fields = "camelCase")] struct S { a: u8 })",
       {"#[kavro(rename_all_fields)] can only be used on enums @ rename_all_fields = \"camelCase\""}},
      {R"(#[kavro(rename_all_fields = "camelCase")] union U { a: u8 })",
       {"#[kavro(rename_all_fields)] can only be used on enums @ rename_all_fields = \"camelCase\"",
        "Kavro does not support derive for unions @ #[kavro(rename_all_fields = \"camelCase\")] union U { a: u8 }"}},
      // A unit struct's empty field list has no tokens: the call site.
      {R"(#[kavro(default)] struct S;)", {"#[kavro(default)] can only be used on structs that have fields @ call site"}},
      {R"(#[kavro(default)] enum E { A })", {"#[kavro(default)] can only be used on structs @ default"}},
      {R"(#[kavro(default = "make")] struct S;)",
       {"#[kavro(default = \"...\")] can only be used on structs that have fields @ default = \"make\""}},
      {R"(#[kavro(default = "make")] enum E { A })",
       {"#[kavro(default = \"...\")] can only be used on structs @ default = \"make\""}},
      {R"(#[kavro(untagged)] struct S { a: u8 })", {"#[kavro(untagged)] can only be used on enums @ untagged"}},
      {R"(#[kavro(tag = "t")] struct S(u8, u8);)",
       {"#[kavro(tag = \"...\")] can only be used on enums and structs with named fields @ tag = \"t\""}},
      {R"(#[kavro(content = "c")] struct S { a: u8 })",
       {"#[kavro(content = \"...\")] can only be used on enums @ content = \"c\""}},
      // A value the reader refused raises no item-kind message.
      {R"(#[kavro(tag = 1)] struct S;)", {"expected kavro tag attribute to be a string: `tag = \"...\"` @ 1"}},
  });
}

TEST(ContainerAttributes, TagConflictsAreReportedAtEveryKeyInvolved) {
  // Errors follow the order in `decide_tag`, not the source: `content = "c", untagged` is still
  // reported at `untagged` first. The last case shows the timing: `bogus` ends its attribute, the
  // second attribute adds its own error, and the lone `content`, set before the failure, is judged
  // after both.
  expect_errors({
      {R"(#[kavro(content = "c")] enum E { A })",
       {"#[kavro(tag = \"...\", content = \"...\")] must be used together @ content"}},
      {R"(#[kavro(untagged, tag = "t")] enum E { A })",
       {"enum cannot be both untagged and internally tagged @ untagged",
        "enum cannot be both untagged and internally tagged @ tag"}},
      {R"(#[kavro(content = "c", untagged)] enum E { A })",
       {"untagged enum cannot have #[kavro(content = \"...\")] @ untagged",
        "untagged enum cannot have #[kavro(content = \"...\")] @ content"}},
      {R"(#[kavro(untagged, tag = "t", content = "c")] enum E { A })",
       {"untagged enum cannot have #[kavro(tag = \"...\", content = \"...\")] @ untagged",
        "untagged enum cannot have #[kavro(tag = \"...\", content = \"...\")] @ tag",
        "untagged enum cannot have #[kavro(tag = \"...\", content = \"...\")] @ content"}},
      // Only the first tuple variant, spanned from its attributes to its
      // discriminant; newtype, braced and unit variants are fine.
      {R"(#[kavro(tag = "t")] enum E { N(u8), #[doc = "x"] A(u8, u8) = 1, B(), C { c: u8 } })",
       {"#[kavro(tag = \"...\")] cannot be used with tuple variants @ #[doc = \"x\"] A(u8, u8) = 1"}},
      // Tag errors come after every key error of the walk.
      {R"(#[kavro(content = "c", bogus)] #[kavro(rename_all = "x")] enum E { A })",
       {"unknown kavro container attribute `bogus` @ bogus",
        "unknown rename rule `rename_all = \"x\"`, expected one of \"lowercase\", \"UPPERCASE\", \"PascalCase\", "
        "\"camelCase\", \"snake_case\", \"SCREAMING_SNAKE_CASE\", \"kebab-case\", \"SCREAMING-KEBAB-CASE\" @ \"x\"",
        "#[kavro(tag = \"...\", content = \"...\")] must be used together @ content"}},
  });
}

TEST(ContainerAttributes, IdentifierKeysApplyToEnumsAlone) {
  // A wrong item kind is spanned by its keyword, with `pub` left out, whereas a clash between the
  // keys is spanned by the keys. The union has a second error, since the role decision runs before
  // unions are turned down.
  expect_errors({
      {R"(#[kavro(field_identifier)] pub struct S { a: u8 })",
       {"#[kavro(field_identifier)] can only be used on an enum @ struct"}},
      {R"(#[kavro(variant_identifier)] union U { a: u8 })",
       {"#[kavro(variant_identifier)] can only be used on an enum @ union",
        "Kavro does not support derive for unions @ #[kavro(variant_identifier)] union U { a: u8 }"}},
      {R"(#[kavro(field_identifier, variant_identifier)] enum E { A })",
       {"#[kavro(field_identifier)] and #[kavro(variant_identifier)] cannot both be set @ field_identifier",
        "#[kavro(field_identifier)] and #[kavro(variant_identifier)] cannot both be set @ variant_identifier"},
       DeriveKind::Deserialize},
  });
}

TEST(ContainerAttributes, MalformedListsGetTheParsersMessages) {
  // These faults lie in the list around the keys. In `transparent = true` the handler accepts the
  // flag without reading a value, and the walk then finds `=` where it wants a comma. An empty
  // pair of parentheses is a valid list and records nothing.
  expect_errors({
      {R"(#[kavro] struct S;)", {"expected attribute arguments in parentheses: #[kavro(...)] @ kavro"}},
      {R"(#[kavro = "x"] struct S;)", {"expected parentheses: #[kavro(...)] @ ="}},
      {R"(#[kavro("lit")] struct S;)", {"unexpected literal in nested attribute, expected ident @ \"lit\""}},
      {R"(#[kavro(deny_unknown_fields transparent)] struct S;)", {"expected `,` @ transparent"}},
      // The flag before the fault stays set: this unit struct is transparent.
      {R"(#[kavro(transparent = true)] struct S;)",
       {"expected `,` @ =", "#[kavro(transparent)] is not allowed on a unit struct @ #[kavro(transparent = true)] struct S;"}},
      {R"(#[kavro()] struct S;)", {}},
  });
}

TEST(ContainerAttributes, AnItemWithoutAttributesGetsTheDefaults) {
  // The raw identifier checks the fallback name as well: `r#Item` has to appear as `Item` in both
  // directions.
  BuiltModel built("struct r#Item { a: u8 }");
  // Stops the test here if no model was built, as the next line dereferences it.
  ASSERT_TRUE(built.model);
  const Container& attrs = built.model->attrs;
  EXPECT_EQ(attrs.name().serialize_name().value(), "Item");
  EXPECT_EQ(attrs.name().deserialize_name().value(), "Item");
  // Equal names would not show whether a rename was given, so the flag is checked apart from the
  // text.
  EXPECT_FALSE(attrs.name().serialize_renamed());
  EXPECT_TRUE(attrs.name().deserialize_aliases().empty());
  EXPECT_FALSE(attrs.transparent() || attrs.deny_unknown_fields() || attrs.is_packed() || attrs.non_exhaustive());
  EXPECT_TRUE(attrs.default_().is_none());
  EXPECT_EQ(attrs.rename_all_rules().serialize, case_::RenameRule::None);
  EXPECT_EQ(attrs.rename_all_fields_rules().deserialize, case_::RenameRule::None);
  // An absent setting is an empty optional, not an empty list or text.
  EXPECT_FALSE(attrs.ser_bound() || attrs.de_bound() || attrs.expecting());
  // A missing `tag` means external, while `TagType::none()` would mean that `untagged` was
  // written.
  EXPECT_EQ(attrs.tag(), TagType::external());
  EXPECT_EQ(attrs.identifier(), Identifier::No);
  // These accessors give null pointers for missing settings, so one chain of `||` covers them.
  EXPECT_FALSE(attrs.type_from() || attrs.type_try_from() || attrs.type_into() || attrs.remote() ||
               attrs.custom_kavro_path());
}

TEST(ContainerAttributes, ReadsEveryKeyIntoTheModel) {
  // The keys are spread over three `kavro` attributes to show that the cells gather across them.
  // The item is a struct with named fields because `tag` and `default` are both accepted there,
  // and it has a type parameter for `bound` to name.
  BuiltModel built(R"(
    #[kavro(rename(deserialize = "In"), deny_unknown_fields, default = "make", bound = "T: Clone")]
    #[kavro(rename_all(serialize = "camelCase"), tag = "kind", from = "Wire", try_from = "Raw", into = "Out")]
    #[kavro(remote = "other::Foo<T>", crate = "my::kavro", expecting = "a \"thing\"")]
    #[non_exhaustive]
    #[repr(C, packed(2))]
    struct Foo<T> { t: T })");
  // The model exists although two errors are recorded for this item: errors do not stop the
  // reading.
  ASSERT_TRUE(built.model);
  const Container& attrs = built.model->attrs;
  // The rename names deserialize alone, so the serialize name still comes from the identifier.
  EXPECT_EQ(attrs.name().serialize_name().value(), "Foo");
  EXPECT_EQ(attrs.name().deserialize_name().value(), "In");
  // The name keeps the span of the string literal, quotes included, so that later errors about the
  // name can point at the value instead of the key.
  EXPECT_EQ(built.source.covered(attrs.name().deserialize_name().span(), attrs.name().deserialize_name().span()),
            "\"In\"");
  EXPECT_TRUE(attrs.deny_unknown_fields());
  // Asserted first, because the path read on the next line exists for this kind alone.
  ASSERT_EQ(attrs.default_().kind(), Default::Kind::Path);
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.default_().path())), "make");
  // A single `bound = "..."` fills both directions; the size check then shows that `T: Clone` was
  // read as one predicate.
  ASSERT_TRUE(attrs.ser_bound() && attrs.de_bound());
  EXPECT_EQ(attrs.ser_bound()->size(), 1u);
  EXPECT_EQ(attrs.rename_all_rules().serialize, case_::RenameRule::CamelCase);
  // The rule was given for serialize in the list form, and must not leak into the other direction.
  EXPECT_EQ(attrs.rename_all_rules().deserialize, case_::RenameRule::None);
  EXPECT_EQ(attrs.tag(), TagType::internal("kind"));
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.type_from())), "Wire");
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.type_try_from())), "Raw");
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.type_into())), "Out");
  // Printing a token stream puts spaces between tokens, so `other::Foo<T>` comes back as `other ::
  // Foo < T >`. The generic arguments are kept in the model even though a check objects to them.
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.remote())), "other :: Foo < T >");
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*attrs.custom_kavro_path())), "my :: kavro");
  // The accessor returns the decoded text: the escaped quotes of the source literal are plain
  // quotes here.
  EXPECT_EQ(attrs.expecting(), "a \"thing\"");
  EXPECT_TRUE(attrs.non_exhaustive());
  // `packed(2)` after `C` counts: both the position in the list and the argument are ignored.
  EXPECT_TRUE(attrs.is_packed());
  // Two checks report on this item; the key readers record nothing.
  ASSERT_EQ(built.errors.size(), 2u);
  // The size was asserted above, so indexing is valid. The span covers the literal of `remote`,
  // since that is where the path was written.
  EXPECT_EQ(built.errors[0], "remove generic parameters from this path @ \"other::Foo<T>\"");
  // Just the start is compared; the rest of the message and its span are left open here.
  EXPECT_TRUE(built.errors[1].starts_with("#[kavro(from = \"...\")] and #[kavro(try_from = \"...\")] conflict"));
}

TEST(ContainerAttributes, RenameSetsBothNamesAtTheLiteral) {
  // A single literal stands for both directions, unlike the list form used in the previous test.
  BuiltModel built(R"(#[kavro(rename = "a")] struct S;)");
  ASSERT_TRUE(built.model);
  const name::MultiName& name = built.model->attrs.name();
  EXPECT_EQ(name.serialize_name().value(), "a");
  EXPECT_EQ(name.deserialize_name().value(), "a");
  EXPECT_TRUE(name.serialize_renamed() && name.deserialize_renamed());
  // The covered text has the quotes, which shows that the span is the literal's and not the one of
  // the key `rename`.
  EXPECT_EQ(built.source.covered(name.serialize_name().span(), name.serialize_name().span()), "\"a\"");
  // A rename replaces the name and does not add to the accepted ones.
  EXPECT_TRUE(name.deserialize_aliases().empty());
}

TEST(ContainerAttributes, RepresentationAndRoleDecisions) {
  // Holds both decisions for one source, so a row also shows that keys of one decision leave the
  // other at its default.
  struct Case {
    const char* source;
    TagType tag;
    Identifier identifier;
  };
  // Rows with errors show the recovery. A repeated `untagged` keeps its first setting and stays
  // `none()`, a key conflict falls back to `external()`, and a tuple variant is reported without
  // losing the tag `t`. The role on `struct S;` is dropped.
  const Case cases[] = {
      {R"(#[kavro(untagged)] #[kavro(untagged)] enum E { A })", TagType::none(), Identifier::No},
      {R"(#[kavro(tag = "t")] enum E { A(u8, u8), B() })", TagType::internal("t"), Identifier::No},
      {R"(#[kavro(tag = "t")] struct S { a: u8 })", TagType::internal("t"), Identifier::No},
      {R"(#[kavro(tag = "t", content = "c")] enum E { A })", TagType::adjacent("t", "c"), Identifier::No},
      {R"(#[kavro(untagged, tag = "t", content = "c")] enum E { A })", TagType::external(), Identifier::No},
      {R"(#[kavro(content = "c")] enum E { A })", TagType::external(), Identifier::No},
      {R"(#[kavro(field_identifier)] enum E { A })", TagType::external(), Identifier::Field},
      {R"(#[kavro(variant_identifier)] enum E { A })", TagType::external(), Identifier::Variant},
      {R"(#[kavro(field_identifier)] struct S;)", TagType::external(), Identifier::No},
  };
  for (const Case& c : cases) {
    // Several of these sources record errors on purpose. They are not compared here, as the error
    // tests above cover them.
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model);
    EXPECT_EQ(built.model->attrs.tag(), c.tag);
    EXPECT_EQ(built.model->attrs.identifier(), c.identifier);
  }
}

TEST(ContainerAttributes, DefaultRemoteRenameAllFieldsAndReprReadings) {
  // `struct S {}` has no field either, but its body is written in braces, so it is accepted like
  // the tuple struct. The unit struct is refused and keeps the default `none`.
  BuiltModel tuple(R"(#[kavro(default)] struct S(u8);)");
  BuiltModel braced(R"(#[kavro(default)] struct S {})");
  BuiltModel unit(R"(#[kavro(default)] struct S;)");
  // The bare key gives the kind `Default`; the form with a function gives `Path`, as checked in
  // the full reading above.
  EXPECT_EQ(tuple.model->attrs.default_().kind(), Default::Kind::Default);
  EXPECT_EQ(braced.model->attrs.default_().kind(), Default::Kind::Default);
  EXPECT_TRUE(unit.model->attrs.default_().is_none());

  // `Self` does not survive into the model: the stored path is the item's own name, `Foo`.
  BuiltModel remote_self(R"(#[kavro(remote = "Self")] struct Foo;)");
  EXPECT_EQ(syntax::to_string(syntax::to_token_stream(*remote_self.model->attrs.remote())), "Foo");

  // An enum is needed, since on other items the rule is reported and not stored. The plain string
  // form sets both directions.
  BuiltModel fields_rule(R"(#[kavro(rename_all_fields = "camelCase")] enum E { A })");
  EXPECT_EQ(fields_rule.model->attrs.rename_all_fields_rules().serialize, case_::RenameRule::CamelCase);
  EXPECT_EQ(fields_rule.model->attrs.rename_all_fields_rules().deserialize, case_::RenameRule::CamelCase);

  struct Repr {
    const char* source;
    bool packed;
  };
  // `align(packed)` must stay false because the word is nested in a group, not a top-level
  // argument. In the last row the first `repr` has no arguments to parse; its failure is dropped
  // and the next one is still read.
  const Repr reprs[] = {
      {"#[repr(packed)] struct S;", true},
      {"#[repr(C, packed)] struct S;", true},
      {"#[repr(align(8))] struct S;", false},
      {"#[repr(align(packed))] struct S;", false},
      {"#[repr] #[repr(packed)] struct S;", true},
  };
  for (const Repr& r : reprs) {
    SCOPED_TRACE(r.source);
    BuiltModel built(r.source);
    EXPECT_EQ(built.model->attrs.is_packed(), r.packed);
    // Confirms that a `repr` which cannot be parsed leaves no error behind in the context.
    EXPECT_TRUE(built.errors.empty());
  }
  // With arguments the attribute is no longer a bare path and does not count. The temporary lives
  // until the end of the full expression, so reading through its model here is valid.
  EXPECT_FALSE(BuiltModel("#[non_exhaustive(x)] struct S;").model->attrs.non_exhaustive());
}

}  // namespace
}  // namespace internals::attr
