// Tests of bound inference and the other generics rewrites: which field types
// make a type parameter count, the order and shape of the predicates, the
// filter, the appended `bound` attributes, the item's own type, the fresh
// lifetime, defaults, and the const-generics stop.
#include "bound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ser/parameters.h"
#include "syntax/lexer.h"
#include "syntax/panic.h"
#include "syntax/parse.h"
#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace bound {
namespace {

using generation::testing::printed;
using generation::testing::rust;
using internals::testing::BuiltModel;
namespace attr = internals::attr;

// Uses EXPECT and falls back to an empty value on failure, because the ASSERT macros cannot be
// used in a function that returns a value. A bad path therefore marks the test as failed but lets
// it run on.
syntax::Path path(std::string_view text) {
  auto tokens = syntax::lex(text);
  EXPECT_TRUE(tokens.ok());
  auto parsed = syntax::parse_path(tokens.ok() ? *tokens : syntax::TokenStream{});
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? *parsed : syntax::Path{};
}

// Selects every field, so the tests that use it see the type walk alone, with no attribute rule in
// between.
bool any_field(const attr::Field&, const attr::Variant*) { return true; }

// Keeps the built model alive beside the references handed out by its accessors. The generics and
// the pointers that inference collects lead into it, so an instance must stay in scope while they
// are used.
struct Built {
  explicit Built(const std::string& source) : built(source) {
    // A failed build is only recorded here and does not stop the test; model() would then
    // dereference an empty result.
    EXPECT_TRUE(built.model) << source;
    EXPECT_TRUE(built.errors.empty()) << testing::PrintToString(built.errors);
  }
  const internals::ast::Container& model() const { return *built.model; }
  const syntax::Generics& generics() const { return *built.model->generics; }
  BuiltModel built;
};

// Looks at the where clause only. A change to the parameter list would pass unnoticed, so tests of
// that list print the whole generics instead.
std::string where_of(const syntax::Generics& generics) { return printed(generics.where_tokens()); }

// Covers the walk form by form. Each row pairs an item with the clause expected for the bound `B`,
// so the clause shows which parameters were marked and which paths were recorded.
TEST(WithBound, WhichFieldTypesUseATypeParameter) {
  struct Case {
    const char* source;
    const char* where;
  };
  // The pairs that differ in one detail matter most. `T::Output` as a whole type is bounded
  // itself, but inside `Vec` it gives nothing. `<T as Tr>::Output` marks T through its self type,
  // while `<U as T>::Output` also records the path because its trait has a parameter's name. `Item
  // = T` counts and `Item: Into<T>` does not. The last row shows that an existing `T: B` is not
  // merged with the inferred one.
  const Case cases[] = {
      {"struct S<T> { a: T, b: Vec<T> }", "where T: B"},
      // Declaration order, not the order the fields mention them.
      {"struct S<U, T> { a: T, b: U }", "where U: B, T: B"},
      {"struct S<T, U> { a: T }", "where T: B"},
      {"struct S<T> { a: PhantomData<T> }", ""},
      {"struct S<T> { a: core::marker::PhantomData<T> }", ""},
      {"struct S<T> { a: Box<PhantomData<T>> }", ""},
      {"struct S<T> { a: <T as Tr>::PhantomData }", "where T: B"},
      // An associated path is bounded itself, once per field.
      {"struct S<T: Tr> { a: T::Output }", "where T::Output: B"},
      {"struct S<T: Tr> { a: T::Output, b: T::Output }", "where T::Output: B, T::Output: B"},
      {"struct S<T: Tr> { a: T::Assoc<u8>::Inner }", "where T::Assoc<u8>::Inner: B"},
      {"struct S<T: Tr> { a: Vec<T::Output> }", ""},
      {"struct S<T> { a: ::T }", ""},
      {"struct S<T> { a: ::T::Output }", "where ::T::Output: B"},
      {"struct S<T> { a: <T as Tr>::Output }", "where T: B"},
      {"struct S<T, U> { a: <U as T>::Output }", "where U: B, <U as T>::Output: B"},
      {"struct S<T> { a: <T>::Output }", "where T: B"},
      {"struct S<T> { a: __g![T::Output] }", "where T::Output: B"},
      {"struct S<T> { a: __g![T] }", "where T: B"},
      {"struct S<T, const N: usize> { a: [T; N] }", "where T: B"},
      {"struct S<T> { a: [u8; T::LEN] }", ""},
      {"struct S<A, R> { f: fn(A) -> R }", "where A: B, R: B"},
      {"struct S<A, R> { f: for<'a> fn(&'a A, ...) }", "where A: B"},
      {"struct S<A, R> { f: Box<dyn Fn(A) -> R> }", "where A: B, R: B"},
      {"struct S<T> { a: Box<dyn Iterator<Item = T>> }", "where T: B"},
      {"struct S<T> { a: Box<dyn Iterator<Item: Into<T>>> }", ""},
      {"struct S<T> { a: Box<dyn Tr<T> + Send + 'static> }", "where T: B"},
      {"struct S<T> { a: impl Into<T> }", "where T: B"},
      {"struct S<'a, T> { a: &'a T }", "where T: B"},
      {"struct S<T> { a: *const T }", "where T: B"},
      {"struct S<T> { a: (u8, T) }", "where T: B"},
      {"struct S<T> { a: (T) }", "where T: B"},
      {"struct S<T> { a: Box<[T]> }", "where T: B"},
      {"struct S<'a, T> { a: Cow<'a, str> }", ""},
      {"struct S<T> { a: mac!(T) }", ""},
      {"struct S<T> { a: _, b: ! }", ""},
      {"struct S<T>(T, u8);", "where T: B"},
      {"struct S<'a> { a: &'a u8 }", ""},
      {"struct S<T>;", ""},
      {"enum E<T, U> { A(U), B { x: T } }", "where T: B, U: B"},
      // Existing predicates stay first, unchanged, with no doubled comma.
      {"struct S<T> where T: Clone { a: T }", "where T: Clone, T: B"},
      {"struct S<T> where T: Clone, { a: T }", "where T: Clone, T: B"},
      {"struct S<T> where T: Clone, T: B { a: T }", "where T: Clone, T: B, T: B"},
  };
  const syntax::Path bound_path = path("B");
  for (const Case& c : cases) {
    // Names the row in any failure below, since all rows share the same assertions.
    SCOPED_TRACE(c.source);
    Built item(c.source);
    // The bound path is parsed once and reused for every row; with_bound takes it by const
    // reference and copies it into each predicate.
    syntax::Generics out = with_bound(item.model(), item.generics(), any_field, bound_path);
    EXPECT_EQ(where_of(out), rust(c.where));
    // The where clause exists even when nothing was inferred.
    EXPECT_TRUE(out.where_clause.has_value());
  }
}

// Runs with the filter of the serialize derive in place of any_field, so a parameter is bounded
// only if a field that passes the filter mentions it.
TEST(WithBound, TheFilterSeesFieldAndVariantAttributes) {
  struct Case {
    const char* source;
    const char* where;
  };
  // The enum rows need the filter's second argument: in `#[kavro(skip_serializing)] B(U, U)` the
  // attribute sits on the variant, and neither field carries one. The row with `A(T::Output)`
  // shows that a rejected field records no associated path either, as visit_field is never called
  // for it.
  const Case cases[] = {
      {"struct S<T, U> { a: T, #[kavro(skip_serializing)] b: U }", "where T: _kavro::Serialize"},
      {"struct S<T, U> { a: T, #[kavro(serialize_with = \"f\")] b: U }", "where T: _kavro::Serialize"},
      {"struct S<T, U> { a: T, #[kavro(bound = \"U: X\")] b: U }", "where T: _kavro::Serialize"},
      // Another derive's attributes do not matter to this filter.
      {"struct S<T, U> { a: T, #[kavro(skip_deserializing)] b: U }",
       "where T: _kavro::Serialize, U: _kavro::Serialize"},
      {"enum E<T, U> { A(T), #[kavro(skip_serializing)] B(U, U) }", "where T: _kavro::Serialize"},
      {"enum E<T, U> { A(T), #[kavro(bound = \"U: X\")] B(U) }", "where T: _kavro::Serialize"},
      {"enum E<T, U> { #[kavro(skip_serializing)] A(T::Output), B(U) }", "where U: _kavro::Serialize"},
      {"struct S<T> { #[kavro(skip_serializing)] a: T }", ""},
  };
  const syntax::Path bound_path = path("_kavro::Serialize");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Built item(c.source);
    EXPECT_EQ(where_of(with_bound(item.model(), item.generics(), ser::needs_serialize_bound, bound_path)),
              rust(c.where));
  }
}

// Checks the predicate as a tree, because printed text does not show where a token's span points.
TEST(WithBound, PredicateShapeAndSpans) {
  Built item("struct S<T: Tr> { a: T::Output, b: T }");
  const syntax::Path bound_path = path("_kavro::Deserialize<'de>");
  syntax::Generics out = with_bound(item.model(), item.generics(), any_field, bound_path);
  // The plain parameter comes first although field `a`, with the associated path, is declared
  // before `b`.
  EXPECT_EQ(where_of(out), rust("where T: _kavro::Deserialize<'de>, T::Output: _kavro::Deserialize<'de>"));

  const syntax::WherePredicates& predicates = out.where_clause->predicates;
  // ASSERT, as the indexing further down needs both entries to exist.
  ASSERT_EQ(predicates.size(), 2u);
  const internals::testing::SourceItem& source = item.built.source;
  for (const syntax::WherePredicate& p : predicates) {
    const syntax::PredicateType* type = p.type();
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->lifetimes);
    // The colon is made by the generator and not taken from the source, so its span is the call
    // site.
    EXPECT_TRUE(type->colon.span().is_call_site());
    ASSERT_EQ(type->bounds.size(), 1u);
    const syntax::TraitBound* trait = type->bounds[0].trait();
    ASSERT_NE(trait, nullptr);
    // A `?`, parentheses or a `for<...>` here would change the meaning of the bound, so all three
    // must be absent.
    EXPECT_FALSE(trait->paren || trait->maybe || trait->lifetimes);
  }
  // The parameter's identifier, and the field's path as written.
  syntax::Span t = predicates[0].type()->bounded_ty->as<syntax::TypePath>()->path.segments[0].ident.span;
  // The identifier is copied from the declaration in the generics, not from the use in field `b`.
  EXPECT_EQ(source.covered(t, t), "T#1");
  const syntax::Path& assoc = predicates[1].type()->bounded_ty->as<syntax::TypePath>()->path;
  // Both segments still carry the spans of the field's type, so the whole path was copied and not
  // rebuilt from names.
  EXPECT_EQ(source.covered(assoc.segments[0].ident.span, assoc.segments[1].ident.span), "T::Output");
  // The input is left alone.
  EXPECT_FALSE(item.generics().where_clause.has_value());
}

// Each predicate has its own trait name, F for fields and V for variants, so the expected text
// shows both where it came from and its place in the order.
TEST(WherePredicatesFromAttributes, AppendedInFieldThenVariantOrder) {
  Built item(R"(
      enum E<T> {
          #[kavro(bound = "T: V1")] A(#[kavro(bound(serialize = "T: F1"))] T),
          #[kavro(skip)] B { #[kavro(skip, bound = "T: F2, T: F3")] x: T },
          #[kavro(bound(deserialize = "T: V2"))] C(#[kavro(bound(deserialize = "T: F4"))] T),
          #[kavro(bound = "T: V3,")] D,
      })");
  auto field_ser = [](const attr::Field& f) { return f.ser_bound(); };
  auto field_de = [](const attr::Field& f) { return f.de_bound(); };
  auto variant_ser = [](const attr::Variant& v) { return v.ser_bound(); };
  auto variant_de = [](const attr::Variant& v) { return v.de_bound(); };
  syntax::Generics fields = with_where_predicates_from_fields(item.model(), item.generics(), field_ser);
  // F4 is missing because it is given for deserialize only. F2 and F3 are present although their
  // field and its variant are both skipped: these functions apply no filter.
  EXPECT_EQ(where_of(fields), rust("where T: F1, T: F2, T: F3"));
  syntax::Generics both = with_where_predicates_from_variants(item.model(), fields, variant_ser);
  // Starts from the result of the field step, so the field predicates stay in front. V2 is left
  // out as deserialize only, and V1 and V3, written without a side, appear here and in the
  // deserialize check below.
  EXPECT_EQ(where_of(both), rust("where T: F1, T: F2, T: F3, T: V1, T: V3"));
  EXPECT_EQ(where_of(with_where_predicates_from_variants(item.model(), item.generics(), variant_de)),
            rust("where T: V1, T: V2, T: V3"));

  // Nothing to append still gives a where clause, but a struct has no variants
  // and gets a plain copy.
  Built plain("struct S<T> { a: T }");
  // The field has no `bound` attribute, so this clause comes from the explicit make_where_clause
  // call and not from an append.
  EXPECT_TRUE(with_where_predicates_from_fields(plain.model(), plain.generics(), field_de).where_clause);
  EXPECT_FALSE(with_where_predicates_from_variants(plain.model(), plain.generics(), variant_de).where_clause);
}

TEST(WherePredicates, AppendedAfterExistingOnes) {
  Built item(R"(#[kavro(bound = "T: X, U: Y")] struct S<T, U> where T: Clone, { a: T, b: U })");
  // ASSERT, because the next statement dereferences the value.
  ASSERT_TRUE(item.model().attrs.ser_bound());
  // The source clause ends in a comma after `T: Clone`; the result has one comma there, not two.
  EXPECT_EQ(where_of(with_where_predicates(item.generics(), *item.model().attrs.ser_bound())),
            rust("where T: Clone, T: X, U: Y"));
  Built empty(R"(#[kavro(bound = "")] struct S<T> { a: T })");
  syntax::Generics out = with_where_predicates(empty.generics(), *empty.model().attrs.ser_bound());
  EXPECT_TRUE(out.where_clause.has_value());
  EXPECT_EQ(where_of(out), "");
}

// Checks the item's type as the subject of a predicate, through with_self_bound, and then the
// spans and brackets of the type itself.
TEST(SelfBound, TheItemsOwnType) {
  struct Case {
    const char* source;
    const char* where;
  };
  // The row `S<T, 'a>` shows that parameters keep their declared order and are not sorted with
  // lifetimes first.
  const Case cases[] = {
      {"struct S<'a, T> { a: &'a T }", "where S<'a, T>: B"},
      {"struct S;", "where S<>: B"},
      // Bounds and defaults are not part of the type; lifetimes stay first as
      // declared.
      {"struct S<'a: 'b, 'b, T: Clone = u8> { a: &'a &'b T }", "where S<'a, 'b, T>: B"},
      {"struct S<T, 'a> { a: &'a T }", "where S<T, 'a>: B"},
      // The local item, also for a remote derive.
      {R"(#[kavro(remote = "other::Thing")] struct Def<T> { a: T })", "where Def<T>: B"},
      {"struct S<T> where T: Clone { a: T }", "where T: Clone, S<T>: B"},
  };
  const syntax::Path bound_path = path("B");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Built item(c.source);
    EXPECT_EQ(where_of(with_self_bound(item.model(), item.generics(), bound_path)), rust(c.where));
  }

  Built item("struct S<T> { a: T }");
  syntax::TypePath self_type = type_of_item(item.model());
  const syntax::PathSegment& segment = self_type.path.segments[0];
  // The name keeps the span of the item's identifier, while the brackets below are generated and
  // sit at the call site.
  EXPECT_EQ(item.built.source.covered(segment.ident.span, segment.ident.span), "S");
  ASSERT_NE(segment.arguments.angle_bracketed(), nullptr);
  // The type is written `S<T>`, without the `::` of the expression form `S::<T>`.
  EXPECT_FALSE(segment.arguments.angle_bracketed()->colon2);
  EXPECT_TRUE(segment.arguments.angle_bracketed()->lt.span().is_call_site());
}

// T is accepted before N is reached, so this also shows that one const parameter is enough to stop
// a mixed list.
TEST(SelfBound, ConstGenericsStopTheExpansion) {
  Built item("struct S<T, const N: usize> { a: [T; N] }");
  const syntax::Path bound_path = path("B");
  try {
    (void)with_self_bound(item.model(), item.generics(), bound_path);
    // Reached only if the call returns; without it a missing panic would let the test pass.
    ADD_FAILURE() << "no panic";
  } catch (const syntax::Panic& panic) {
    EXPECT_STREQ(panic.what(), "Kavro does not support const generics yet");
  }
  // Every other operation passes const parameters through.
  EXPECT_EQ(where_of(with_bound(item.model(), item.generics(), any_field, bound_path)), rust("where T: B"));
}

// Prints the whole generics, since the bounds are added to the parameter list and not to the where
// clause.
TEST(LifetimeBound, FreshLifetimeFirstAndBoundingEveryOther) {
  struct Case {
    const char* source;
    const char* generics;
  };
  // The rows cover a parameter with no colon, one with a bare colon and one with a trailing `+`;
  // `T: Clone +` must give `T: Clone + '__a` with a single plus. A default stays after the new
  // bound, as in `T: '__a = u8`, and a const parameter is unchanged.
  const Case cases[] = {
      {"struct S<'b, T: Clone, const N: usize>;", "<'__a, 'b: '__a, T: Clone + '__a, const N: usize>"},
      {"struct S;", "<'__a>"},
      {"struct S<'b: 'c, 'c, T>;", "<'__a, 'b: 'c + '__a, 'c: '__a, T: '__a>"},
      {"struct S<T: Clone +, U:>;", "<'__a, T: Clone + '__a, U: '__a>"},
      {"struct S<T = u8>;", "<'__a, T: '__a = u8>"},
      // No check against a lifetime of the same name.
      {"struct S<'__a>;", "<'__a, '__a: '__a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Built item(c.source);
    syntax::Generics out = with_lifetime_bound(item.generics(), "'__a");
    EXPECT_EQ(printed(out), rust(c.generics));
    // Index 0 is the inserted lifetime, so it must have a call-site span and not one borrowed from
    // the item.
    EXPECT_TRUE(out.params[0].lifetime()->lifetime.span().is_call_site());
  }
  Built item("struct S<T> where T: Clone;");
  // T receives `'__a` in the parameter list, and the existing where clause stays as it was.
  EXPECT_EQ(where_of(with_lifetime_bound(item.generics(), "'__a")), rust("where T: Clone"));
}

TEST(WithoutDefaults, OnlyTypeParametersLoseThem) {
  struct Case {
    const char* source;
    const char* generics;
  };
  // The const default `3` stays while `i32` goes, and the attribute and the `Clone` bound on T
  // survive the removal.
  const Case cases[] = {
      {"struct S<T = i32, const N: usize = 3>;", "<T, const N: usize = 3>"},
      {"struct S<'a, #[attr] T: Clone = u8, U>;", "<'a, #[attr] T: Clone, U>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Built item(c.source);
    EXPECT_EQ(printed(without_defaults(item.generics())), rust(c.generics));
  }
  Built item("struct S<T = u8> where T: Clone;");
  EXPECT_EQ(where_of(without_defaults(item.generics())), rust("where T: Clone"));
}

}  // namespace
}  // namespace bound
