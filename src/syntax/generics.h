// Generic parameters, bounds and where clauses, and the four ways generics
// print: the whole node (`<'a, T: Clone = u8, const N: usize = 3>`), impl
// generics (`<'a, T: Clone, const N: usize>`: defaults left off), type
// generics (`<'a, T, N>`) and the turbofish (`::<'a, T, N>`). Every form
// puts lifetimes first and keeps the separators as written.
#pragma once

#include "syntax/one_of.h"
#include <vector>

#include "syntax/attr.h"
#include "syntax/box.h"
#include "syntax/fixed_tokens.h"
#include "syntax/lifetime.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"

namespace syntax {

struct GenericParam;

// `for<'a, 'b>`
struct BoundLifetimes {
  token::For for_token;
  token::Lt lt;
  Punctuated<GenericParam, token::Comma> lifetimes;
  token::Gt gt;

  void write_tokens(TokenStream& out) const;
};

// `Tr`, `?Sized`, `for<'a> Fn(&'a u8)`, `(Tr)`.
struct TraitBound {
  Optional<token::Paren> paren;
  Optional<token::Question> maybe;
  Optional<BoundLifetimes> lifetimes;
  Path path;

  void write_tokens(TokenStream& out) const;
};

struct CapturedParam {
  OneOf<Lifetime, Ident> kind;
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(Lifetime, Ident);

// `use<'a, T>`
struct PreciseCapture {
  token::Use use_token;
  token::Lt lt;
  Punctuated<CapturedParam, token::Comma> params;
  token::Gt gt;

  void write_tokens(TokenStream& out) const;
};

// A bound this layer keeps as its tokens: `~const Tr`, `const Tr`,
// `[const] Tr`, `async Fn()`, `!Tr`.
struct BoundVerbatim {
  TokenStream tokens;
  void write_tokens(TokenStream& out) const { out.extend(tokens); }
};

struct TypeParamBound {
  OneOf<TraitBound, Lifetime, PreciseCapture, BoundVerbatim> kind;

  TraitBound* trait() { return get_if<TraitBound>(&kind); }
  const TraitBound* trait() const { return get_if<TraitBound>(&kind); }
  Lifetime* lifetime() { return get_if<Lifetime>(&kind); }
  const Lifetime* lifetime() const { return get_if<Lifetime>(&kind); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(TraitBound, Lifetime, PreciseCapture, BoundVerbatim);

using Bounds = Punctuated<TypeParamBound, token::Plus>;

// `Item: Clone` (also `Item<'a>: Clone`) among generic arguments.
struct Constraint {
  Ident ident;
  Optional<AngleBracketedGenericArguments> generics;
  token::Colon colon;
  Bounds bounds;

  void write_tokens(TokenStream& out) const;
};

struct LifetimeParam {
  std::vector<Attribute> attrs;
  Lifetime lifetime;
  Optional<token::Colon> colon;
  Punctuated<Lifetime, token::Plus> bounds;

  void write_tokens(TokenStream& out) const;
};

struct TypeParam {
  std::vector<Attribute> attrs;
  Ident ident;
  Optional<token::Colon> colon;
  Bounds bounds;
  Optional<token::Eq> eq;
  Optional<Box<Type>> default_type;

  void write_tokens(TokenStream& out) const;
};

struct ConstParam {
  std::vector<Attribute> attrs;
  token::Const const_token;
  Ident ident;
  token::Colon colon;
  Box<Type> ty;
  Optional<token::Eq> eq;
  Optional<Box<Expr>> default_value;

  void write_tokens(TokenStream& out) const;
};

struct GenericParam {
  OneOf<LifetimeParam, TypeParam, ConstParam> kind;

  LifetimeParam* lifetime() { return get_if<LifetimeParam>(&kind); }
  const LifetimeParam* lifetime() const { return get_if<LifetimeParam>(&kind); }
  TypeParam* type() { return get_if<TypeParam>(&kind); }
  const TypeParam* type() const { return get_if<TypeParam>(&kind); }
  ConstParam* const_param() { return get_if<ConstParam>(&kind); }
  const ConstParam* const_param() const { return get_if<ConstParam>(&kind); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(LifetimeParam, TypeParam, ConstParam);

// `'a: 'b + 'c`
struct PredicateLifetime {
  Lifetime lifetime;
  token::Colon colon;
  Punctuated<Lifetime, token::Plus> bounds;

  void write_tokens(TokenStream& out) const;
};

// `for<'a> T: Tr<'a> + Send`
struct PredicateType {
  Optional<BoundLifetimes> lifetimes;
  Box<Type> bounded_ty;
  token::Colon colon;
  Bounds bounds;

  void write_tokens(TokenStream& out) const;
};

struct WherePredicate {
  OneOf<PredicateType, PredicateLifetime> kind;

  PredicateType* type() { return get_if<PredicateType>(&kind); }
  const PredicateType* type() const { return get_if<PredicateType>(&kind); }
  PredicateLifetime* lifetime() { return get_if<PredicateLifetime>(&kind); }
  const PredicateLifetime* lifetime() const { return get_if<PredicateLifetime>(&kind); }
  void write_tokens(TokenStream& out) const;
};
KAVRO_ONE_OF_EXTERN(PredicateType, PredicateLifetime);

using WherePredicates = Punctuated<WherePredicate, token::Comma>;

struct WhereClause {
  token::Where where_token;
  WherePredicates predicates;

  // Nothing when there are no predicates.
  void write_tokens(TokenStream& out) const;
};

struct Generics;

// The printing forms; each holds a reference to the generics it prints.
struct ImplGenerics {
  const Generics* generics;
  void write_tokens(TokenStream& out) const;
};
struct TypeGenerics {
  const Generics* generics;
  void write_tokens(TokenStream& out) const;
};
struct Turbofish {
  const Generics* generics;
  void write_tokens(TokenStream& out) const;
};
// A where clause that may be absent; absent or empty prints nothing.
struct WhereClauseRef {
  const WhereClause* where_clause;
  void write_tokens(TokenStream& out) const {
    if (where_clause) where_clause->write_tokens(out);
  }
};

struct Generics {
  Optional<token::Lt> lt;
  Punctuated<GenericParam, token::Comma> params;
  Optional<token::Gt> gt;
  Optional<WhereClause> where_clause;

  ImplGenerics impl_generics() const { return ImplGenerics{this}; }
  TypeGenerics type_generics() const { return TypeGenerics{this}; }
  Turbofish turbofish() const { return Turbofish{this}; }
  WhereClauseRef where_tokens() const { return WhereClauseRef{where_clause ? &*where_clause : nullptr}; }
  // The where clause, created empty (with a call-site `where`) if absent.
  WhereClause& make_where_clause();

  // The whole parameter list, bounds and defaults kept; the where clause
  // is printed separately, where the item puts it.
  void write_tokens(TokenStream& out) const;
};

// `<...>` if present; a missing list gives empty generics.
Result<Generics> parse_generics(Parser& input);
// `where ...` if present; stops before `{`, `;`, `=` or the end.
Result<Optional<WhereClause>> parse_where_clause(Parser& input);
Result<WherePredicate> parse_where_predicate(Parser& input);
// Where-predicates separated by commas, trailing comma allowed, up to the
// end of the input (empty allowed).
Result<WherePredicates> parse_where_predicates_terminated(Parser& input);
Result<TypeParamBound> parse_type_param_bound(Parser& input);
// Bounds separated by `+` (possibly none), up to a token no bound starts
// with. `allow_plus` false reads one bound (`&dyn A`, `-> impl B`).
Result<Bounds> parse_bounds(Parser& input, bool allow_plus);
// The same appended to `bounds`, for the recursion path (see
// parse_path_into).
Status parse_bounds_into(Parser& input, bool allow_plus, Bounds& bounds);
Result<Optional<BoundLifetimes>> parse_bound_lifetimes(Parser& input);

}  // namespace syntax
