// The consistency checks: every message with its span, in the order of the
// checks and of the variants and fields, and the transparent mark, which can
// differ between the two derives.
#include "internals/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/model_test_support.h"

namespace internals::check {
namespace {

using internals::testing::BuiltModel;

// An expected entry is the message, then `@` and the tokens its span covers. Where the same tokens
// occur more than once in the source, a number picks the occurrence, counted from 1: `u8#2` is the
// second `u8`. An empty list means the source must give no errors.
struct Case {
  const char* source;
  std::vector<std::string> expected;
  // Cases that leave this out are built for Serialize, so a rule that depends on deserializing has
  // to name its derive.
  DeriveKind derive = DeriveKind::Serialize;
};

// The whole list is compared, so a missing, extra or reordered message fails the case. The model
// must exist even when errors are expected, because the checks record problems without discarding
// what was built.
void expect_model_errors(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The cases share one loop; the trace puts the failing source into the output.
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source, c.derive);
    EXPECT_TRUE(built.model);
    EXPECT_EQ(built.errors, c.expected);
  }
}

// The members of the fields that carry the transparent mark.
std::vector<std::string> marked(const char* source, DeriveKind derive) {
  // Errors are ignored here on purpose of the callers: sources that break a rule can still be
  // asked which field was marked. The source must at least produce a model, since it is
  // dereferenced below.
  BuiltModel built(source, derive);
  std::vector<std::string> out;
  for (const ast::Field* field : built.model->data.all_fields()) {
    // The member is printed as tokens, so a tuple field appears as `0`, without the `#` that error
    // messages use.
    if (field->attrs.transparent()) out.push_back(syntax::to_string(syntax::to_token_stream(field->member)));
  }
  return out;
}

// The field number in the messages counts from 0, while the occurrence after `u8` counts from 1.
// In the third source the skipped field 1 is passed over, field 2 starts the run, and the error
// falls on field 3, the fourth `u8`.
TEST(Checks, DefaultsInTupleStructs) {
  const std::string message = "field must have #[kavro(default)] because previous field ";
  expect_model_errors({
      {"struct S(#[kavro(default)] u8, u8, u8);",
       {message + "0 has #[kavro(default)] @ u8#2", message + "0 has #[kavro(default)] @ u8#3"}},
      {"#[kavro(default)] struct S(#[kavro(default)] u8, u8, u8);", {}},
      {"struct S(u8, #[kavro(skip_deserializing)] u8, #[kavro(default)] u8, u8);",
       {message + "2 has #[kavro(default)] @ u8#4"}},
      {"struct S(#[kavro(default)] u8);", {}},
  });
}

// The remote cases show that both conditions are needed: arguments on the path and generics on the
// local item. The struct with two getters expects one error. Flatten spans cover the whole field,
// with its attribute and visibility, and the enum case shows that a struct variant beside two
// refused ones still passes.
TEST(Checks, RemoteGenericsGettersAndFlatten) {
  expect_model_errors({
      {R"(#[kavro(remote = "Other<T>")] struct S<T> { t: T })",
       {"remove generic parameters from this path @ \"Other<T>\""}},
      {R"(#[kavro(remote = "Other")] struct S<T> { t: T })", {}},
      {R"(#[kavro(remote = "Other<u8>")] struct S { t: u8 })", {}},
      {R"(struct S { #[kavro(getter = "a")] a: u8, #[kavro(getter = "b")] b: u8 })",
       {"#[kavro(getter = \"...\")] can only be used in structs that have #[kavro(remote = \"...\")] @ "
        "struct S { #[kavro(getter = \"a\")] a: u8, #[kavro(getter = \"b\")] b: u8 }"}},
      {R"(enum E { V { #[kavro(getter = "a")] a: u8 } })",
       {"#[kavro(getter = \"...\")] is not allowed in an enum @ enum E { V { #[kavro(getter = \"a\")] a: u8 } }"}},
      {R"(#[kavro(remote = "R")] struct S { #[kavro(getter = "R::a")] a: u8 })", {}},
      {"struct S(#[kavro(flatten)] pub u8);",
       {"#[kavro(flatten)] cannot be used on newtype structs @ #[kavro(flatten)] pub u8"}},
      {"enum E { V(#[kavro(flatten)] M), W(u8, #[kavro(flatten)] M), X { #[kavro(flatten)] m: M } }",
       {"#[kavro(flatten)] cannot be used on newtype structs @ #[kavro(flatten)] M#1",
        "#[kavro(flatten)] cannot be used on tuple structs @ #[kavro(flatten)] M#2"}},
      {"struct S { #[kavro(flatten)] m: M }", {}},
  });
}

// An enum without tagging attributes is not untagged here: a misplaced `other` in plain `enum E`
// gets the position message, while the explicitly untagged enum gets its own. The field identifier
// with two bad shapes expects two errors, so the loop must not stop at the first. In the last
// source `other` is held to the last place in a field identifier too.
TEST(Checks, IdentifierEnumsAndTheCatchAll) {
  // Most identifier sources below are built for Deserialize; the ordinary enums with `other` use
  // the default derive.
  const DeriveKind de = DeriveKind::Deserialize;
  expect_model_errors({
      {"#[kavro(field_identifier)] enum F { A, B(String), C }", {"`B` must be the last variant @ B(String)"}, de},
      {"#[kavro(field_identifier)] enum F { A, B, C(String) }", {}, de},
      {"#[kavro(field_identifier)] enum F { A { a: u8 }, B(u8, u8) }",
       {"#[kavro(field_identifier)] may only contain unit variants @ A { a: u8 }",
        "#[kavro(field_identifier)] may only contain unit variants @ B(u8, u8)"},
       de},
      {"#[kavro(variant_identifier)] enum V { A, B(String) }",
       {"#[kavro(variant_identifier)] may only contain unit variants @ B(String)"}, de},
      {"#[kavro(variant_identifier)] enum V { A, #[kavro(other)] B }",
       {"#[kavro(other)] may not be used on a variant identifier @ #[kavro(other)] B"}, de},
      {"enum E { #[kavro(other)] A, B }", {"#[kavro(other)] must be on the last variant @ #[kavro(other)] A"}},
      {"#[kavro(untagged)] enum E { A, #[kavro(other)] B }",
       {"#[kavro(other)] cannot appear on untagged enum @ #[kavro(other)] B"}},
      {R"(#[kavro(tag = "t")] enum E { A, #[kavro(other)] B })", {}},
      {"enum E { A, #[kavro(other)] B(u8) }", {"#[kavro(other)] must be on a unit variant @ #[kavro(other)] B(u8)"}},
      {"#[kavro(field_identifier)] enum F { #[kavro(other)] A, B }",
       {"#[kavro(other)] must be on the last variant @ #[kavro(other)] A"}, de},
  });
}

// `with` counts as both functions and `skip` as both skips, so the first source gives one error
// for serializing and one for deserializing, although the derive is Serialize. The raw names check
// that `r#V` and `r#a` reach the messages as written. The last source has skips on the variant and
// its field but no function, so there is nothing to contradict.
TEST(Checks, VariantFunctionsAgainstSkippedFields) {
  expect_model_errors({
      {R"(enum E { #[kavro(with = "m")] V(#[kavro(skip)] u8) })",
       {"variant `V` cannot have both #[kavro(serialize_with)] and a field #0 marked with "
        "#[kavro(skip_serializing)] @ #[kavro(with = \"m\")] V(#[kavro(skip)] u8)",
        "variant `V` cannot have both #[kavro(deserialize_with)] and a field #0 marked with "
        "#[kavro(skip_deserializing)] @ #[kavro(with = \"m\")] V(#[kavro(skip)] u8)"}},
      {R"(enum E { #[kavro(serialize_with = "f", skip_serializing)] r#V { #[kavro(skip_serializing_if = "p")] r#a: u8 } })",
       {"variant `r#V` cannot have both #[kavro(serialize_with)] and #[kavro(skip_serializing)] @ "
        "#[kavro(serialize_with = \"f\", skip_serializing)] r#V { #[kavro(skip_serializing_if = \"p\")] r#a: u8 }",
        "variant `r#V` cannot have both #[kavro(serialize_with)] and a field `r#a` marked with "
        "#[kavro(skip_serializing_if)] @ "
        "#[kavro(serialize_with = \"f\", skip_serializing)] r#V { #[kavro(skip_serializing_if = \"p\")] r#a: u8 }"}},
      {R"(enum E { #[kavro(deserialize_with = "f", skip_deserializing)] V })",
       {"variant `V` cannot have both #[kavro(deserialize_with)] and #[kavro(skip_deserializing)] @ "
        "#[kavro(deserialize_with = \"f\", skip_deserializing)] V"}},
      {R"(enum E { #[kavro(skip)] V(#[kavro(skip)] u8) })", {}},
  });
}

TEST(Checks, TagNamesThatCollide) {
  // Ends with the `@` separator, because the span is the whole item and the source text itself can
  // be appended as the expected tokens.
  const std::string conflict = "variant field name `type` conflicts with internal tag @ ";
  // Variants `A` and `B` both collide, one through a rename and one through its raw identifier,
  // which compares as `type` without the prefix.
  const char* renamed = R"(#[kavro(tag = "type")] enum E { A { #[kavro(rename = "type")] t: u8 }, B { r#type: u8 } })";
  // The rename sets the name for both directions, and the skip takes away the serializing one, so
  // the conflict has to be found on the deserialize side.
  const char* alias_only =
      R"(#[kavro(tag = "type")] enum E { A { #[kavro(rename = "type", skip_serializing)] t: u8 } })";
  // The passing sources cover the ways out: a field skipped in both directions, a newtype variant,
  // an untagged variant, and a rename rule that turns the name into `TYPE`. The two adjacent
  // sources differ in the content name alone.
  expect_model_errors({
      // Only the first conflict is reported.
      {renamed, {conflict + renamed}},
      // Still deserialized, so its alias set collides.
      {alias_only, {conflict + alias_only}},
      {R"(#[kavro(tag = "type")] enum E { A { #[kavro(rename = "type", skip)] t: u8 } })", {}},
      {R"(#[kavro(tag = "type")] enum E { A(T), #[kavro(untagged)] B { r#type: u8 } })", {}},
      {R"(#[kavro(tag = "type", rename_all_fields = "UPPERCASE")] enum E { A { r#type: u8 } })", {}},
      {R"(#[kavro(tag = "t", content = "t")] enum E { A })",
       {"enum tags `t` for type and content conflict with each other @ #[kavro(tag = \"t\", content = \"t\")] enum E { A }"}},
      {R"(#[kavro(tag = "t", content = "c")] enum E { A })", {}},
  });
}

// The first five sources each reach a different ending of the transparent check. The skipped field
// and the marker in one struct show that neither is a candidate, so the complaint is about too few
// fields rather than too many. The defaulted field needs the Deserialize derive, as Serialize
// would accept it.
TEST(Checks, TransparentAndConversionMessages) {
  expect_model_errors({
      {R"(#[kavro(transparent)] enum E { A(u8) })",
       {"#[kavro(transparent)] is not allowed on an enum @ #[kavro(transparent)] enum E { A(u8) }"}},
      {R"(#[kavro(transparent)] struct S;)",
       {"#[kavro(transparent)] is not allowed on a unit struct @ #[kavro(transparent)] struct S;"}},
      {R"(#[kavro(transparent)] struct S { a: u8, b: u8 })",
       {"#[kavro(transparent)] requires struct to have at most one transparent field @ "
        "#[kavro(transparent)] struct S { a: u8, b: u8 }"}},
      {R"(#[kavro(transparent)] struct S(#[kavro(skip)] u8, PhantomData<u8>);)",
       {"#[kavro(transparent)] requires at least one field that is not skipped @ "
        "#[kavro(transparent)] struct S(#[kavro(skip)] u8, PhantomData<u8>);"}},
      {R"(#[kavro(transparent)] struct S(#[kavro(default)] u8);)",
       {"#[kavro(transparent)] requires at least one field that is neither skipped nor has a default @ "
        "#[kavro(transparent)] struct S(#[kavro(default)] u8);"},
       DeriveKind::Deserialize},
      // The conversions are reported first, the field is still marked, and
      // the conflict of the last check follows.
      {R"(#[kavro(transparent, from = "A", try_from = "B", into = "C")] struct S(u8);)",
       {"#[kavro(transparent)] is not allowed with #[kavro(from = \"...\")] @ "
        "#[kavro(transparent, from = \"A\", try_from = \"B\", into = \"C\")] struct S(u8);",
        "#[kavro(transparent)] is not allowed with #[kavro(try_from = \"...\")] @ "
        "#[kavro(transparent, from = \"A\", try_from = \"B\", into = \"C\")] struct S(u8);",
        "#[kavro(transparent)] is not allowed with #[kavro(into = \"...\")] @ "
        "#[kavro(transparent, from = \"A\", try_from = \"B\", into = \"C\")] struct S(u8);",
        "#[kavro(from = \"...\")] and #[kavro(try_from = \"...\")] conflict with each other @ "
        "#[kavro(transparent, from = \"A\", try_from = \"B\", into = \"C\")] struct S(u8);"}},
  });
  // The error list above cannot show the mark, so it is asked for separately: the refused
  // conversions must not keep field 0 from being marked.
  EXPECT_EQ(marked(R"(#[kavro(transparent, from = "A", try_from = "B")] struct S(u8);)", DeriveKind::Serialize),
            std::vector<std::string>{"0"});
}

// The sources are built once per derive, because the same struct can have a valid field for one
// and none for the other.
TEST(Checks, TheTransparentFieldDependsOnTheDerive) {
  struct MarkCase {
    const char* source;
    // Expected members with the mark under each derive; an empty list means that no field carries
    // it.
    std::vector<std::string> serialize;
    std::vector<std::string> deserialize;
  };
  // The skipped field and the markers drop out in both directions. A default on `a` drops it for
  // Deserialize alone, which leaves `b` as the single candidate there. The two one-sided skips
  // mirror each other, and the last source shows that a lone field is not marked unless the
  // container asks for it.
  const MarkCase cases[] = {
      {"#[kavro(transparent)] struct S { a: u8, #[kavro(skip)] b: u8, c: PhantomData<u8> }", {"a"}, {"a"}},
      // Serialize sees two candidates and marks none.
      {"#[kavro(transparent)] struct S { #[kavro(default)] a: u8, b: u8, c: std::marker::PhantomData<u8> }", {}, {"b"}},
      {"#[kavro(transparent)] struct S { #[kavro(skip_serializing)] a: u8 }", {}, {"a"}},
      {"#[kavro(transparent)] struct S { #[kavro(skip_deserializing)] a: u8 }", {"a"}, {}},
      {"#[kavro(transparent)] struct S(u8);", {"0"}, {"0"}},
      {"struct S(u8);", {}, {}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(marked(c.source, DeriveKind::Serialize), c.serialize);
    EXPECT_EQ(marked(c.source, DeriveKind::Deserialize), c.deserialize);
  }
}

// The members are built by hand, so the text is tested without a parsed item. The raw prefix must
// survive, and position 12 must be printed in full.
TEST(Checks, MemberMessage) {
  syntax::Member named{syntax::Ident::make("r#type")};
  syntax::Member unnamed{std::pair<uint32_t, syntax::Span>(12, syntax::Span::call_site())};
  EXPECT_EQ(member_message(named), "`r#type`");
  EXPECT_EQ(member_message(unnamed), "#12");
}

}  // namespace
}  // namespace internals::check
