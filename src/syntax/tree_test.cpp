// The tree as the walks of later stages use it: deep copies that keep
// spans and share nothing, long chains walked without recursion, qualified
// paths stored as type plus position,
// in-place edits through mutable access, and the small parses of tokens
// the engine builds.
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::render;
using testing::Source;
using testing::token_spans;

TEST(Tree, CopiesAreDeepAndKeepSpans) {
  Source source;
  TokenStream tokens = source.lex("struct S<T: Tr<X = u8>> where T: Clone { a: Vec<Option<&'static [T; 3]>>, b: fn(T) -> T }");
  DeriveInput original = parse_derive_input(tokens).value();
  DeriveInput copy = original;
  EXPECT_EQ(token_spans(to_token_stream(copy)), token_spans(tokens));

  // Change the innermost type of the copy; the original is untouched.
  Type& a = copy.as_struct()->fields.named()->named[0].ty;
  Type& option = *a.as<TypePath>()->path.segments[0].arguments.angle_bracketed()->args[0].type();
  Type& reference = *option.as<TypePath>()->path.segments[0].arguments.angle_bracketed()->args[0].type();
  Type& array = *reference.as<TypeReference>()->elem;
  array.as<TypeArray>()->elem->as<TypePath>()->path.segments[0].ident.text = "U";
  EXPECT_EQ(render(to_token_stream(copy.as_struct()->fields.named()->named[0].ty)),
            "Vec < Option < & ' static [U ; 3] > >");
  EXPECT_EQ(render(to_token_stream(original.as_struct()->fields.named()->named[0].ty)),
            "Vec < Option < & ' static [T ; 3] > >");
}

// A chain of operators and postfix links is a tree as deep as the chain is
// long. Copying, printing and freeing walk such chains in loops, so one far
// longer than the nesting limit fits a small stack.
TEST(Tree, LongChainsAreWalkedWithoutRecursion) {
  std::string text = "x";
  for (int i = 0; i < 7000; ++i) text += ".a[0](1)";
  for (int i = 0; i < 3000; ++i) text += " as u8";
  for (int i = 0; i < 3000; ++i) text += " + 1";
  TokenStream tokens = lex(text).value();
  testing::run_with_stack(1 << 20, [&] {
    Result<Expr> parsed = parse_expr(tokens);
    ASSERT_TRUE(parsed.ok());
    Expr copy = *parsed;
    int depth = 0;
    for (const Expr* e = &copy; const Box<Expr>* operand = leading_operand(*e); e = operand->get()) ++depth;
    EXPECT_EQ(depth, 3 * 7000 + 3000 + 3000);
    EXPECT_EQ(render(to_token_stream(copy)), render(tokens));
  });
}

TEST(Tree, QualifiedPathsKeepTheTraitPosition) {
  Source source;
  TypePath with_trait = parse_type_path(source.lex("<T as a::Tr<u8>>::X<U>")).value();
  ASSERT_TRUE(with_trait.qself.has_value());
  EXPECT_EQ(with_trait.qself->position, 2u);
  EXPECT_EQ(render(to_token_stream(with_trait.path)), "a : : Tr < u8 > : : X < U >");
  EXPECT_EQ(render(to_token_stream(*with_trait.qself->ty)), "T");

  TypePath bare = parse_type_path(source.lex("<T>::X")).value();
  EXPECT_EQ(bare.qself->position, 0u);
  EXPECT_TRUE(bare.path.leading_colon.has_value());
  EXPECT_EQ(render(to_token_stream(bare.path)), ": : X");
}

// `Self::Assoc<U>` rewritten as the Self replacement does it: the self type
// becomes the qualified self at position 0 and the `::` after `Self` the
// path's leading `::`. The printed path round-trips.
TEST(Tree, SelfRewriteThroughMutableAccess) {
  Source source;
  DeriveInput item = parse_derive_input(source.lex("struct Node<'a, T: Clone = u8, const N: usize> { a: Self::Assoc<U> }")).value();

  TokenStream self_tokens;
  self_tokens.push(item.ident);
  item.generics.type_generics().write_tokens(self_tokens);
  TypePath self_ty = parse_type_path(self_tokens).value();
  EXPECT_EQ(render(to_token_stream(self_ty)), "Node < ' a , T , N >");

  TypePath& field = *item.as_struct()->fields.named()->named[0].ty.as<TypePath>();
  Span self_span = field.path.segments[0].ident.span;
  QSelf qself{.ty = Box<Type>(Type{self_ty}),
              .position = 0,
              .lt = token::Lt::at(self_span),
              .as_token = std::nullopt,
              .gt = token::Gt::at(self_span)};
  field.path.leading_colon = field.path.segments.pairs()[0].punct;
  field.path.segments.pairs().erase(field.path.segments.pairs().begin());
  field.qself = std::move(qself);

  TokenStream printed = to_token_stream(field);
  EXPECT_EQ(render(printed), "< Node < ' a , T , N > > : : Assoc < U >");
  EXPECT_EQ(printed[0].span(), self_span);
  EXPECT_EQ(render(to_token_stream(parse_type_path(printed).value())), render(printed));
}

TEST(Tree, PunctuatedPushAddsSeparatorsOnlyWhereMissing) {
  Source source;
  WherePredicates trailing = parse_where_predicates(source.lex("A: B,")).value();
  WherePredicates bare = parse_where_predicates(source.lex("A: B")).value();
  WherePredicates empty = parse_where_predicates(source.lex("")).value();
  WherePredicate extra = parse_where_predicates(source.lex("C: D")).value()[0];
  for (auto* list : {&trailing, &bare, &empty}) list->push(extra);
  EXPECT_EQ(render(to_token_stream(trailing)), "A : B , C : D");
  EXPECT_EQ(render(to_token_stream(bare)), "A : B , C : D");
  EXPECT_EQ(render(to_token_stream(empty)), "C : D");

  bare.insert(0, extra);
  bare.insert(1, extra);
  EXPECT_EQ(render(to_token_stream(bare)), "C : D , C : D , A : B , C : D");
}

TEST(Tree, SmallParsesOfEngineTokens) {
  Source source;
  Path bound = parse_path(source.lex("_kavro::Deserialize<'de>")).value();
  EXPECT_EQ(render(to_token_stream(bound)), "_kavro : : Deserialize < ' de >");
  Lifetime de = parse_lifetime("'de", Span{7}).value();
  EXPECT_EQ(de.to_string(), "'de");
  EXPECT_EQ(de.ident.span, Span{7});
  EXPECT_FALSE(parse_lifetime("de").ok());
  EXPECT_LT(Lifetime::make("'a"), Lifetime::make("'b"));
  EXPECT_FALSE(parse_type_path(source.lex("&T")).ok());
}

}  // namespace
}  // namespace syntax
