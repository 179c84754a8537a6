// The length argument of structs and variants with more fields than any
// written item has: long runs of `+ 1` are folded into one literal, which
// keeps rustc from overflowing its stack on the sum; shorter runs and the
// `skip_serializing_if` terms keep their form.
#include <gtest/gtest.h>

#include <string>

#include "ser.h"
#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace {

using generation::testing::printed;
using generation::testing::rust;
using internals::testing::SourceItem;

// `count` fields `f<i>: u8`, numbered from `first`, each behind `attrs`.
std::string named_fields(size_t first, size_t count, const std::string& attrs = "") {
  std::string out;
  for (size_t i = first; i < first + count; ++i) out += attrs + "f" + std::to_string(i) + ": u8, ";
  return out;
}

std::string repeated(const std::string& text, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

std::string expanded(const std::string& text) {
  SourceItem source(text);
  if (!source.ok()) return "does not parse";
  auto result = ser::expand_derive_serialize(source.item());
  return result.ok() ? printed(*result) : "does not expand";
}

TEST(SerializeLength, RunsOfMoreThan64ConstantTermsAreOneLiteral) {
  struct Case {
    std::string item;
    std::string length_call;
  };
  const Case cases[] = {
      {"struct S { " + named_fields(0, 64) + "}",
       "serialize_struct(__serializer, \"S\", false as usize" + repeated(" + 1", 64) + ")?;"},
      {"struct S { " + named_fields(0, 65) + "}", "serialize_struct(__serializer, \"S\", false as usize + 65)?;"},
      {"struct S(" + repeated("u8, ", 70) + ");", "serialize_tuple_struct(__serializer, \"S\", 0 + 70)?;"},
      // Skipped fields leave the run whole; a predicate's term splits it.
      {"struct S { " + named_fields(0, 40) + named_fields(40, 5, "#[kavro(skip_serializing)] ") +
           named_fields(45, 40) + "#[kavro(skip_serializing_if = \"p\")] g: u8, " + named_fields(85, 3) + "}",
       "serialize_struct(__serializer, \"S\", false as usize + 80 + if p(&self.g) { 0 } else { 1 }" + repeated(" + 1", 3) +
           ")?;"},
      {"#[kavro(tag = \"t\")] enum E { V { " + named_fields(0, 70) + "} }",
       "serialize_struct(__serializer, \"E\", 0 + 70 + 1,)?;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item.substr(0, 60));
    std::string out = expanded(c.item);
    EXPECT_NE(out.find(rust(c.length_call)), std::string::npos) << out.substr(0, 600);
  }
}

}  // namespace
