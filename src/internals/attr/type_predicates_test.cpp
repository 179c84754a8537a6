// The truth table of the type predicates that decide implicit borrowing and
// the borrowing of `Cow` fields, and `unraw`.
#include "internals/attr/type_predicates.h"

#include <gtest/gtest.h>

#include "syntax/parse.h"
#include "testing/parse_test_support.h"

namespace internals::attr {
namespace {

// Each row's text is lexed and parsed as a type, and the parsed type is then put through the
// predicates and compared with the row's flags. A row builds its own source and parse, so rows
// share no state and their order does not matter. `is_primitive_type` gets a second table of the
// same form, while `unraw` is called on identifiers built by hand, with no parsing.
TEST(TypePredicates, TruthTable) {
  struct Row {
    const char* type;
    bool implicitly_borrowed;
    bool cow_str;
    bool cow_bytes;
  };
  // No row sets more than one flag: a `Cow` is never implicitly borrowed, and what it holds
  // decides which `Cow` column is true.
  const Row rows[] = {
      {"&str", true, false, false},
      {"&'a [u8]", true, false, false},
      {"Option<&'a str>", true, false, false},
      {"core::option::Option<&[u8]>", true, false, false},
      {"&str<>", true, false, false},
      // Invisible groups from macro fragments are looked through at every level.
      {"__g![&str]", true, false, false},
      {"&__g![__g![str]]", true, false, false},
      {"Option<__g![&[__g![u8]]]>", true, false, false},
      {"&mut str", false, false, false},
      {"&&str", false, false, false},
      {"Option<Option<&str>>", false, false, false},
      {"Option<&str, u8>", false, false, false},
      {"&[u16]", false, false, false},
      {"&r#str", false, false, false},
      {"&::str", false, false, false},
      {"&std::str", false, false, false},
      {"&str<u8>", false, false, false},
      {"&<X>::str", false, false, false},
      {"&[u8; 4]", false, false, false},
      {"Cow<'a, str>", false, true, false},
      {"std::borrow::Cow<'static, str>", false, true, false},
      {"::std::borrow::Cow<'a, str>", false, true, false},
      {"<X as Tr>::Cow<'a, str>", false, true, false},
      {"Cow<'a, [u8]>", false, false, true},
      {"__g![Cow<'a, __g![[u8]]>]", false, false, true},
      {"Cow<str>", false, false, false},
      {"Cow<'a, str, X>", false, false, false},
      {"Cow<'a, &str>", false, false, false},
      {"Cow<'a, String>", false, false, false},
      {"&'a Cow<'a, str>", false, false, false},
      {"Option<Cow<'a, str>>", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    syntax::testing::Source source;
    auto ty = syntax::parse_type(source.lex(row.type));
    // `*ty` below needs a parsed type, so a row that does not parse ends the test here and later
    // rows are not run, while a wrong flag lets the loop go on.
    ASSERT_TRUE(ty.ok()) << ty.error().message();
    EXPECT_EQ(is_implicitly_borrowed(*ty), row.implicitly_borrowed);
    EXPECT_EQ(is_cow(*ty, is_str), row.cow_str);
    // The same type is asked again with another inner predicate: `Cow<'a, [u8]>` fails with
    // `is_str` and passes with `is_slice_u8`.
    EXPECT_EQ(is_cow(*ty, is_slice_u8), row.cow_bytes);
  }
}

TEST(TypePredicates, PrimitivePaths) {
  struct Row {
    const char* type;
    bool is_u8;
  };
  // `u8<>` still counts as the bare name but `u8<T>` does not, and `r#u8` is not equal to `u8`.
  const Row rows[] = {
      {"u8", true},     {"u8<>", true},      {"__g![u8]", true}, {"u8<T>", false}, {"::u8", false},
      {"a::u8", false}, {"<u8>::u8", false}, {"r#u8", false},    {"u16", false},   {"&u8", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    syntax::testing::Source source;
    auto ty = syntax::parse_type(source.lex(row.type));
    ASSERT_TRUE(ty.ok()) << ty.error().message();
    EXPECT_EQ(is_primitive_type(*ty, "u8"), row.is_u8);
  }
}

TEST(Unraw, DropsTheRawPrefixAndKeepsTheSpan) {
  const std::pair<const char*, const char*> cases[] = {{"r#type", "type"}, {"r#name", "name"}, {"name", "name"}};
  for (const auto& [written, plain] : cases) {
    SCOPED_TRACE(written);
    // The span passed in must come back unchanged, and the row without a prefix checks that a
    // plain name is left as it is.
    syntax::Ident ident = unraw(syntax::Ident::make(written, syntax::Span{7}));
    EXPECT_EQ(ident.to_string(), plain);
    EXPECT_EQ(ident.span, syntax::Span{7});
  }
}

}  // namespace
}  // namespace internals::attr
