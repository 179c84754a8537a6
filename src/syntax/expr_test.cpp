// Expressions: precedence and associativity, which forms are real nodes and
// which are kept as tokens, and the split of `x.0.1`.
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::render;
using testing::Source;

// Declared ahead because the two helpers call each other: a call node prints its arguments through
// sexpr_list, which comes back here for each one.
std::string sexpr(const Expr& e);

// The space goes before each element, so an empty list adds nothing: a call `f()` comes out as
// `(call f)`.
std::string sexpr_list(const Punctuated<Expr, token::Comma>& list) {
  std::string out;
  for (const Expr& e : list) out += " " + sexpr(e);
  return out;
}

// Real nodes as (op operands...); kept tokens as {tokens}.
std::string sexpr(const Expr& e) {
  // Unary and binary nodes can share an operator text and differ in the operand count, so `1 - -1`
  // gives `(- 1 (- 1))`.
  if (auto* b = e.as<ExprBinary>()) return "(" + std::string(b->op.text()) + " " + sexpr(*b->left) + " " + sexpr(*b->right) + ")";
  if (auto* u = e.as<ExprUnary>()) return std::string("(") + u->op.symbol() + " " + sexpr(*u->expr) + ")";
  if (auto* c = e.as<ExprCast>()) return "(as " + sexpr(*c->expr) + " " + render(to_token_stream(*c->ty)) + ")";
  if (auto* c = e.as<ExprCall>()) return "(call " + sexpr(*c->func) + sexpr_list(c->args) + ")";
  if (auto* i = e.as<ExprIndex>()) return "(index " + sexpr(*i->expr) + " " + sexpr(*i->index) + ")";
  if (auto* f = e.as<ExprField>()) return "(. " + sexpr(*f->base) + " " + render(to_token_stream(f->member)) + ")";
  if (auto* p = e.as<ExprParen>()) return "(paren " + sexpr(*p->expr) + ")";
  if (auto* g = e.as<ExprGroup>()) return "(group " + sexpr(*g->expr) + ")";
  // Paths and literals are leaves here and show their tokens without a wrapper, which is why
  // `Self::LEN` appears as `Self : : LEN` in the table.
  if (e.as<ExprPath>() || e.as<ExprLit>()) return render(to_token_stream(e));
  // What reaches this line is taken to be ExprVerbatim and is dereferenced unchecked, so a new
  // node kind needs its own branch above.
  return "{" + render(e.as<ExprVerbatim>()->tokens) + "}";
}

// The nesting of the expected text is the assertion. In `-x as u8 * 2` the minus binds first, then
// the cast, then `*`, giving `(* (as (- x) u8) 2)`. `a - b - c` groups to the left, while the
// assignments in `a -= b <<= c` group to the right.
TEST(Expr, PrecedenceAndNodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 + 2 * 3", "(+ 1 (* 2 3))"},
      {"1 * 2 + 3 % 4", "(+ (* 1 2) (% 3 4))"},
      {"a - b - c", "(- (- a b) c)"},
      {"-x as u8 * 2", "(* (as (- x) u8) 2)"},
      {"a << b + c", "(<< a (+ b c))"},
      {"a == b && c != d || e", "(|| (&& (== a b) (!= c d)) e)"},
      {"a & b | c ^ d", "(| (& a b) (^ c d))"},
      {"a <= b", "(<= a b)"},
      {"a >> b >= c", "(>= (>> a b) c)"},
      {"x += y * 2", "(+= x (* y 2))"},
      {"a -= b <<= c", "(-= a (<<= b c))"},
      {"1 - -1", "(- 1 (- 1))"},
      {"!a as u8 as u16", "(as (as (! a) u8) u16)"},
      {"*p + 1", "(+ (* p) 1)"},
      {"(1 + 2) * 3", "(* (paren (+ 1 2)) 3)"},
      {"f(1, 2)[0].x.0", "(. (. (index (call f 1 2) 0) x) 0)"},
      {"size_of::<(A, B)>()", "(call size_of : : < (A , B) >)"},
      {"<T as Tr>::N + 1", "(+ < T as Tr > : : N 1)"},
      {"Self::LEN as usize * 2", "(* (as Self : : LEN usize) 2)"},
      {"true", "true"},
      {"a.b::<u8>(1) + 2", "(+ {a . b : : < u8 > (1)} 2)"},
      {"&x + 1", "(+ {& x} 1)"},
      {"x? * 2", "(* {x ?} 2)"},
      {"m!(x) * 2", "(* {m ! (x)} 2)"},
      {"Foo { a: 1 }.a", "(. {Foo {a : 1}} a)"},
      {"if a { 1 } else { 2 } + 1", "(+ {if a {1} else {2}} 1)"},
      {"1 + 2..3", "{1 + 2 . . 3}"},
      {"x = y + 1", "{x = y + 1}"},
      {"|x| x + 1", "{| x | x + 1}"},
      {"move || -> u8 { 1 }", "{move | | - > u8 {1}}"},
      {"(1, 2)", "{(1 , 2)}"},
      {"__g![1 + 2] * 3", "(* (group (+ 1 2)) 3)"},
      {"-__g![x].0", "(- (. (group x) 0))"},
      {"__g![-x] * 2", "(* (group (- x)) 2)"},
      {"__g![a] + __g![-1]", "(+ (group a) (group (- 1)))"},
      // Links kept as tokens, one after the other or between real ones:
      // each verbatim holds exactly the tokens written since the chain began.
      {"x.f().a.g()? + 1", "(+ {x . f () . a . g () ?} 1)"},
      {"a.b()[Self::N].c()", "{a . b () [Self : : N] . c ()}"},
      {"x.0.1.f()", "{x . 0.1 . f ()}"},
      {"x.f().0.1", "(. (. {x . f ()} 0) 1)"},
      {"1..2 + 3..4", "{1 . . 2 + 3 . . 4}"},
  };
  // Every row runs through the same two checks, with the source text as the failure message so
  // that the row can be found.
  for (const auto& [text, expected] : cases) {
    Source source;
    auto expr = parse_expr(source.lex(text));
    // A failed parse ends the test here, since the next line dereferences the result. A wrong tree
    // is only recorded, and the remaining rows still run.
    ASSERT_TRUE(expr.ok()) << text << ": " << source.describe(expr.error());
    EXPECT_EQ(sexpr(*expr), expected) << text;
  }
}

// `x.0.1` arrives as `x`, `.`, `0.1`: two field accesses, both members at
// the float literal's span.
TEST(Expr, TupleIndexFloatIsSplit) {
  Source source;
  // The stream is kept in a variable because the literal's span is read from it after parsing.
  TokenStream tokens = source.lex("x.0.1");
  auto expr = parse_expr(tokens);
  ASSERT_TRUE(expr.ok());
  EXPECT_EQ(sexpr(*expr), "(. (. x 0) 1)");
  TokenStream printed = to_token_stream(*expr);
  // Two accesses print as five tokens: `x`, `.`, `0`, `.`, `1`. The size is asserted first because
  // the lines below index up to 4.
  ASSERT_EQ(printed.size(), 5u);
  // Index 2 is the literal `0.1`, after `x` and the first dot. The second dot has no token of its
  // own in the input, so it carries this span as well.
  Span literal = tokens[2].span();
  EXPECT_EQ(printed[2].span(), literal);
  EXPECT_EQ(printed[3].span(), literal);
  EXPECT_EQ(printed[4].span(), literal);
  EXPECT_EQ(render(printed), "x . 0 . 1");
}

// Pins both the message and the place. Columns count from 1 and the end is exclusive: in `f(1 2)`
// the stray `2` is at 1:5-1:6. Input that ends too early has no token to point at and reports the
// call site. `1 2` shows that tokens left after a complete expression are an error.
TEST(Expr, Errors) {
  const std::pair<const char*, const char*> cases[] = {
      {",", "expected an expression @ 1:1-1:2"},
      {"1 +", "unexpected end of input, expected an expression @ call_site-call_site"},
      {"f(1 2)", "expected `,` @ 1:5-1:6"},
      {"x.1e5", "expected a field name or a tuple index @ 1:3-1:6"},
      {"1 2", "unexpected token @ 1:3-1:4"},
  };
  for (const auto& [text, expected] : cases) {
    Source source;
    auto expr = parse_expr(source.lex(text));
    ASSERT_FALSE(expr.ok()) << text;
    EXPECT_EQ(source.describe(expr.error()), expected) << text;
  }
}

}  // namespace
}  // namespace syntax
