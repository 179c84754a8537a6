// Expressions, parsed with their full extent and precedence wherever they
// occur (array lengths, discriminants, const arguments and defaults,
// attribute values). Binary operators (compound assignment included),
// index, call, cast, field access (`x.0.1` split into two accesses), paren,
// unary operators, paths, literals and invisible groups are real nodes;
// every other kind (blocks, method calls, macros, closures, references,
// ranges, `?`, ...) is kept as its exact tokens in ExprVerbatim.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include "syntax/one_of.h"
#include <vector>

#include "syntax/fixed_tokens.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"
#include "syntax/type.h"

namespace syntax {

enum class BinOpKind : uint8_t {
  Add, Sub, Mul, Div, Rem, And, Or, BitXor, BitAnd, BitOr, Shl, Shr,
  Eq, Lt, Le, Ne, Ge, Gt,
  AddAssign, SubAssign, MulAssign, DivAssign, RemAssign, BitXorAssign, BitAndAssign, BitOrAssign,
  ShlAssign, ShrAssign,
};

struct BinOp {
  BinOpKind kind = BinOpKind::Add;
  std::array<Span, 3> spans{};

  std::string_view text() const;
  void write_tokens(TokenStream& out) const;
};

enum class UnOpKind : uint8_t { Deref, Not, Neg };

struct UnOp {
  UnOpKind kind = UnOpKind::Neg;
  Span span;

  char symbol() const { return kind == UnOpKind::Deref ? '*' : kind == UnOpKind::Not ? '!' : '-'; }
  void write_tokens(TokenStream& out) const { out.push(Punct{symbol(), Spacing::Alone, span}); }
};

struct ExprBinary {
  Box<Expr> left;
  BinOp op;
  Box<Expr> right;
};

struct ExprCall {
  Box<Expr> func;
  token::Paren paren;
  Punctuated<Expr, token::Comma> args;
};

struct ExprCast {
  Box<Expr> expr;
  token::As as_token;
  Box<Type> ty;
};

// A field name, or a position (`.0`) with the span of its digits.
struct Member {
  OneOf<Ident, std::pair<uint32_t, Span>> kind;

  const Ident* named() const { return get_if<Ident>(&kind); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(Ident, std::pair<uint32_t, Span>);

struct ExprField {
  Box<Expr> base;
  token::Dot dot;
  Member member;
};

// The invisible group around a `$e:expr` fragment.
struct ExprGroup {
  DelimSpan group;
  Box<Expr> expr;
};

struct ExprIndex {
  Box<Expr> expr;
  token::Bracket bracket;
  Box<Expr> index;
};

struct LitBool {
  bool value = false;
  Span span;
};

// A literal token, or `true` / `false`.
struct ExprLit {
  OneOf<Literal, LitBool> lit;

  const Literal* literal() const { return get_if<Literal>(&lit); }
};
KAVRO_ONE_OF_EXTERN(Literal, LitBool);

struct ExprParen {
  token::Paren paren;
  Box<Expr> expr;
};

struct ExprPath {
  Optional<QSelf> qself;
  Path path;

  void write_tokens(TokenStream& out) const { write_qualified_path(qself, path, out); }
};

struct ExprUnary {
  UnOp op;
  Box<Expr> expr;
};

struct ExprVerbatim {
  TokenStream tokens;
};

// Binary operators, casts, field accesses, calls and indexing lean left:
// each holds the expression written before it (its leading operand), so a
// flat chain (`a + b + c`, `x.a.b`, `f()()`, `x as u8 as u16`) is a tree as
// deep as the chain is long. The parser takes such chains in a loop, without
// charging its recursion budget, and copying, destroying and printing follow
// leading operands in a loop too: only real nesting costs stack.
struct Expr {
  using Kind = OneOf<ExprBinary, ExprCall, ExprCast, ExprField, ExprGroup, ExprIndex, ExprLit, ExprParen,
                            ExprPath, ExprUnary, ExprVerbatim>;
  Kind kind;

  Expr() = default;
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Expr> && std::is_constructible_v<Kind, T>)
  Expr(T form) : kind(std::move(form)) {}
  Expr(const Expr& other);
  Expr(Expr&& other) noexcept = default;
  Expr& operator=(const Expr& other);
  Expr& operator=(Expr&& other) noexcept = default;
  ~Expr();

  template <class T>
  T* as() {
    return get_if<T>(&kind);
  }
  template <class T>
  const T* as() const {
    return get_if<T>(&kind);
  }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(ExprBinary, ExprCall, ExprCast, ExprField, ExprGroup, ExprIndex, ExprLit, ExprParen, ExprPath, ExprUnary, ExprVerbatim);

// The leading operand of a binary, cast, field, call or index expression;
// null for every other kind. Walks over expressions follow it in a loop.
Box<Expr>* leading_operand(Expr& expr);
const Box<Expr>* leading_operand(const Expr& expr);

// `N = 3` among generic arguments.
struct AssocConst {
  Ident ident;
  Optional<AngleBracketedGenericArguments> generics;
  token::Eq eq;
  Expr value;

  void write_tokens(TokenStream& out) const;
};

Result<Expr> parse_expr(Parser& input);
// A const generic argument or a const parameter's default: a literal, a
// negated literal, a block, or a path.
Result<Expr> parse_const_argument(Parser& input);
// A path as written in expression position: `a::f::<T>`, `<T as Tr>::f`.
Result<ExprPath> parse_expr_path(Parser& input);

}  // namespace syntax
