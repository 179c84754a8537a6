// Tests of the deprecation allowance: which attributes of the item and its
// variants give it, which never do, and the tokens it prints.
#include "deprecated.h"

#include <gtest/gtest.h>

#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace deprecated {
namespace {

using generation::testing::all_at_call_site;
using generation::testing::printed;
using generation::testing::rust;
using internals::testing::SourceItem;

TEST(AllowDeprecated, WhichAttributesGiveIt) {
  struct Case {
    const char* source;
    bool allowed;
  };
  const Case cases[] = {
      {"struct S;", false},
      {"#[deprecated] struct S;", true},
      {R"(#[deprecated(note = "use T")] struct S;)", true},
      {R"(#[deprecated = "use T"] struct S;)", true},
      {"#[allow(dead_code, deprecated)] struct S;", true},
      {"#[allow(dead_code)] struct S;", false},
      {"#[warn(deprecated)] struct S;", false},
      {"#[allow(clippy::deprecated)] struct S;", false},
      {"#[lint::deprecated] struct S;", false},
      {"#[allow] struct S;", false},
      // The lint list is not checked here: `deprecated` read before a
      // malformed item counts, one after it does not.
      {"#[allow(deprecated = 1, dead_code)] struct S;", true},
      {"#[allow(dead_code = 1, deprecated)] struct S;", false},
      {"#[doc = \"x\"] #[deprecated] struct S;", true},
      {"enum E { A, #[deprecated] B }", true},
      {"enum E { A, #[allow(deprecated)] B }", true},
      {"enum E { A { #[deprecated] x: u8 } }", false},
      {"struct S { #[deprecated] x: u8 }", false},
      {"struct S(#[allow(deprecated)] u8);", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    SourceItem source(c.source);
    ASSERT_TRUE(source.ok());
    EXPECT_EQ(should_allow_deprecated(source.item()), c.allowed);
    EXPECT_EQ(printed(allow_deprecated(source.item())), c.allowed ? rust("#[allow(deprecated)]") : "");
  }
}

TEST(AllowDeprecated, PrintsAtCallSite) {
  SourceItem source("#[deprecated] struct S;");
  ASSERT_TRUE(source.ok());
  syntax::TokenStream tokens = allow_deprecated(source.item());
  EXPECT_EQ(tokens.size(), 2u);
  EXPECT_TRUE(all_at_call_site(tokens));
}

}  // namespace
}  // namespace deprecated
