// Tests of the anonymous-constant wrapper: both imports, the exact commas of
// the two lint lists, and the spans of written and inserted tokens.
#include "dummy.h"

#include <gtest/gtest.h>

#include "syntax/lexer.h"
#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace dummy {
namespace {

using generation::testing::all_at_call_site;
using generation::testing::printed;
using generation::testing::rust;
using internals::testing::BuiltModel;

// Lexes an impl item and gives its tokens `span`. The text is five token trees long, `impl`, `X`,
// `for`, `S` and the braces as one group; the span test cuts exactly five trees off the end of the
// body, so the text and that number must change together.
syntax::TokenStream code_at(syntax::Span span) {
  auto tokens = syntax::lex("impl X for S {}", span);
  EXPECT_TRUE(tokens.ok());
  return tokens.ok() ? *tokens : syntax::TokenStream{};
}

TEST(WrapInConst, ImportsTheRuntimeCrateOrTheCustomPath) {
  struct Case {
    const char* source;
    const char* expected;
  };
  // The expected text is compared as printed tokens, so its line breaks and indentation do not
  // matter but every comma does.
  const Case cases[] = {
      {"struct S;", R"(
          #[doc(hidden)]
          #[allow(non_upper_case_globals, unused_attributes, unused_qualifications, clippy::absolute_paths,)]
          const _: () = {
              #[allow(unused_extern_crates, clippy::useless_attribute)]
              extern crate kavro as _kavro;
              _kavro::__require_kavro_not_kavro_core!();
              impl X for S {}
          };)"},
      {R"(#[kavro(crate = "::my::path")] struct S;)", R"(
          #[doc(hidden)]
          #[allow(non_upper_case_globals, unused_attributes, unused_qualifications, clippy::absolute_paths,)]
          const _: () = {
              use ::my::path as _kavro;
              _kavro::__require_kavro_not_kavro_core!();
              impl X for S {}
          };)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model);
    // The path pointer comes from the model held by `built`, which must stay alive across the
    // call. Without a `crate` attribute the first case relies on it being null to reach the
    // `extern crate` form.
    EXPECT_EQ(printed(wrap_in_const(built.model->attrs.custom_kavro_path(), code_at(syntax::Span::call_site()))),
              rust(c.expected));
  }
}

TEST(WrapInConst, WrittenTokensAtCallSiteAndInsertedOnesKeepTheirSpans) {
  const syntax::Span code_span{9};
  syntax::TokenStream plain = wrap_in_const(nullptr, code_at(code_span));
  // `#[doc(hidden)] #[allow(...)] const _ : () = { ... } ;`
  ASSERT_EQ(plain.size(), 11u);
  // Index 9 is the body: two `#` with their bracket groups are 0 to 3, then `const`, `_`, `:`,
  // `()` and `=` are 4 to 8, and the final `;` is 10.
  auto body = plain[9].group();
  ASSERT_TRUE(body && body->delimiter == syntax::Delimiter::Brace);
  syntax::TokenView inside = body->stream;
  // At least five trees must be there, or the subtraction before the resize would wrap around.
  ASSERT_GE(inside.size(), 5u);
  EXPECT_TRUE(inside.back().span() == code_span);

  // Without `impl X for S {}`, what is left is the wrapper's own.
  syntax::TokenStream written;
  // Rebuilds the output tree by tree, changing only the body group. The new group takes over the
  // old one's three spans, so the check also covers the wrapper's own braces.
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i != 9) {
      written.push(plain[i]);
      continue;
    }
    std::vector<syntax::TokenTree> kept(inside.begin(), inside.end());
    kept.resize(kept.size() - 5);
    syntax::TokenStream contents;
    for (syntax::TokenTree tree : kept) contents.push(tree);
    written.push(syntax::Group{body->delimiter, std::move(contents), body->span, body->open_span, body->close_span});
  }
  EXPECT_TRUE(all_at_call_site(written));

  BuiltModel custom(R"(#[kavro(crate = "::my::path")] struct S;)");
  ASSERT_TRUE(custom.model);
  // With empty code the body holds only the import and the macro call, so the import starts at
  // tree 0.
  syntax::TokenStream wrapped = wrap_in_const(custom.model->attrs.custom_kavro_path(), {});
  syntax::TokenView import = wrapped[9].group()->stream;
  ASSERT_TRUE(import[0].is_ident("use") && import[1].is_punct(':'));
  EXPECT_TRUE(import[0].span().is_call_site());
  // The path's tokens carry the span of the string literal they were parsed from, so the covered
  // source includes the quotes.
  EXPECT_EQ(custom.source.covered(import[1].span(), import[1].span()), R"("::my::path")");
}

}  // namespace
}  // namespace dummy
