// Every corner of the derive-input grammar parses and prints back as the
// same tokens with the same spans, and the printed tokens parse again.
#include <gtest/gtest.h>

#include "syntax/ast.h"
#include "testing/parse_test_support.h"

namespace syntax {
namespace {

using testing::render;
using testing::Source;
using testing::token_spans;

// One row of the table below: the text is lexed and round-tripped, while the name only goes to
// SCOPED_TRACE, so that a failure inside the loop says which row it came from.
struct Corner {
  const char* name;
  const char* text;  // `__g![...]` stands for an invisible group
};

// Each row must be a complete item that the parser accepts, because one that fails to parse stops
// the test. The expected output is the input itself, so a new corner needs only a row here. Rows
// that differ in small details, such as a trailing comma in `(u8,)` against `(u8)`, hold the
// syntax tree to remembering those details, as the printed tokens would otherwise differ.
const Corner kCorners[] = {
    {"for on a predicate", "struct S<F> where for<'a> F: Fn(&'a u8) { f: F }"},
    {"for on a bound", "struct S<F: for<'a> Fn(&'a u8) -> &'a u8> { f: F }"},
    {"maybe sized", "struct S<T: ?Sized> { t: Box<T> }"},
    {"parenthesised bounds", "struct S<T: (Clone) + (?Sized)> where T: (for<'a> Tr<'a>) { t: Box<T> }"},
    {"tilde const", "struct S<T: ~const Clone + Copy> { t: T }"},
    {"const and bracket const", "struct S<T: const Tr + [const] Tr2> where T: for<'a> ?Sized { t: T }"},
    {"async bound", "struct S<F: async Fn() + Send> { f: F }"},
    {"negative bound", "struct S<T: !Copy> { t: T }"},
    {"precise capture", "struct S<'a, T> where T: Tr<Out = Box<impl Sized + use<'a, T>>> { t: &'a T }"},
    {"associated type bound", "struct S<T: Iterator<Item: Clone + Send>> { t: T }"},
    {"generic binding", "struct S<T: for<'a> Lend<Item<'a> = &'a u8>> { t: T }"},
    {"associated const", "struct S<T: Tr<N = 3, M = { 1 + 2 }, K = -1>> { t: T }"},
    {"const defaults", "struct S<const A: usize = 3, const B: usize = { 1 + 2 }, const C: i32 = -1, const D: bool = true>;"},
    {"const arguments", "struct S<const N: usize> { a: Foo<3>, b: Foo<{ N + 1 }>, c: Foo<-1>, d: Foo<'a', true, N> }"},
    {"dyn for", "struct S<'a> { f: Box<dyn for<'b> Fn(&'b u8) + 'a>, g: &'a (dyn Tr + Send) }"},
    {"bare functions",
     "struct S { f: unsafe extern \"C\" fn(#[cfg(all())] a: u8, _: u16, ...), "
     "g: for<'a> fn(&'a u8) -> &'a u8, h: extern fn(u8, #[attr] named: ...,), i: fn() -> !, j: fn(u8,) }"},
    {"type macros", "struct S { a: m!(u8), b: m![u8, u16], c: a::m! { u8 } }"},
    {"dollar crate", "struct S { a: $crate::X, b: $crate::a::Y<u8> }"},
    {"qualified self", "struct S<T: Tr> { a: <T as Tr>::X<u8>, b: <T>::X, c: <T as ::a::Tr<u8>>::X::Y, d: <[T]>::Z }"},
    {"raw identifiers", "struct r#S<r#T> { r#type: r#T, r#match: r#u8 }"},
    {"2015 edition names", "struct S { async: u8, await: dyn::X, dyn: Box<dyn Tr>, try: [u8; try!(x)] }"},
    {"dyn as a type name", "struct S<dyn> { a: dyn, b: Box<dyn>, c: dyn<u8>, d: Box<dyn 'static + Tr>, e: Box<dyn (Tr)> }"},
    {"restricted visibility", "pub(in a::b) struct S { pub(crate) a: u8, pub(self) b: u8, pub(super) c: u8, pub d: u8 }"},
    {"pub before a tuple type", "struct S(pub (A, B), pub(crate) u8);"},
    {"where before a brace body", "struct S<T> where T: Clone { t: T }"},
    {"where after a tuple body", "struct S<T>(T) where T: Clone;"},
    {"where on a unit struct", "struct S<T> where T: Clone;"},
    {"where on an enum and a union", "enum E<T> where T: Copy { A(T) }"},
    {"union", "pub union U<T: Copy> where T: Clone { a: T, b: u32 }"},
    {"trailing commas",
     "struct S<'a, T: A + B +,> where T: Clone, 'a: 'a, { a: &'a T, b: Foo<A, B,>, c: (u8,), d: Fn(u8,) -> u8, }"},
    {"trailing commas in enums", "enum E { A(u8,), B { x: u8, }, C, }"},
    {"attributes on generic parameters",
     "struct S<#[cfg(all())] 'a, #[cfg(all())] T: 'a, #[cfg(all())] const N: usize> { t: &'a [T; N] }"},
    {"discriminants", "enum E { A = size_of::<(u8, u16)>(), B = 1 << 2 | 3, C = -1, D = { 3 }, E = X as isize + Y::Z }"},
    {"outer attributes", "#[derive(Clone)] #[kavro(rename = \"a\", bound(serialize = \"T: Clone\"))] #[doc = \"x\"] struct S;"},
    {"attribute forms", "#[a::b] #[c[1, 2]] #[d{x}] #[unsafe(no_mangle)] #[e = 1 + 2] #[crate::f = g!()] struct S;"},
    {"lifetime bounds", "struct S<'a, 'b: 'a + 'c, 'c, T: 'a + Clone> where 'b: 'a, T: 'b { a: &'a &'b T }"},
    {"pointers and references", "struct S<'a> { a: *const u8, b: *mut *const u8, c: &'a mut [u8], d: &&u8, e: &'a mut dyn Tr }"},
    {"arrays and tuples", "struct S<const N: usize> { a: [u8; N * 2], b: [[u8; 2]; 3], c: (), d: (u8, (u16,)), e: (u8) }"},
    {"never and infer", "struct S { a: PhantomData<fn() -> !>, b: [u8; _] }"},
    {"nested generics", "struct S { a: Vec<Vec<u8>>, b: HashMap<String, Vec<Box<dyn Fn(u8) -> u8>>> }"},
    {"impl trait", "struct S { a: fn() -> impl Iterator<Item = u8>, b: Box<impl Fn() -> u8 + Send> }"},
    {"bare trait objects", "struct S<'a> { a: Box<Tr + Send>, b: &'a (Tr + 'a), c: Box<for<'b> Fn(&'b u8) + Send> }"},
    {"self paths", "struct S { a: Self, b: self::A, c: super::B, d: crate::C, e: ::std::D, f: Self::E }"},
    {"turbofish in types", "struct S { a: Vec::<u8>, b: a::B::<u8>::C }"},
    {"expression forms in lengths",
     "struct S { a: [u8; size_of::<u64>() * 2], b: [u8; X.0], c: [u8; f(1, 2)[0]], d: [u8; (1 + 2) * -3], "
     "e: [u8; !0 >> 4 as usize], f: [u8; { let x = 1; x }], g: [u8; if A { 1 } else { 2 }], h: [u8; m!(1)], "
     "i: [u8; match X { _ => 1 }], j: [u8; a.b().c::<u8>(1)], k: [u8; |x| x + 1], l: [u8; 1..2], m: [u8; &x], "
     "n: [u8; x?], o: [u8; Foo { a: 1 }.a], p: [u8; [1, 2][0] + [0; 2].len()], q: [u8; <T as Tr>::N], "
     "r: [u8; x += 1], s: [u8; 'a: loop { break 'a 3 }], t: [u8; async move { 1 }], u: [u8; unsafe { N }] }"},
    {"variant forms", "enum E<'a> { #[kavro(skip)] A, B(u8, &'a str), C { x: u8, y: Vec<u8> } = 4, D() = 5, E {} }"},
    {"invisible groups in types", "struct S<T> { a: __g![Vec<u8>], b: Vec<__g![T]>, c: &'static __g![T], d: <__g![T] as Tr>::X, e: [u8; __g![N]] }"},
    {"invisible groups in expressions", "enum E { A = __g![1 + 2], B = __g![1] + 2, C = -__g![X] } "},
    {"invisible group in an attribute value", "#[doc = __g![\"x\"]] struct S { a: Foo<__g![3]> }"},
};

// A failed ASSERT leaves the whole test, so rows after one that does not parse are not tried. A
// mismatch in an EXPECT is recorded and the loop goes on to the next row.
TEST(RoundTrip, EveryCornerPrintsAsWritten) {
  for (const Corner& corner : kCorners) {
    SCOPED_TRACE(corner.name);
    // Made anew for each row and declared before the tokens, so it outlives them. The same object
    // that lexed the text also describes the errors for it.
    Source source;
    TokenStream tokens = source.lex(corner.text);
    auto parsed = parse_derive_input(tokens);
    ASSERT_TRUE(parsed.ok()) << source.describe(parsed.error());
    TokenStream printed = to_token_stream(*parsed);
    // Text and spans are compared separately: a token printed with the right spelling but the span
    // of another token would pass the first check and fail only the second.
    EXPECT_EQ(render(printed), render(tokens));
    EXPECT_EQ(token_spans(printed), token_spans(tokens));

    // The second pass feeds the parser a stream built by the printer instead of the lexer.
    // Printing that result must give the same text again, so one round is enough to reach a stable
    // form.
    auto reparsed = parse_derive_input(printed);
    ASSERT_TRUE(reparsed.ok()) << source.describe(reparsed.error());
    EXPECT_EQ(render(to_token_stream(*reparsed)), render(printed));
  }
}

// A visibility is read through its `$v:vis` group (the group is not kept);
// an empty one is no visibility and leaves no token in the item.
TEST(RoundTrip, VisibilityFragments) {
  {
    Source source;
    auto parsed = parse_derive_input(source.lex("__g![pub(crate)] struct S { __g![pub] a: u8 }"));
    ASSERT_TRUE(parsed.ok()) << source.describe(parsed.error());
    // The expected text is written out because input and output differ here: `__g![pub(crate)]`
    // comes back as a bare `pub (crate)`, and the field's `__g![pub]` as `pub`.
    EXPECT_EQ(render(to_token_stream(*parsed)), "pub (crate) struct S {pub a : u8}");
  }
  Source source;
  // Empty groups stand before the item, before a field without a visibility, and twice in a row
  // before a real `pub`. That last field must still find its `pub` after both groups, and take
  // `(A, B)` as its tuple type and not as a restriction.
  TokenStream tokens = source.lex("__g![] struct S(__g![] u8, __g![] __g![] pub (A, B));");
  auto parsed = parse_derive_input(tokens);
  ASSERT_TRUE(parsed.ok()) << source.describe(parsed.error());
  // Checks the item's own visibility in the tree. The rendered text then shows that the groups
  // before the fields left nothing behind either.
  EXPECT_TRUE(parsed->vis.is_inherited());
  EXPECT_EQ(render(to_token_stream(*parsed)), "struct S (u8 , pub (A , B)) ;");
}

// Parses every item with an outer attribute in `input`, also inside
// `mod name { ... }`; everything else (helper items, macros) is skipped.
void check_items(Parser& input, Source& source, int& items) {
  // The function returns void because gtest's ASSERT macros need that. A failed ASSERT ends only
  // the current call, so a bad item inside a module stops that module's walk while the caller
  // carries on. The count is passed by reference and so adds up across nested modules.
  while (!input.is_empty()) {
    // Position 0 is `mod`, 1 the name and 2 the body. A declaration such as `mod a;` has no brace
    // group at 2 and falls through to the skipping below.
    if (input.peek_keyword("mod") && at_group(input.ahead(2), Delimiter::Brace)) {
      input.advance_to(input.ahead(2));
      // Taking the value without checking for an error relies on the brace test above; on an
      // error, value() would panic. The group is held in a local so that its content stays alive
      // during the recursive call.
      GroupContents body = input.parse_group(Delimiter::Brace).value();
      check_items(body.content, source, items);
      continue;
    }
    // An inner attribute `#![...]` has `!` after the `#`, so it does not count as the start of an
    // item. An item without a leading attribute is passed over too and does not add to the count.
    if (!input.peek_punct("#") || !at_group(input.ahead(1), Delimiter::Bracket)) {
      input.advance_to(input.cursor().skip());
      continue;
    }
    // Saved before parsing, which moves the input forward. The tokens between this cursor and the
    // new position are exactly what the item consumed, so each item is compared with its own
    // source and not with the rest of the file.
    Cursor start = input.cursor();
    auto item = parse_derive_input(input);
    ASSERT_TRUE(item.ok()) << source.describe(item.error());
    EXPECT_EQ(render(to_token_stream(*item)), render(input.tokens_since(start)));
    // Reached only when the item parsed; one that prints back differently is still counted.
    ++items;
  }
}

// The file the through-compiler tests derive on: every item in it parses
// and prints back.
TEST(RoundTrip, CornerFileParses) {
  // The path is joined from adjacent string literals, so the macro must expand to a literal.
  // Binary mode keeps the bytes free of newline translation.
  std::FILE* f = std::fopen(KAVRO_SOURCE_DIR "/src/syntax/testdata/corners.rs", "rb");
  ASSERT_NE(f, nullptr);
  std::string text;
  char buf[4096];
  // The length is passed to append because the buffer has no terminating zero. A file of 5000
  // bytes arrives as 4096 and then 904, and the following read of 0 ends the loop.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);

  Source source;
  TokenStream tokens = source.lex(text);
  // The parser starts from a cursor into this buffer, so the buffer has to stay in scope for the
  // whole walk.
  TokenBuffer buffer(tokens);
  ParseDepth depth;
  Parser input(buffer.begin(), Span::call_site(), depth);
  int items = 0;
  check_items(input, source, items);
  // The walk silently skips whatever it does not recognise, so without a lower bound the test
  // would pass even if no item was found. At least 26 must have parsed.
  EXPECT_GT(items, 25);
}

}  // namespace
}  // namespace syntax
