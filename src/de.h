// The Deserialize expander: the whole `#[derive(Deserialize)]` expansion as
// the entry point sees it. For now it runs the prologue (Self replacement,
// the model with its checks, the two preconditions) and generates nothing.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "syntax/derive_input.h"
#include "syntax/lifetime.h"
#include "syntax/result.h"
#include "syntax/token.h"

namespace de {

// Rewrites `Self` in `input` first; every later step reads the rewritten
// item. Gives every recorded user error together, or the expansion.
syntax::Result<syntax::TokenStream> expand_derive_deserialize(syntax::DeriveInput& input);

// `precondition_sized`, then `precondition_no_de_lifetime`.
void precondition(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);
// A value is built on the stack, so its type must be sized.
void precondition_sized(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);
// The implementation declares `'de` itself.
void precondition_no_de_lifetime(const internals::ctxt::Ctxt& cx, const internals::ast::Container& container);

// The lifetimes that fields deserialized from the input borrow, or the mark
// that one of them is `'static` (then no `'de` is declared at all).
class BorrowedLifetimes {
 public:
  enum class Kind : uint8_t { Borrowed, Static };

  static BorrowedLifetimes borrowed(std::set<syntax::Lifetime> lifetimes) {
    return BorrowedLifetimes(Kind::Borrowed, std::move(lifetimes));
  }
  static BorrowedLifetimes static_() { return BorrowedLifetimes(Kind::Static, {}); }

  Kind kind() const { return kind_; }
  // The set of `Borrowed`, ordered by text; empty for `Static`.
  const std::set<syntax::Lifetime>& lifetimes() const { return lifetimes_; }
  // `'de`, or `'static`, at the call site.
  syntax::Lifetime de_lifetime() const;

 private:
  BorrowedLifetimes(Kind kind, std::set<syntax::Lifetime> lifetimes) : kind_(kind), lifetimes_(std::move(lifetimes)) {}

  Kind kind_;
  std::set<syntax::Lifetime> lifetimes_;
};

BorrowedLifetimes borrowed_lifetimes(const internals::ast::Container& container);

}  // namespace de
