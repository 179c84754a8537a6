// Pieces of generated code that know whether they are one expression or a
// block body. Generators return a Fragment; the place that embeds it picks
// the wrapper that prints it correctly there, so no generator has to know
// whether its caller wants braces or a trailing comma.
#pragma once

#include <cstdint>

#include "syntax/token.h"

namespace fragment {

struct Fragment {
  // Unscoped so that generators write `Fragment::Expression` and
  // `Fragment::Block`.
  enum Kind : uint8_t {
    // The tokens of exactly one expression.
    Expression,
    // Statements, usually ending in an expression, without the braces.
    Block,
  };

  Kind kind;
  syntax::TokenStream tokens;
};

// Each wrapper also gives its tokens away when it is a temporary in a
// template's arguments (`{"body", Stmts{std::move(body)}}`), instead of
// being copied into the output.

// In expression position: a block gets its braces.
struct Expr {
  Fragment fragment;
  void write_tokens(syntax::TokenStream& out) const;
  void take_tokens(syntax::TokenStream& out) &&;
};

// In statement position, such as a function body whose braces the caller
// writes: either kind unchanged.
struct Stmts {
  Fragment fragment;
  void write_tokens(syntax::TokenStream& out) const;
  void take_tokens(syntax::TokenStream& out) &&;
};

// As a match-arm body: an expression is ended by a comma, a block by its
// braces, so that the next arm may follow either.
struct Match {
  Fragment fragment;
  void write_tokens(syntax::TokenStream& out) const;
  void take_tokens(syntax::TokenStream& out) &&;
};

}  // namespace fragment
