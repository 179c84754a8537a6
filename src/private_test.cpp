// Tests of the private module identifier.
#include "private.h"

#include <gtest/gtest.h>

#include "syntax/quote.h"

namespace private_ {
namespace {

TEST(Private, IdentifierIsFixedAndAtCallSite) {
  syntax::Ident id = ident();
  EXPECT_EQ(id.to_string(), "__private228");
  EXPECT_FALSE(id.raw);
  EXPECT_TRUE(id.span.is_call_site());

  // Inside a path written at a user's span the module name stays at the call
  // site: it names the runtime, not user code.
  syntax::TokenStream path =
      syntax::quote_spanned(syntax::Span{5}, "_kavro::#private::Some", {{"private", Private{}}});
  EXPECT_EQ(syntax::to_string(path), "_kavro :: __private228 :: Some");
  EXPECT_EQ(path[0].span(), syntax::Span{5});
  EXPECT_TRUE(path[3].span().is_call_site());
  EXPECT_EQ(Private{}.ident(), id);
}

}  // namespace
}  // namespace private_
