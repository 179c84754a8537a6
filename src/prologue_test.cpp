// The prologue both expanders run, seen from the entry points: parse
// failures answered alone, Self replaced before anything reads the item,
// model errors before precondition errors, the union stop, and the
// preconditions of each derive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "de.h"
#include "lib.h"
#include "ser.h"
#include "testing/model_test_support.h"

namespace {

using internals::DeriveKind;
using internals::testing::SourceItem;

// The errors of a whole expansion of `text`, prologue and preconditions
// included; empty when the expansion succeeds.
std::vector<std::string> expansion_errors(const std::string& text, DeriveKind derive) {
  // The expander rewrites the item it is given, so each call parses the text afresh.
  SourceItem source(text);
  // None of the cases expects this string, so a source that does not parse fails its case instead
  // of passing as an empty error list.
  if (!source.ok()) return {"does not parse"};
  auto result = derive == DeriveKind::Serialize ? ser::expand_derive_serialize(source.item())
                                                : de::expand_derive_deserialize(source.item());
  if (result.ok()) return {};
  return source.describe(result.error());
}

// An expected string is the message, ` @ `, and the source text the error points at. When that
// text occurs more than once, a suffix tells which one is meant: `skip#2` is the second `skip`.
struct Case {
  const char* source;
  DeriveKind derive;
  std::vector<std::string> expected;
};

// Whole lists are compared, so a missing, extra or reordered error fails the case. The trace names
// the source, since the cases share a single EXPECT line.
void expect_errors(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(expansion_errors(c.source, c.derive), c.expected);
  }
}

// These constants may share their names with the expanders' namespaces: a name followed by `::` is
// looked up among namespaces and types, so `ser::` does not find the constant.
constexpr DeriveKind ser = DeriveKind::Serialize;
constexpr DeriveKind de = DeriveKind::Deserialize;

// A union stops the prologue before its precondition runs, but attribute errors recorded earlier
// are kept and come first.
TEST(Prologue, UnionsAndTheOrderOfModelAndPreconditionErrors) {
  // One source serves both derives. The model error for `unknown` appears in both, while the
  // identifier error comes from the Serialize precondition and so is absent for Deserialize.
  const char* field_identifier = "#[kavro(field_identifier, unknown)] enum F { A, B }";
  expect_errors({
      {"#[kavro(rename = \"u\", deny_unknown_fields)]\nunion U { a: u8 }", ser,
       {"Kavro does not support derive for unions @ #[kavro(rename = \"u\", deny_unknown_fields)]\nunion U { a: u8 }"}},
      {"#[kavro(unknown)] union U { a: u8 }", de,
       {"unknown kavro container attribute `unknown` @ unknown",
        "Kavro does not support derive for unions @ #[kavro(unknown)] union U { a: u8 }"}},
      {field_identifier, ser,
       {"unknown kavro container attribute `unknown` @ unknown",
        std::string("field identifiers cannot be serialized @ ") + field_identifier}},
      {field_identifier, de, {"unknown kavro container attribute `unknown` @ unknown"}},
      {"#[kavro(variant_identifier)] enum V { A }", ser,
       {"variant identifiers cannot be serialized @ #[kavro(variant_identifier)] enum V { A }"}},
      {"struct S<'a> { s: &'a str }", de, {}},
      {"#[kavro(field_identifier)] enum F { A }", de, {}},
  });
}

// Attribute errors follow the walk over the item: container, then a variant, then that variant's
// fields, then the next variant. The placement error for B comes after them, because C follows an
// untagged variant. A single `skip` covers both directions, so repeating it gives two errors at
// the same place.
TEST(Prologue, ErrorsFromSeveralVariantsAndFieldsArriveInSourceOrder) {
  expect_errors({
      {R"(#[kavro(bogus)]
          enum E {
            #[kavro(nope)] A { #[kavro(bad_field)] a: u8, #[kavro(skip, skip)] b: u8 },
            #[kavro(untagged)] B(#[kavro(worse = 1)] u8),
            C,
          })",
       ser,
       {"unknown kavro container attribute `bogus` @ bogus", "unknown kavro variant attribute `nope` @ nope",
        "unknown kavro field attribute `bad_field` @ bad_field",
        "duplicate kavro attribute `skip_serializing` @ skip#2",
        "duplicate kavro attribute `skip_deserializing` @ skip#2",
        "unknown kavro field attribute `worse` @ worse",
        "all variants with the #[kavro(untagged)] attribute must be placed at the end of the enum @ B"}},
  });
}

// The size check concerns a struct's last field: `[u8]` followed by `len`, or inside an enum
// variant, passes. The last case fails the model and both preconditions, which fixes their order
// as size first, then lifetime.
TEST(Prologue, DeserializePreconditions) {
  expect_errors({
      {"struct S<'a, 'de> { x: &'a u8 }", de, {"cannot deserialize when there is a lifetime parameter called 'de @ 'de"}},
      {"struct S<'de> { x: u8 }", ser, {}},
      // With a 'static borrow no 'de is declared, so nothing clashes.
      {"struct S<'de> { x: &'static str, y: &'de u8 }", de, {}},
      {"struct S { len: usize, data: [u8] }", de,
       {"cannot deserialize a dynamically sized struct @ struct S { len: usize, data: [u8] }"}},
      {"struct S([u8]);", de, {"cannot deserialize a dynamically sized struct @ struct S([u8]);"}},
      {"struct S { data: [u8], len: usize }", de, {}},
      {"enum E { A([u8]) }", de, {}},
      // Model errors come first; both preconditions still run.
      {"#[kavro(bogus)] struct S<'de>(&'de str, [u8]);", de,
       {"unknown kavro container attribute `bogus` @ bogus",
        "cannot deserialize a dynamically sized struct @ #[kavro(bogus)] struct S<'de>(&'de str, [u8]);",
        "cannot deserialize when there is a lifetime parameter called 'de @ 'de#1"}},
  });
}

// The second case is the control: the same attribute on a type without a lifetime is an error, so
// the first passes because of the replacement.
TEST(Prologue, SelfIsReplacedBeforeTheModelReadsTheItem) {
  // Read as written, `Self` has no lifetime to borrow; replaced, it is `S<'a>`.
  expect_errors({
      {"struct S<'a> { #[kavro(borrow)] next: Option<Box<Self>>, s: &'a str }", de, {}},
      {"struct S<'a> { #[kavro(borrow)] next: Option<Box<u8>>, s: &'a str }", de,
       {"field `next` has no lifetimes to borrow @ #[kavro(borrow)] next: Option<Box<u8>>"}},
  });
}

TEST(Prologue, TheEntryPointAnswersAParseFailureWithTheParsersErrorAlone) {
  // Lexing accepts a function, so the failure has to come from the entry point's own parse. Had
  // the model been built, `bogus` would have added an `unknown kavro` message.
  auto tokens = syntax::lex("#[kavro(bogus)] fn f() {}");
  ASSERT_TRUE(tokens.ok());
  for (DeriveKind derive : {ser, de}) {
    auto result = expand_derive(derive, *tokens);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().messages().size(), 1u);
    EXPECT_EQ(result.error().message().find("unknown kavro"), std::string::npos);
  }
  auto item = syntax::lex("#[kavro(rename = \"x\")] struct S { a: u8 }");
  auto expanded = expand_derive(ser, *item);
  ASSERT_TRUE(expanded.ok());
  // A valid item gets its implementation.
  EXPECT_FALSE(expanded->empty());
}

}  // namespace
