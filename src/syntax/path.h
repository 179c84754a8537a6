// Paths as written, `::a::B<'x, T, N = 3>::C` or `Fn(A, B) -> R`, with
// their generic arguments, and the qualified form `<T as Trait>::X`, which
// is kept as the qualified-self type plus the number of path segments that
// name the trait (`position`): `<T as a::Tr>::X` is QSelf{T, 2} with path
// `a::Tr::X`, `<T>::X` is QSelf{T, 0} with path `::X`.
#pragma once

#include <cstddef>
#include <string_view>
#include "syntax/one_of.h"

#include "syntax/box.h"
#include "syntax/fixed_tokens.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/parser.h"
#include "syntax/punctuated.h"

namespace syntax {

KAVRO_DECLARE_BOXED(Type);
KAVRO_DECLARE_BOXED(Expr);
KAVRO_DECLARE_BOXED(AssocType);
KAVRO_DECLARE_BOXED(AssocConst);
KAVRO_DECLARE_BOXED(Constraint);
KAVRO_DECLARE_BOXED(ParenthesizedGenericArguments);

// One argument between angle brackets: a lifetime, a type, a const
// expression (`3`, `-1`, `{ N + 1 }`), `Item = T` (also `Item<'a> = T`),
// `N = 3`, or `Item: Bounds`.
struct GenericArgument {
  OneOf<Lifetime, Box<Type>, Box<Expr>, Box<AssocType>, Box<AssocConst>, Box<Constraint>> kind;

  Lifetime* lifetime() { return get_if<Lifetime>(&kind); }
  const Lifetime* lifetime() const { return get_if<Lifetime>(&kind); }
  Type* type() { return get<Type>(); }
  const Type* type() const { return get<Type>(); }
  Expr* const_expr() { return get<Expr>(); }
  const Expr* const_expr() const { return get<Expr>(); }
  AssocType* assoc_type() { return get<AssocType>(); }
  const AssocType* assoc_type() const { return get<AssocType>(); }
  AssocConst* assoc_const() { return get<AssocConst>(); }
  const AssocConst* assoc_const() const { return get<AssocConst>(); }
  Constraint* constraint() { return get<Constraint>(); }
  const Constraint* constraint() const { return get<Constraint>(); }

  void write_tokens(TokenStream& out) const;

 private:
  template <class T>
  T* get() {
    auto* b = get_if<Box<T>>(&kind);
    return b ? b->get() : nullptr;
  }
  template <class T>
  const T* get() const {
    auto* b = get_if<Box<T>>(&kind);
    return b ? b->get() : nullptr;
  }
};
KAVRO_ONE_OF_EXTERN(Lifetime, Box<Type>, Box<Expr>, Box<AssocType>, Box<AssocConst>, Box<Constraint>);

// `<A, B>`, or the turbofish `::<A, B>` when `colon2` is present.
struct AngleBracketedGenericArguments {
  Optional<token::PathSep> colon2;
  token::Lt lt;
  Punctuated<GenericArgument, token::Comma> args;
  token::Gt gt;

  void write_tokens(TokenStream& out) const;
};

// The arguments of a segment that has none.
struct NoPathArguments {};

struct PathArguments {
  OneOf<NoPathArguments, AngleBracketedGenericArguments, Box<ParenthesizedGenericArguments>> kind;

  bool is_none() const { return kind.index() == 0; }
  // No arguments, or an empty angle-bracketed list.
  bool is_empty() const;
  AngleBracketedGenericArguments* angle_bracketed() { return get_if<AngleBracketedGenericArguments>(&kind); }
  const AngleBracketedGenericArguments* angle_bracketed() const {
    return get_if<AngleBracketedGenericArguments>(&kind);
  }
  ParenthesizedGenericArguments* parenthesized();
  const ParenthesizedGenericArguments* parenthesized() const;

  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(NoPathArguments, AngleBracketedGenericArguments, Box<ParenthesizedGenericArguments>);

struct PathSegment {
  Ident ident;
  PathArguments arguments;

  static PathSegment from(Ident ident) { return PathSegment{std::move(ident), {}}; }
  void write_tokens(TokenStream& out) const;
};

struct Path {
  Optional<token::PathSep> leading_colon;
  Punctuated<PathSegment, token::PathSep> segments;

  static Path from(Ident ident);
  // One segment without arguments and no leading `::`: that segment's ident.
  const Ident* get_ident() const;
  bool is_ident(std::string_view written) const;
  void write_tokens(TokenStream& out) const;
};

// The tokens come after the box and the position so that their spans pack
// together: every type has room for a path type, and so for a QSelf.
struct QSelf {
  Box<Type> ty;
  size_t position = 0;
  token::Lt lt;
  Optional<token::As> as_token;
  token::Gt gt;
};

// Prints `path`, qualified by `qself` when there is one.
void write_qualified_path(const Optional<QSelf>& qself, const Path& path, TokenStream& out);

// Where a path is written decides how its arguments look:
// - Type: `Vec<T>`, `Vec::<T>`, `Fn(A) -> B`;
// - Expr: arguments only with the turbofish, `Vec::<T>::new`;
// - Mod: no arguments at all (attribute paths, `pub(in a::b)`, macro paths).
enum class PathStyle { Type, Expr, Mod };

Result<Path> parse_path(Parser& input, PathStyle style);
// A path with an optional qualified self in front: `<T as Tr>::X`, `<T>::f`.
Result<Path> parse_qualified_path(Parser& input, PathStyle style, Optional<QSelf>& qself);
// A path whose segments may be keywords: attribute keys (`crate`, `type`).
Result<Path> parse_path_any_ident(Parser& input);
// The arguments of a segment written in `style`, if any start here.
Result<PathArguments> parse_path_arguments(Parser& input, PathStyle style);
Result<AngleBracketedGenericArguments> parse_angle_bracketed(Parser& input);
Result<GenericArgument> parse_generic_argument(Parser& input);
// The two path parsers above, filling a path (and qualified self) the
// caller holds: nested types recurse through them, and a node returned by
// value would cost a copy of it in every frame on the way.
Status parse_path_into(Parser& input, PathStyle style, Path& path);
Status parse_qualified_path_into(Parser& input, PathStyle style, Optional<QSelf>& qself, Path& path);
// Whether a path segment can start here (an identifier, `self`, `Self`,
// `super`, `crate`, `$crate`).
bool peek_path_segment(const Parser& input);

}  // namespace syntax
