// A parsed key path against the fixed key texts: only the bare identifier
// names a key.
#include "internals/symbol.h"

#include <gtest/gtest.h>

#include "syntax/parse.h"
#include "syntax/path.h"
#include "testing/parse_test_support.h"

namespace internals::symbol {
namespace {

TEST(PathEqualsSymbol, OnlyTheBareIdentifierMatches) {
  struct Case {
    const char* path;
    Symbol symbol;
    bool equal;
  };
  // `crate` is a keyword in Rust but also a key, so it has to match like a plain identifier;
  // `kavro<>` must not, though its argument list is empty.
  const Case cases[] = {
      {"kavro", KAVRO, true},     {"crate", CRATE, true},     {"rename", KAVRO, false},
      {"::kavro", KAVRO, false},  {"a::kavro", KAVRO, false}, {"kavro::x", KAVRO, false},
      {"kavro<T>", KAVRO, false}, {"kavro<>", KAVRO, false},  {"r#rename", RENAME, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    syntax::testing::Source source;
    auto path = syntax::parse_all(source.lex(c.path), syntax::Span::call_site(), [](syntax::Parser& input) {
      return syntax::parse_path(input, syntax::PathStyle::Type);
    });
    // Paths that name no key must still parse, so that a false below comes from the comparison.
    ASSERT_TRUE(path.ok()) << path.error().message();
    EXPECT_EQ(*path == c.symbol, c.equal);
    // symbol.h declares only the path-first operator; this order compiles through C++20's reversed
    // candidates.
    EXPECT_EQ(c.symbol == *path, c.equal);
  }
}

}  // namespace
}  // namespace internals::symbol
