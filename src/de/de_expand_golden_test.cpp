// Golden expansions of #[derive(Deserialize)]: every item in
// src/de/testdata/<name>.rs is expanded and compared with <name>.golden
// beside it; KAVRO_BLESS=1 rewrites the goldens so that a change shows as a
// diff for review.
#include <gtest/gtest.h>

#include "de.h"
#include "testing/golden_test_support.h"

namespace {

TEST(DeserializeExpansion, MatchesGoldenFiles) {
  generation::golden::expect_goldens(__FILE__, de::expand_derive_deserialize);
}

}  // namespace
