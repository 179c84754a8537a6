// Tests of the implemented-type paths: the bare identifier without `remote`,
// and the remote path with the turbofish dropped for type position and added
// for expression position.
#include "this.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace this_ {
namespace {

using generation::testing::printed;
using generation::testing::rust;
using internals::testing::BuiltModel;

TEST(This, TypeAndValuePaths) {
  struct Case {
    const char* source;
    const char* type;
    const char* value;
  };
  const Case cases[] = {
      // The drivers print the item's generics themselves.
      {"struct Point<T> { x: T }", "Point", "Point"},
      {R"(#[kavro(remote = "a::B<T>")] struct Def { x: u8 })", "a::B<T>", "a::B::<T>"},
      {R"(#[kavro(remote = "a::B::<T>")] struct Def { x: u8 })", "a::B<T>", "a::B::<T>"},
      {R"(#[kavro(remote = "Outer<T>::Inner<U>")] struct Def { x: u8 })", "Outer<T>::Inner<U>",
       "Outer::<T>::Inner::<U>"},
      {R"(#[kavro(remote = "::other::Point")] struct PointDef { x: i32 })", "::other::Point", "::other::Point"},
      {R"(#[kavro(remote = "a::F<'a>::G")] struct Def<'a> { x: &'a u8 })", "a::F<'a>::G", "a::F::<'a>::G"},
      // Parenthesized arguments read the same in both positions.
      {R"(#[kavro(remote = "a::F(u8) -> u8")] struct Def { x: u8 })", "a::F(u8) -> u8", "a::F(u8) -> u8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model && built.errors.empty()) << testing::PrintToString(built.errors);
    EXPECT_EQ(printed(this_type(*built.model)), rust(c.type));
    EXPECT_EQ(printed(this_value(*built.model)), rust(c.value));
  }
}

TEST(This, SpansComeFromTheSource) {
  BuiltModel plain("struct Point<T> { x: T }");
  ASSERT_TRUE(plain.model);
  syntax::Path type = this_type(*plain.model);
  EXPECT_EQ(plain.source.covered(type.segments[0].ident.span, type.segments[0].ident.span), "Point");

  BuiltModel remote(R"(#[kavro(remote = "a::B<T>")] struct Def { x: u8 })");
  ASSERT_TRUE(remote.model);
  syntax::Path value = this_value(*remote.model);
  const syntax::AngleBracketedGenericArguments* args = value.segments[1].arguments.angle_bracketed();
  ASSERT_TRUE(args && args->colon2);
  EXPECT_FALSE(args->lt.span().is_call_site());
  for (syntax::Span span : args->colon2->spans) EXPECT_EQ(span, args->lt.span());
}

}  // namespace
}  // namespace this_
