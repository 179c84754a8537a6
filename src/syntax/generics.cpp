/*
 * Turns the tokens of generic parameter lists, bounds, `for<...>` binders and where clauses into
 * syntax nodes, and prints such nodes back as tokens. Printing of a parameter list goes through
 * one writer, whose ParamForm argument selects the declaration, the impl or the type-argument
 * form. Parsing runs from a list to its parameters and bounds, and from a trait bound into the
 * path parser. Type parameters and trait bounds are appended to the caller's list first and filled
 * in place, so after an error that list can hold a half-filled node. Trait bounds with modifiers
 * that the nodes do not model are replaced by the tokens they were read from.
 */
#include "syntax/generics.h"

#include "syntax/expr.h"
#include "syntax/type.h"

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(Lifetime, Ident);
KAVRO_ONE_OF_INSTANTIATE(TraitBound, Lifetime, PreciseCapture, BoundVerbatim);
KAVRO_ONE_OF_INSTANTIATE(LifetimeParam, TypeParam, ConstParam);
KAVRO_ONE_OF_INSTANTIATE(PredicateType, PredicateLifetime);

// ---- Printing ----

namespace {

// A colon is printed when written, and supplied when bounds need one.
template <class Bounds>
void write_colon_bounds(const Optional<token::Colon>& colon, const Bounds& bounds, TokenStream& out) {
  // A parsed `T:` without bounds keeps its colon, while bounds added to a node that had none get a
  // default colon, printed at the call site.
  if (colon || !bounds.empty()) colon.value_or(token::Colon{}).write_tokens(out);
  bounds.write_tokens(out);
}

// How much of a parameter is printed. `T: Tr = u8` gives `T: Tr = u8` as Whole, `T: Tr` as Impl
// and `T` as Type; `const N: usize = 3` gives `N` as Type. Rust does not accept defaults in the
// parameter list of an impl.
enum class ParamForm { Whole, Impl, Type };

void write_type_param(const TypeParam& ty, ParamForm form, TokenStream& out) {
  // A type argument is just the name, so attributes, bounds and default are all left out.
  if (form == ParamForm::Type) {
    out.push(ty.ident);
    return;
  }
  write_attributes(ty.attrs, out);
  out.push(ty.ident);
  write_colon_bounds(ty.colon, ty.bounds, out);
  // The default decides, not the `=`: a node with `eq` set but no type prints neither, and a
  // default added without `eq` gets one supplied.
  if (form == ParamForm::Whole && ty.default_type) {
    ty.eq.value_or(token::Eq{}).write_tokens(out);
    (*ty.default_type)->write_tokens(out);
  }
}

void write_const_param(const ConstParam& c, ParamForm form, TokenStream& out) {
  if (form == ParamForm::Type) {
    out.push(c.ident);
    return;
  }
  write_attributes(c.attrs, out);
  c.const_token.write_tokens(out);
  out.push(c.ident);
  // Printed without a condition, unlike the colon of a type parameter, because a const parameter
  // must state its type.
  c.colon.write_tokens(out);
  c.ty->write_tokens(out);
  if (form == ParamForm::Whole && c.default_value) {
    c.eq.value_or(token::Eq{}).write_tokens(out);
    (*c.default_value)->write_tokens(out);
  }
}

void write_param(const GenericParam& param, ParamForm form, TokenStream& out) {
  if (auto* lt = param.lifetime()) {
    // Lifetimes have no default, so the Whole and Impl forms are the same for them.
    if (form == ParamForm::Type) {
      lt->lifetime.write_tokens(out);
    } else {
      lt->write_tokens(out);
    }
  } else if (auto* ty = param.type()) {
    write_type_param(*ty, form, out);
  } else if (auto* c = param.const_param()) {
    write_const_param(*c, form, out);
  }
}

// Lifetimes first, then the other parameters in order, each with the
// separator it was written with; a comma is supplied only where the
// reordering left two parameters without one.
void write_params(const Generics& g, ParamForm form, TokenStream& out) {
  // No parameters means no angle brackets either, even if an empty `<>` was parsed.
  if (g.params.empty()) return;
  g.lt.value_or(token::Lt{}).write_tokens(out);
  // True while no comma is owed. For `<T, 'a>` the first pass writes `'a`, which had no comma
  // after it, so the flag turns false. The second pass then supplies a comma and writes `T` with
  // its own, giving `<'a, T,>`.
  bool trailing_or_empty = true;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& pair : g.params.pairs()) {
      bool is_lifetime = pair.value.lifetime() != nullptr;
      // Pass 0 takes the lifetimes and pass 1 the rest. Rust requires this order, and code that
      // adds a lifetime at the end of the list may rely on it.
      if (is_lifetime != (pass == 0)) continue;
      if (!trailing_or_empty) token::Comma{}.write_tokens(out);
      write_param(pair.value, form, out);
      if (pair.punct) pair.punct->write_tokens(out);
      trailing_or_empty = pair.punct.has_value();
    }
  }
  g.gt.value_or(token::Gt{}).write_tokens(out);
}

}  // namespace

// An empty binder still prints as `for<>`, unlike an empty parameter list, which disappears.
void BoundLifetimes::write_tokens(TokenStream& out) const {
  for_token.write_tokens(out);
  lt.write_tokens(out);
  lifetimes.write_tokens(out);
  gt.write_tokens(out);
}

void TraitBound::write_tokens(TokenStream& out) const {
  // Collected separately because parentheses have to enclose all of it. The order is fixed as `?`,
  // binder, path, so a bound written in another order cannot be printed from this node.
  TokenStream inner;
  if (maybe) maybe->write_tokens(inner);
  if (lifetimes) lifetimes->write_tokens(inner);
  path.write_tokens(inner);
  if (paren) {
    paren->surround(out, std::move(inner));
  } else {
    out.extend(std::move(inner));
  }
}

void CapturedParam::write_tokens(TokenStream& out) const {
  if (auto* lt = get_if<Lifetime>(&kind)) {
    lt->write_tokens(out);
  } else {
    out.push(get<Ident>(kind));
  }
}

void PreciseCapture::write_tokens(TokenStream& out) const {
  use_token.write_tokens(out);
  lt.write_tokens(out);
  params.write_tokens(out);
  gt.write_tokens(out);
}

void TypeParamBound::write_tokens(TokenStream& out) const {
  visit([&](const auto& bound) { bound.write_tokens(out); }, kind);
}

void Constraint::write_tokens(TokenStream& out) const {
  out.push(ident);
  if (generics) generics->write_tokens(out);
  colon.write_tokens(out);
  bounds.write_tokens(out);
}

void LifetimeParam::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  lifetime.write_tokens(out);
  write_colon_bounds(colon, bounds, out);
}

void TypeParam::write_tokens(TokenStream& out) const { write_type_param(*this, ParamForm::Whole, out); }

void ConstParam::write_tokens(TokenStream& out) const { write_const_param(*this, ParamForm::Whole, out); }

void GenericParam::write_tokens(TokenStream& out) const { write_param(*this, ParamForm::Whole, out); }

void PredicateLifetime::write_tokens(TokenStream& out) const {
  lifetime.write_tokens(out);
  colon.write_tokens(out);
  bounds.write_tokens(out);
}

void PredicateType::write_tokens(TokenStream& out) const {
  if (lifetimes) lifetimes->write_tokens(out);
  bounded_ty->write_tokens(out);
  colon.write_tokens(out);
  bounds.write_tokens(out);
}

void WherePredicate::write_tokens(TokenStream& out) const {
  visit([&](const auto& p) { p.write_tokens(out); }, kind);
}

void WhereClause::write_tokens(TokenStream& out) const {
  // Drops the keyword along with the missing predicates, so a clause made by make_where_clause and
  // left empty does not print a stray `where`.
  if (predicates.empty()) return;
  where_token.write_tokens(out);
  predicates.write_tokens(out);
}

void ImplGenerics::write_tokens(TokenStream& out) const { write_params(*generics, ParamForm::Impl, out); }

void TypeGenerics::write_tokens(TokenStream& out) const { write_params(*generics, ParamForm::Type, out); }

void Turbofish::write_tokens(TokenStream& out) const {
  // Needed although write_params makes the same test, since otherwise the `::` would be printed
  // with nothing after it.
  if (generics->params.empty()) return;
  token::PathSep{}.write_tokens(out);
  write_params(*generics, ParamForm::Type, out);
}

// Creates the clause on first use and returns the existing one afterwards, so predicates can be
// added without asking whether there was one. The reference points into this node.
WhereClause& Generics::make_where_clause() {
  if (!where_clause) where_clause = WhereClause{};
  return *where_clause;
}

// Prints the parameter list without the where clause, which stands elsewhere in an item and has to
// be written separately.
void Generics::write_tokens(TokenStream& out) const { write_params(*this, ParamForm::Whole, out); }

// ---- Parsing ----

namespace {

// Accepts an empty list and a trailing `+`: after the `+` in `'a +` the loop condition finds no
// lifetime and ends.
Result<Punctuated<Lifetime, token::Plus>> parse_lifetime_bounds(Parser& input) {
  Punctuated<Lifetime, token::Plus> bounds;
  while (input.peek_lifetime()) {
    bounds.push_value(KAVRO_TRY(parse_lifetime(input)));
    if (!input.peek_punct_exact("+")) break;
    bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  }
  return bounds;
}

// Bounds nest in bounds through `for<T: ...>` and associated-type
// constraints, so the functions on that path fill nodes their caller holds
// and leave everything else to out-of-line helpers, as the path parser does.

using GenericParams = Punctuated<GenericParam, token::Comma>;

// Builds the whole parameter in a local and appends it at the end, so an error leaves the list as
// it was. Bounds of lifetimes are lifetimes, so nothing nests here.
KAVRO_PARSE_NOINLINE Status push_lifetime_param(Parser& input, std::vector<Attribute> attrs, GenericParams& params) {
  LifetimeParam param;
  param.attrs = std::move(attrs);
  param.lifetime = KAVRO_TRY(parse_lifetime(input));
  if (input.peek_punct_exact(":")) {
    param.colon = KAVRO_TRY(input.parse_punct<":">());
    param.bounds = KAVRO_TRY(parse_lifetime_bounds(input));
  }
  params.push_value(GenericParam{std::move(param)});
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status push_const_param(Parser& input, std::vector<Attribute> attrs, GenericParams& params) {
  ConstParam param;
  param.attrs = std::move(attrs);
  param.const_token = KAVRO_TRY(input.parse_keyword<"const">());
  param.ident = KAVRO_TRY(input.parse_ident());
  param.colon = KAVRO_TRY(input.parse_punct<":">());
  param.ty = Box<Type>(KAVRO_TRY(parse_type(input)));
  if (input.peek_punct_exact("=")) {
    param.eq = KAVRO_TRY(input.parse_punct<"=">());
    param.default_value = Box<Expr>(KAVRO_TRY(parse_const_argument(input)));
  }
  params.push_value(GenericParam{std::move(param)});
  return ok_status();
}

// Appends the parameter with just its attributes and name. The returned pointer refers to the
// element in `params`, so it is for filling in this parameter before the next one is pushed.
KAVRO_PARSE_NOINLINE Result<TypeParam*> push_type_param(Parser& input, std::vector<Attribute> attrs,
                                                        GenericParams& params) {
  TypeParam param;
  param.attrs = std::move(attrs);
  param.ident = KAVRO_TRY(input.parse_ident());
  params.push_value(GenericParam{std::move(param)});
  return params.back().type();
}

KAVRO_PARSE_NOINLINE Status parse_param_colon(Parser& input, TypeParam& param) {
  param.colon = KAVRO_TRY(input.parse_punct<":">());
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_param_default(Parser& input, TypeParam& param) {
  param.eq = KAVRO_TRY(input.parse_punct<"=">());
  param.default_type = Box<Type>(KAVRO_TRY(parse_type(input)));
  return ok_status();
}

Status parse_type_param_into(Parser& input, std::vector<Attribute> attrs, GenericParams& params) {
  Result<TypeParam*> param = push_type_param(input, std::move(attrs), params);
  if (!param.ok()) return std::move(param).error();
  if (input.peek_punct_exact(":")) {
    // The guard lives to the end of this block. The nesting level is therefore held while the
    // bounds are parsed and given back before the default type is.
    Result<DepthGuard> guard = input.descend();
    if (!guard.ok()) return std::move(guard).error();
    if (Status colon = parse_param_colon(input, **param); !colon.ok()) return colon;
    if (Status bounds = parse_bounds_into(input, true, (*param)->bounds); !bounds.ok()) return bounds;
  }
  // Tested whether or not there were bounds, as `T = u8` is valid without a colon.
  if (input.peek_punct_exact("=")) return parse_param_default(input, **param);
  return ok_status();
}

// The results of the peeks are ignored: they tell `look` which alternatives to name in the error.
KAVRO_PARSE_NOINLINE Status generic_param_error(const Parser& input) {
  Lookahead look(input);
  look.peek_lifetime();
  look.peek_ident();
  look.peek_keyword("const");
  return look.error();
}

Status parse_generic_param_into(Parser& input, GenericParams& params) {
  // Attributes can precede any kind of parameter, so they are read before the kind is known and
  // then moved into the node.
  Result<std::vector<Attribute>> attrs = parse_outer_attributes(input);
  if (!attrs.ok()) return std::move(attrs).error();
  if (input.peek_lifetime()) return push_lifetime_param(input, std::move(attrs).value(), params);
  if (input.peek_keyword("const")) return push_const_param(input, std::move(attrs).value(), params);
  if (input.peek_ident()) return parse_type_param_into(input, std::move(attrs).value(), params);
  return generic_param_error(input);
}

KAVRO_PARSE_NOINLINE Status parse_param_separator(Parser& input, GenericParams& params) {
  Lookahead look(input);
  // The caller has already ruled out the closing bracket; `>` is peeked so that the error can name
  // both tokens that may follow a parameter.
  if (!look.peek_punct(",") && !look.peek_punct(">")) return look.error();
  params.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  return ok_status();
}

// `<` params `>`, shared by generics and `for<...>`: the params.
Status parse_param_list_into(Parser& input, GenericParams& params) {
  // Testing for the close both here and after the parameter allows an empty list and a trailing
  // comma, as in `<T,>`. The `>` itself is left for the caller to read.
  while (!at_angle_close(input)) {
    if (Status param = parse_generic_param_into(input, params); !param.ok()) return param;
    if (at_angle_close(input)) break;
    if (Status separator = parse_param_separator(input, params); !separator.ok()) return separator;
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE bool peek_bound_modifier(const Parser& input) {
  if (input.peek_punct("~") || input.peek_punct_exact("!")) return true;
  if (input.peek_keyword("const") || input.peek_keyword("async")) return true;
  if (input.peek_punct_exact("?")) return true;
  // Looks into a bracket group for `[const]` without consuming anything; other bracket contents
  // are not a modifier.
  Cursor inside;
  if (input.cursor().group(Delimiter::Bracket, &inside)) return at_keyword(inside, "const");
  return false;
}

// Decides whether a list of bounds goes on, without consuming anything. False is no error: in `T:
// = u8` it just ends an empty list.
KAVRO_PARSE_NOINLINE bool peek_bound_start(const Parser& input) {
  if (input.peek_lifetime() || input.peek_punct_exact("?") || input.peek_punct("~") ||
      input.peek_punct_exact("!") || input.peek_punct("::")) {
    return true;
  }
  if (input.peek_group(Delimiter::Parenthesis) || input.peek_group(Delimiter::Bracket)) return true;
  if (input.peek_keyword("for") || input.peek_keyword("const") || input.peek_keyword("async")) return true;
  // `use` starts a bound only as `use<...>`. The function returns here, so a lone `use` is not
  // tried as a path.
  if (input.peek_keyword("use")) return at_punct(input.ahead(1), "<");
  return peek_path_segment(input);
}

KAVRO_PARSE_NOINLINE bool peek_for_binder(const Parser& input) {
  return input.peek_keyword("for") && at_punct(input.ahead(1), "<");
}

KAVRO_PARSE_NOINLINE Status parse_binder_open(Parser& input, BoundLifetimes& binder) {
  binder.for_token = KAVRO_TRY(input.parse_keyword<"for">());
  binder.lt = KAVRO_TRY(input.parse_punct<"<">());
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_binder_close(Parser& input, BoundLifetimes& binder) {
  binder.gt = KAVRO_TRY(input.parse_punct<">">());
  return ok_status();
}

// Leaves `binder` empty and succeeds when there is no `for<`. Otherwise the binder is created
// first and its parameters are parsed into it, by the same code as the parameters of generics.
Status parse_bound_lifetimes_into(Parser& input, Optional<BoundLifetimes>& binder) {
  if (!peek_for_binder(input)) return ok_status();
  BoundLifetimes& bl = binder.emplace();
  if (Status open = parse_binder_open(input, bl); !open.ok()) return open;
  if (Status params = parse_param_list_into(input, bl.lifetimes); !params.ok()) return params;
  return parse_binder_close(input, bl);
}

KAVRO_PARSE_NOINLINE Status parse_bound_maybe(Parser& input, TraitBound& bound) {
  if (input.peek_punct_exact("?")) bound.maybe = KAVRO_TRY(input.parse_punct<"?">());
  return ok_status();
}

// Modifiers this layer does not model, and `for<'a> ?Tr`, which would not
// print back in order: the caller keeps the bound as tokens.
KAVRO_PARSE_NOINLINE Status skip_bound_modifiers(Parser& input, bool* verbatim) {
  // Returns with `*verbatim` untouched, so the flag is set just when a modifier was found.
  if (!peek_bound_modifier(input)) return ok_status();
  *verbatim = true;
  // The tokens read here are discarded; the caller recovers them from the cursor it saved. Several
  // modifiers can follow one another, and `~const` takes two rounds, one for `~` and one for
  // `const`.
  while (peek_bound_modifier(input)) {
    if (input.peek_ident_any()) {
      KAVRO_TRY(input.parse_ident_any());
    } else if (input.peek_group(Delimiter::Bracket)) {
      KAVRO_TRY(input.parse_group(Delimiter::Bracket));
    } else {
      KAVRO_TRY(input.parse_punct_char());
    }
  }
  return ok_status();
}

// `?`, `for<...>`, modifiers, then the path.
Status read_trait_bound(Parser& input, TraitBound& bound, bool* verbatim) {
  if (Status maybe = parse_bound_maybe(input, bound); !maybe.ok()) return maybe;
  if (Status binder = parse_bound_lifetimes_into(input, bound.lifetimes); !binder.ok()) return binder;
  if (Status modifiers = skip_bound_modifiers(input, verbatim); !modifiers.ok()) return modifiers;
  // The path is parsed even when the bound will be kept as tokens, because that is how the end of
  // the bound is found.
  return parse_path_into(input, PathStyle::Type, bound.path);
}

// Appends an empty trait bound and returns a reference to it, so that the path is parsed directly
// into the list element.
KAVRO_PARSE_NOINLINE TraitBound& push_trait_bound(Bounds& bounds) {
  bounds.push_value(TypeParamBound{TraitBound{}});
  return *bounds.back().trait();
}

// Overwrites the last element, so the bound being replaced must still be the last one. The
// TraitBound that push_trait_bound returned is gone afterwards.
KAVRO_PARSE_NOINLINE void keep_bound_verbatim(const Parser& input, Cursor start, Bounds& bounds) {
  bounds.back() = TypeParamBound{BoundVerbatim{input.tokens_since(start)}};
}

Status parse_trait_bound_into(Parser& input, Bounds& bounds) {
  // Saved before anything is read, so that a verbatim bound also includes its leading `?` or
  // `for<...>`.
  Cursor start = input.cursor();
  TraitBound& bound = push_trait_bound(bounds);
  bool verbatim = false;
  if (Status read = read_trait_bound(input, bound, &verbatim); !read.ok()) return read;
  if (verbatim) keep_bound_verbatim(input, start, bounds);
  return ok_status();
}

// `(Tr)`: a trait bound in parentheses.
KAVRO_PARSE_NOINLINE Status parse_paren_bound_into(Parser& input, Bounds& bounds) {
  Cursor start = input.cursor();
  TraitBound& bound = push_trait_bound(bounds);
  bool verbatim = false;
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  KAVRO_TRY(read_trait_bound(group.content, bound, &verbatim));
  // The path parser stops where the path ends, so tokens left inside the parentheses have to be
  // rejected here.
  KAVRO_TRY(expect_end(group.content));
  bound.paren = token::Paren{group.span};
  // `input` has moved past the whole group by now, so the kept tokens include the parentheses.
  if (verbatim) keep_bound_verbatim(input, start, bounds);
  return ok_status();
}

// `use<'a, T>`
KAVRO_PARSE_NOINLINE Status push_precise_capture(Parser& input, Bounds& bounds) {
  PreciseCapture capture;
  capture.use_token = KAVRO_TRY(input.parse_keyword<"use">());
  capture.lt = KAVRO_TRY(input.parse_punct<"<">());
  // Accepts `use<>` and a trailing comma, by testing for `>` before each entry and again after it.
  while (!input.peek_punct(">")) {
    if (input.peek_lifetime()) {
      capture.params.push_value(CapturedParam{KAVRO_TRY(parse_lifetime(input))});
    } else {
      // Takes any identifier, keywords included, because `Self` can be captured too.
      capture.params.push_value(CapturedParam{KAVRO_TRY(input.parse_ident_any())});
    }
    if (input.peek_punct(">")) break;
    capture.params.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  capture.gt = KAVRO_TRY(input.parse_punct<">">());
  bounds.push_value(TypeParamBound{std::move(capture)});
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status push_lifetime_bound(Parser& input, Bounds& bounds) {
  bounds.push_value(TypeParamBound{KAVRO_TRY(parse_lifetime(input))});
  return ok_status();
}

enum class BoundForm { Lifetime, Capture, Paren, Trait };

// Looks ahead without consuming. Whatever is not one of the first three forms counts as a trait,
// so the trait bound parser reports the error if it is none.
KAVRO_PARSE_NOINLINE BoundForm classify_bound(const Parser& input) {
  if (input.peek_lifetime()) return BoundForm::Lifetime;
  if (input.peek_keyword("use") && at_punct(input.ahead(1), "<")) return BoundForm::Capture;
  if (input.peek_group(Delimiter::Parenthesis)) return BoundForm::Paren;
  return BoundForm::Trait;
}

// A bound is charged no level of its own: the type it sits in (`dyn Tr`,
// `impl Tr`) is, and so are the two places where bounds nest in bounds
// without a type between, associated-type constraints and the bounds of a
// type parameter (which `for<...>` can hold).
Status parse_type_param_bound_into(Parser& input, Bounds& bounds) {
  switch (classify_bound(input)) {
    case BoundForm::Lifetime: return push_lifetime_bound(input, bounds);
    case BoundForm::Capture: return push_precise_capture(input, bounds);
    case BoundForm::Paren: return parse_paren_bound_into(input, bounds);
    case BoundForm::Trait: break;
  }
  return parse_trait_bound_into(input, bounds);
}

KAVRO_PARSE_NOINLINE Status parse_bound_separator(Parser& input, Bounds& bounds) {
  bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  return ok_status();
}

KAVRO_PARSE_NOINLINE bool at_plus(const Parser& input) { return input.peek_punct_exact("+"); }

}  // namespace

// Accepts no bounds at all and a trailing `+`. With `allow_plus` false it stops after one bound:
// given `A + B` it reads `A` and leaves `+ B` to the caller.
Status parse_bounds_into(Parser& input, bool allow_plus, Bounds& bounds) {
  while (peek_bound_start(input)) {
    if (Status bound = parse_type_param_bound_into(input, bounds); !bound.ok()) return bound;
    if (!allow_plus || !at_plus(input)) break;
    if (Status plus = parse_bound_separator(input, bounds); !plus.ok()) return plus;
  }
  return ok_status();
}

Result<Optional<BoundLifetimes>> parse_bound_lifetimes(Parser& input) {
  Optional<BoundLifetimes> binder;
  KAVRO_TRY(parse_bound_lifetimes_into(input, binder));
  return binder;
}

Result<TypeParamBound> parse_type_param_bound(Parser& input) {
  Bounds bounds;
  KAVRO_TRY(parse_type_param_bound_into(input, bounds));
  // Each branch that succeeds has appended exactly one bound, so the list is not empty here.
  return std::move(bounds.front());
}

Result<Bounds> parse_bounds(Parser& input, bool allow_plus) {
  Bounds bounds;
  KAVRO_TRY(parse_bounds_into(input, allow_plus, bounds));
  return bounds;
}

Result<Generics> parse_generics(Parser& input) {
  Generics generics;
  // Without a `<` nothing is consumed and the result has no parameters, which is not an error. A
  // where clause is not read here either: the caller parses it with parse_where_clause.
  if (!input.peek_punct("<")) return generics;
  generics.lt = KAVRO_TRY(input.parse_punct<"<">());
  KAVRO_TRY(parse_param_list_into(input, generics.params));
  generics.gt = KAVRO_TRY(input.parse_punct<">">());
  return generics;
}

Result<WherePredicate> parse_where_predicate(Parser& input) {
  // A lifetime takes two tokens, the quote and the name, so in `'a: 'b` the colon is two tokens
  // ahead.
  if (input.peek_lifetime() && at_punct_exact(input.ahead(2), ":")) {
    PredicateLifetime p;
    p.lifetime = KAVRO_TRY(parse_lifetime(input));
    p.colon = KAVRO_TRY(input.parse_punct<":">());
    p.bounds = KAVRO_TRY(parse_lifetime_bounds(input));
    return WherePredicate{std::move(p)};
  }
  PredicateType p;
  // A `for<...>` before the type belongs to the whole predicate and is stored there; one after the
  // colon belongs to its own bound.
  p.lifetimes = KAVRO_TRY(parse_bound_lifetimes(input));
  p.bounded_ty = Box<Type>(KAVRO_TRY(parse_type(input)));
  if (!input.peek_punct_exact(":")) return input.error("expected `:`");
  p.colon = KAVRO_TRY(input.parse_punct<":">());
  p.bounds = KAVRO_TRY(parse_bounds(input, true));
  return WherePredicate{std::move(p)};
}

Result<Optional<WhereClause>> parse_where_clause(Parser& input) {
  if (!input.peek_keyword("where")) return Optional<WhereClause>{};
  WhereClause clause;
  clause.where_token = KAVRO_TRY(input.parse_keyword<"where">());
  // Stops at what can follow a where clause: a body, `;`, `=` or the end. As this is tested before
  // each predicate, a bare `where` and a trailing comma are both accepted.
  while (!input.is_empty() && !input.peek_group(Delimiter::Brace) && !input.peek_punct(";") &&
         !input.peek_punct_exact("=")) {
    clause.predicates.push_value(KAVRO_TRY(parse_where_predicate(input)));
    // A missing comma ends the clause without an error, and whatever follows is left to the
    // caller.
    if (!input.peek_punct(",")) break;
    clause.predicates.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  return Optional<WhereClause>(std::move(clause));
}

Result<WherePredicates> parse_where_predicates_terminated(Parser& input) {
  WherePredicates predicates;
  while (!input.is_empty()) {
    predicates.push_value(KAVRO_TRY(parse_where_predicate(input)));
    if (input.is_empty()) break;
    // Here the predicates must fill the whole input, so a comma is required: `T: A U: B` fails at
    // `U`, where parse_where_clause would stop and succeed.
    predicates.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  return predicates;
}

}  // namespace syntax
