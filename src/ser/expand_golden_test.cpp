// Golden expansions of #[derive(Serialize)]: every item in
// src/ser/testdata/<name>.rs is expanded and compared with <name>.golden
// beside it. KAVRO_BLESS=1 rewrites the goldens, so that a change shows as a
// diff for review. Tokens that do not carry the call-site span are followed
// by `@⟨text⟩`, the source text their span covers, which keeps spans part of
// every comparison.
#include <gtest/gtest.h>

#include "ser.h"
#include "testing/golden_test_support.h"

namespace {

TEST(SerializeExpansion, MatchesGoldenFiles) {
  generation::golden::expect_goldens(__FILE__, ser::expand_derive_serialize);
}

}  // namespace
