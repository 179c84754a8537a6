// Tests of the pretend statements of remote derives: structs plain and
// packed, enums with every variant style, generics in the type and in the
// turbofish, and the spans of the pieces taken from the item.
#include "pretend.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/generation_test_support.h"
#include "testing/model_test_support.h"

namespace pretend {
namespace {

using generation::testing::printed;
using generation::testing::rust;
using internals::testing::BuiltModel;

// `packed` goes straight to pretend_used as its flag; none of the sources carries a `repr`, so the
// flag alone decides which form is expected.
struct Case {
  const char* source;
  bool packed;
  const char* expected;
};

// The model is asserted, not just expected, because the next step dereferences it. A failed
// assertion leaves this function and with it the remaining cases, while a mismatch in the output
// lets them go on.
void expect_pretend_used(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    BuiltModel built(c.source);
    ASSERT_TRUE(built.model && built.errors.empty()) << testing::PrintToString(built.errors);
    // The whole output is compared, so a surplus statement or a changed order of the fields part
    // and the variants part fails as well.
    EXPECT_EQ(printed(pretend_used(*built.model, c.packed)), rust(c.expected));
  }
}

// The first two cases share one source and differ only in the flag, which shows the two forms side
// by side: bindings `__v0` and `__v1`, or `_` patterns followed by one `addr_of!` per field.
TEST(Pretend, Structs) {
  // Tuple structs are expected in the brace form with positions. In `Def<'a, T: 'a = u8>` the type
  // is written `Def<'a, T>`, without bound or default. Empty braces and empty parentheses both
  // give `Def {}`, and only the unit struct gives no output, whatever the flag.
  expect_pretend_used({
      {R"(#[kavro(remote = "Point")] struct PointDef { x: i32, y: i32 })", false, R"(
          match _kavro::__private228::None::<&PointDef> {
              _kavro::__private228::Some(PointDef { x: __v0, y: __v1 }) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "Point")] struct PointDef { x: i32, y: i32 })", true, R"(
          match _kavro::__private228::None::<&PointDef> {
              _kavro::__private228::Some(__v @ PointDef { x: _, y: _ }) => {
                  let _ = _kavro::__private228::ptr::addr_of!(__v.x);
                  let _ = _kavro::__private228::ptr::addr_of!(__v.y);
              }
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def<T>(T, u8);)", false, R"(
          match _kavro::__private228::None::<&Def<T>> {
              _kavro::__private228::Some(Def { 0: __v0, 1: __v1 }) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def<'a, T: 'a = u8>(&'a T);)", true, R"(
          match _kavro::__private228::None::<&Def<'a, T>> {
              _kavro::__private228::Some(__v @ Def { 0: _ }) => {
                  let _ = _kavro::__private228::ptr::addr_of!(__v.0);
              }
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def {})", false, R"(
          match _kavro::__private228::None::<&Def> {
              _kavro::__private228::Some(Def {}) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def {})", true, R"(
          match _kavro::__private228::None::<&Def> {
              _kavro::__private228::Some(__v @ Def {}) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def();)", false, R"(
          match _kavro::__private228::None::<&Def> {
              _kavro::__private228::Some(Def {}) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Def")] struct Def(u8);)", false, R"(
          match _kavro::__private228::None::<&Def> {
              _kavro::__private228::Some(Def { 0: __v0 }) => {}
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::Unit")] struct UnitDef;)", false, ""},
      {R"(#[kavro(remote = "a::Unit")] struct UnitDef;)", true, ""},
  });
}

// An enum with n variants gives n + 1 statements: one match for the fields, then one per variant.
// `E<T>` with `A`, `B` and `C` gives four, and the empty enum gives just the first, with nothing
// but its `_` arm.
TEST(Pretend, Enums) {
  // `A` has no arm in the fields match but is still built, and with `::<T>` although it holds no
  // `T`. `B` and `C` both start at `__v0`, as numbering restarts per variant. `U()` is matched as
  // `E::U {}` but built as `E::U::<'a, T>()`.
  expect_pretend_used({
      {R"(#[kavro(remote = "a::E")] enum E<T> { A, B(T), C { x: u8 } })", false, R"(
          match _kavro::__private228::None::<&E<T>> {
              _kavro::__private228::Some(E::B { 0: __v0 }) => {}
              _kavro::__private228::Some(E::C { x: __v0 }) => {}
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some(()) => { let _ = E::A::<T>; }
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some((__v0,)) => { let _ = E::B::<T>(__v0); }
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some((__v0,)) => { let _ = E::C::<T> { x: __v0 }; }
              _ => {}
          })"},
      // Packing matters only for structs; generics print without bounds.
      {R"(#[kavro(remote = "a::E")] enum E<'a, T: Clone> { P(&'a T, u8), S { x: u8, y: T }, U() })", true, R"(
          match _kavro::__private228::None::<&E<'a, T>> {
              _kavro::__private228::Some(E::P { 0: __v0, 1: __v1 }) => {}
              _kavro::__private228::Some(E::S { x: __v0, y: __v1 }) => {}
              _kavro::__private228::Some(E::U {}) => {}
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some((__v0, __v1,)) => { let _ = E::P::<'a, T>(__v0, __v1); }
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some((__v0, __v1,)) => { let _ = E::S::<'a, T> { x: __v0, y: __v1 }; }
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some(()) => { let _ = E::U::<'a, T>(); }
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::E")] enum E { A, B })", false, R"(
          match _kavro::__private228::None::<&E> {
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some(()) => { let _ = E::A; }
              _ => {}
          }
          match _kavro::__private228::None {
              _kavro::__private228::Some(()) => { let _ = E::B; }
              _ => {}
          })"},
      {R"(#[kavro(remote = "a::E")] enum E {})", false, R"(
          match _kavro::__private228::None::<&E> {
              _ => {}
          })"},
  });
}

// A compiler warning or error points where a token's span points, so names copied from the item
// must keep their place in the source while the scaffolding around them stays at the call site.
TEST(Pretend, PiecesKeepTheItemsSpans) {
  BuiltModel built(R"(#[kavro(remote = "a::E")] enum Local { Var { field: u8 } })");
  ASSERT_TRUE(built.model);
  syntax::TokenStream tokens = pretend_used(*built.model, false);
  std::vector<std::string> from_item;
  // Depth first: every token that is not at the call site, with the source
  // text it points at.
  std::function<void(syntax::TokenView)> collect = [&](syntax::TokenView stream) {
    for (syntax::TokenTree tree : stream) {
      if (auto group = tree.group()) {
        EXPECT_TRUE(group->span.is_call_site());
        // Descending at the point where the group stands keeps the collected names in the order
        // they are written, which the final comparison relies on.
        collect(group->stream);
      } else if (!tree.span().is_call_site()) {
        from_item.push_back(built.source.covered(tree.span(), tree.span()));
      }
    }
  };
  collect(tokens);
  // The first `Local` is the type in `None::<&Local>`; `Local`, `Var`, `field` follow from the
  // arm's pattern, and the same three again from the construction. Placeholders, `_kavro` and the
  // private module's name are absent because they sit at the call site.
  EXPECT_EQ(from_item, (std::vector<std::string>{"Local", "Local", "Var", "field", "Local", "Var", "field"}));
}

}  // namespace
}  // namespace pretend
