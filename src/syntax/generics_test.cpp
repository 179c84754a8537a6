// The four printing forms of generics, where clauses, and the edits the
// bound inference makes to them (appending predicates and bounds).
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::render;
using testing::Source;

Generics generics_of(Source& source, const char* item) {
  auto parsed = parse_derive_input(source.lex(item));
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : source.describe(parsed.error()));
  return parsed.ok() ? parsed->generics : Generics{};
}

TEST(Generics, PrintingForms) {
  struct Case {
    const char* item;
    const char* whole;
    const char* impl;
    const char* type;
    const char* turbofish;
  };
  const Case cases[] = {
      {"struct S<'a, T: Clone = u8, const N: usize>;", "< ' a , T : Clone = u8 , const N : usize >",
       "< ' a , T : Clone , const N : usize >", "< ' a , T , N >", ": : < ' a , T , N >"},
      {"struct S;", "", "", "", ""},
      {"struct S<>;", "", "", "", ""},
      // Lifetimes first; the comma the reordering needs is supplied, the
      // written ones (the trailing one included) are kept.
      {"struct S<T, 'a: 'b, const N: usize = 3, 'b,>;", "< ' a : ' b , ' b , T , const N : usize = 3 , >",
       "< ' a : ' b , ' b , T , const N : usize , >", "< ' a , ' b , T , N , >", ": : < ' a , ' b , T , N , >"},
      {"struct S<#[cfg(x)] T: ?Sized + for<'a> Tr<'a> = Box<dyn Tr>, const N: i32 = { -1 }>;",
       "< # [cfg (x)] T : ? Sized + for < ' a > Tr < ' a > = Box < dyn Tr > , const N : i32 = {- 1} >",
       "< # [cfg (x)] T : ? Sized + for < ' a > Tr < ' a > , const N : i32 >", "< T , N >", ": : < T , N >"},
      {"struct S<T:>;", "< T : >", "< T : >", "< T >", ": : < T >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Source source;
    Generics g = generics_of(source, c.item);
    EXPECT_EQ(render(to_token_stream(g)), c.whole);
    EXPECT_EQ(render(to_token_stream(g.impl_generics())), c.impl);
    EXPECT_EQ(render(to_token_stream(g.type_generics())), c.type);
    EXPECT_EQ(render(to_token_stream(g.turbofish())), c.turbofish);
  }
}

TEST(Generics, WhereClausePrinting) {
  Source source;
  Generics none = generics_of(source, "struct S<T>(T);");
  EXPECT_EQ(render(to_token_stream(none.where_tokens())), "");
  // An empty where clause (`where` and nothing else) prints nothing.
  Generics empty = generics_of(source, "struct S<T> where { t: T }");
  ASSERT_TRUE(empty.where_clause.has_value());
  EXPECT_EQ(render(to_token_stream(empty.where_tokens())), "");
  Generics some = generics_of(source, "struct S<T> where T: Clone, for<'a> &'a T: Tr, 'b: 'c + 'd, { t: T }");
  EXPECT_EQ(render(to_token_stream(some.where_tokens())),
            "where T : Clone , for < ' a > & ' a T : Tr , ' b : ' c + ' d ,");
}

// What the bound inference does: append predicates (a comma only where one
// is missing), add lifetime bounds, drop defaults.
TEST(Generics, EditsPrintAsExpected) {
  Source source;
  Generics g = generics_of(source, "struct S<'b, T: Clone = i32, const N: usize = 3> where T: Copy, { t: T }");

  WherePredicates extra = parse_where_predicates(source.lex("U: Send, V: Sync")).value();
  for (auto& p : extra) g.make_where_clause().predicates.push(p);
  EXPECT_EQ(render(to_token_stream(g.where_tokens())), "where T : Copy , U : Send , V : Sync");

  Lifetime a = Lifetime::make("'__a");
  for (auto& param : g.params) {
    if (auto* lt = param.lifetime()) lt->bounds.push(a);
    if (auto* ty = param.type()) {
      ty->bounds.push(TypeParamBound{a});
      ty->eq.reset();
      ty->default_type.reset();
    }
  }
  LifetimeParam fresh;
  fresh.lifetime = a;
  g.params.insert(0, GenericParam{fresh});
  EXPECT_EQ(render(to_token_stream(g)), "< ' __a , ' b : ' __a , T : Clone + ' __a , const N : usize = 3 >");

  // A where clause created for appending starts with a call-site `where`.
  Generics plain = generics_of(source, "struct P<T>(T);");
  plain.make_where_clause().predicates.push(parse_where_predicates(source.lex("T: Send")).value()[0]);
  TokenStream printed = to_token_stream(plain.where_tokens());
  EXPECT_EQ(render(printed), "where T : Send");
  EXPECT_TRUE(printed[0].span().is_call_site());
}

}  // namespace
}  // namespace syntax
