// Helpers for the tests of generated code (header-only, included by
// *_test.cpp): generated tokens and expected Rust text brought to one
// rendering, so that an expectation reads like the code it describes and a
// missing or extra token (a trailing comma, a brace) shows in the diff.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/lexer.h"
#include "syntax/to_tokens.h"
#include "testing/parse_test_support.h"

namespace generation::testing {

// One space between tokens whatever their spacing, invisible groups as ⟦⟧.
inline std::string printed(const syntax::TokenStream& tokens) { return syntax::testing::render(tokens); }

template <syntax::WritesTokens T>
std::string printed(const T& value) {
  return printed(syntax::to_token_stream(value));
}

// Rust source text in the rendering of `printed`.
inline std::string rust(std::string_view text) {
  auto tokens = syntax::lex(text);
  EXPECT_TRUE(tokens.ok()) << text;
  return tokens.ok() ? printed(*tokens) : std::string("<does not lex>");
}

// Whether every token, at every depth, carries the call-site span.
inline bool all_at_call_site(syntax::TokenView tokens) {
  for (syntax::TokenTree tree : tokens) {
    if (auto group = tree.group()) {
      if (!group->span.is_call_site() || !group->open_span.is_call_site() || !group->close_span.is_call_site()) {
        return false;
      }
      if (!all_at_call_site(group->stream)) return false;
    } else if (!tree.span().is_call_site()) {
      return false;
    }
  }
  return true;
}

}  // namespace generation::testing
