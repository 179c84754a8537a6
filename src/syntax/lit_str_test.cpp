// Parsing the contents of string literals: types, paths, expression paths,
// where-predicates and a grammar of the caller's own; every token at the
// literal's span; suffixes refused.
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::render;
using testing::Source;

// Which parser a table row runs on the contents of its literal.
enum class As { Type, Path, ExprPath, WherePredicates, Lifetimes };

// The lifetimes of `borrow = "'a + 'b"`: separated by `+`, a trailing `+`
// allowed, the empty text allowed.
Result<std::string> parse_lifetimes(Parser& input) {
  // Each name is followed by a space, so two lifetimes give `'a 'b ` with a trailing one that the
  // expected texts include.
  std::string out;
  while (!input.is_empty()) {
    out += KAVRO_TRY(parse_lifetime(input)).to_string() + " ";
    // Ending here accepts a list without a final `+`, while the loop condition accepts one with
    // it. Anything else after a lifetime must be `+`, so `'a 'b` fails with "expected `+`".
    if (input.is_empty()) break;
    KAVRO_TRY(input.parse_punct<"+">());
  }
  return out;
}

// The printed result, or "error: message @ span".
std::string parse_as(As as, const char* literal_text) {
  Source source;
  TokenStream tokens = source.lex(literal_text);
  // The first token is dereferenced as a literal without a check, so each row must start with one.
  auto lit = LitStr::from(*tokens[0].literal());
  if (!lit) return "not a string literal";
  auto describe = [&](const auto& result) -> std::string {
    if (!result.ok()) return "error: " + source.describe(result.error());
    // The lifetimes parser already returns text; the other results are syntax nodes that have to
    // be turned into tokens first.
    if constexpr (std::is_same_v<std::decay_t<decltype(*result)>, std::string>) {
      return *result;
    } else {
      TokenStream printed = to_token_stream(*result);
      // Looks at the top-level trees of the printed result. A single token with another span
      // replaces the output, so the row fails with a clear text.
      for (auto t : printed) {
        if (t.span() != lit->span()) return "token off the literal's span";
      }
      return render(printed);
    }
  };
  // Each enumerator returns; a new one needs a case here, or its rows would compare against the
  // empty text below.
  switch (as) {
    case As::Type: return describe(lit->parse_type());
    case As::Path: return describe(lit->parse_path());
    case As::ExprPath: return describe(lit->parse_expr_path());
    case As::WherePredicates: return describe(lit->parse_where_predicates());
    case As::Lifetimes: return describe(lit->parse_with(parse_lifetimes));
  }
  return "";
}

TEST(LitStr, ContentsParse) {
  struct Case {
    As as;
    const char* literal;
    const char* expected;
  };
  const Case cases[] = {
      {As::Type, R"("Vec<u8>")", "Vec < u8 >"},
      {As::Type, R"("Vec<")", "error: unexpected end of input, expected type @ 1:1-1:7"},
      {As::Type, R"("u8 u16")", "error: unexpected token @ 1:1-1:9"},
      {As::Type, R"(r#"&'a str"#)", "& ' a str"},
      {As::Type, R"("Vec<\u{75}8>")", "Vec < u8 >"},
      {As::Type, R"("Vec<u8>"suffix)", "error: unexpected suffix `suffix` on string literal @ 1:1-1:16"},
      {As::Type, R"("\"open")", "error: unterminated double quote string @ 1:1-1:9"},
      {As::Type, R"(b"u8")", "not a string literal"},
      {As::Type, "1", "not a string literal"},
      {As::Lifetimes, R"("'a + 'b")", "'a 'b "},
      {As::Lifetimes, R"("'a +")", "'a "},
      {As::Lifetimes, R"("")", ""},
      {As::Lifetimes, R"("a")", "error: expected lifetime @ 1:1-1:4"},
      {As::Lifetimes, R"("'a 'b")", "error: expected `+` @ 1:1-1:8"},
      {As::WherePredicates, R"("")", ""},
      {As::WherePredicates, R"("T: Clone,")", "T : Clone ,"},
      {As::WherePredicates, R"("T: Clone + 'a, 'a: 'b, for<'c> &'c T: Tr")", "T : Clone + ' a , ' a : ' b , for < ' c > & ' c T : Tr"},
      {As::WherePredicates, R"("T Clone")", "error: expected `:` @ 1:1-1:10"},
      {As::WherePredicates, R"("T: Clone"x)", "error: unexpected suffix `x` on string literal @ 1:1-1:12"},
      {As::Path, R"("a::B<T>")", "a : : B < T >"},
      {As::Path, R"("crate::x::Y")", "crate : : x : : Y"},
      {As::ExprPath, R"("a::B<T>")", "error: unexpected token @ 1:1-1:10"},
      {As::ExprPath, R"("a::B::<T>::f")", "a : : B : : < T > : : f"},
      {As::ExprPath, R"("<T as Tr>::f")", "< T as Tr > : : f"},
      {As::ExprPath, R"("<T>::f")", "< T > : : f"},
  };
  // The literal is added to the failure message because several rows share the same expected text.
  for (const Case& c : cases) {
    EXPECT_EQ(parse_as(c.as, c.literal), c.expected) << c.literal;
  }
}

}  // namespace
}  // namespace syntax
