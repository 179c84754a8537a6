#include "syntax/generics.h"

#include "syntax/expr.h"
#include "syntax/type.h"

namespace syntax {

// ---- Printing ----

namespace {

void write_attrs(const std::vector<Attribute>& attrs, TokenStream& out) {
  for (const auto& attr : attrs) attr.write_tokens(out);
}

// A colon is printed when written, and supplied when bounds need one.
template <class Bounds>
void write_colon_bounds(const std::optional<token::Colon>& colon, const Bounds& bounds, TokenStream& out) {
  if (colon || !bounds.empty()) colon.value_or(token::Colon{}).write_tokens(out);
  bounds.write_tokens(out);
}

enum class ParamForm { Whole, Impl, Type };

void write_type_param(const TypeParam& ty, ParamForm form, TokenStream& out) {
  if (form == ParamForm::Type) {
    out.push(ty.ident);
    return;
  }
  write_attrs(ty.attrs, out);
  out.push(ty.ident);
  write_colon_bounds(ty.colon, ty.bounds, out);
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
  write_attrs(c.attrs, out);
  c.const_token.write_tokens(out);
  out.push(c.ident);
  c.colon.write_tokens(out);
  c.ty->write_tokens(out);
  if (form == ParamForm::Whole && c.default_value) {
    c.eq.value_or(token::Eq{}).write_tokens(out);
    (*c.default_value)->write_tokens(out);
  }
}

void write_param(const GenericParam& param, ParamForm form, TokenStream& out) {
  if (auto* lt = param.lifetime()) {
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
  if (g.params.empty()) return;
  g.lt.value_or(token::Lt{}).write_tokens(out);
  bool trailing_or_empty = true;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& pair : g.params.pairs()) {
      bool is_lifetime = pair.value.lifetime() != nullptr;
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

void BoundLifetimes::write_tokens(TokenStream& out) const {
  for_token.write_tokens(out);
  lt.write_tokens(out);
  lifetimes.write_tokens(out);
  gt.write_tokens(out);
}

void TraitBound::write_tokens(TokenStream& out) const {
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
  if (auto* lt = std::get_if<Lifetime>(&kind)) {
    lt->write_tokens(out);
  } else {
    out.push(std::get<Ident>(kind));
  }
}

void PreciseCapture::write_tokens(TokenStream& out) const {
  use_token.write_tokens(out);
  lt.write_tokens(out);
  params.write_tokens(out);
  gt.write_tokens(out);
}

void TypeParamBound::write_tokens(TokenStream& out) const {
  std::visit([&](const auto& bound) { bound.write_tokens(out); }, kind);
}

void Constraint::write_tokens(TokenStream& out) const {
  out.push(ident);
  if (generics) generics->write_tokens(out);
  colon.write_tokens(out);
  bounds.write_tokens(out);
}

void LifetimeParam::write_tokens(TokenStream& out) const {
  write_attrs(attrs, out);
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
  std::visit([&](const auto& p) { p.write_tokens(out); }, kind);
}

void WhereClause::write_tokens(TokenStream& out) const {
  if (predicates.empty()) return;
  where_token.write_tokens(out);
  predicates.write_tokens(out);
}

void ImplGenerics::write_tokens(TokenStream& out) const { write_params(*generics, ParamForm::Impl, out); }

void TypeGenerics::write_tokens(TokenStream& out) const { write_params(*generics, ParamForm::Type, out); }

void Turbofish::write_tokens(TokenStream& out) const {
  if (generics->params.empty()) return;
  token::PathSep{}.write_tokens(out);
  write_params(*generics, ParamForm::Type, out);
}

WhereClause& Generics::make_where_clause() {
  if (!where_clause) where_clause = WhereClause{};
  return *where_clause;
}

void Generics::write_tokens(TokenStream& out) const { write_params(*this, ParamForm::Whole, out); }

// ---- Parsing ----

namespace {

Result<Punctuated<Lifetime, token::Plus>> parse_lifetime_bounds(Parser& input) {
  Punctuated<Lifetime, token::Plus> bounds;
  while (input.peek_lifetime()) {
    bounds.push_value(KAVRO_TRY(parse_lifetime(input)));
    if (!input.peek_punct_exact("+")) break;
    bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  }
  return bounds;
}

Result<GenericParam> parse_generic_param(Parser& input) {
  std::vector<Attribute> attrs = KAVRO_TRY(parse_outer_attributes(input));
  if (input.peek_lifetime()) {
    LifetimeParam param;
    param.attrs = std::move(attrs);
    param.lifetime = KAVRO_TRY(parse_lifetime(input));
    if (input.peek_punct_exact(":")) {
      param.colon = KAVRO_TRY(input.parse_punct<":">());
      param.bounds = KAVRO_TRY(parse_lifetime_bounds(input));
    }
    return GenericParam{std::move(param)};
  }
  if (input.peek_keyword("const")) {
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
    return GenericParam{std::move(param)};
  }
  if (input.peek_ident()) {
    TypeParam param;
    param.attrs = std::move(attrs);
    param.ident = KAVRO_TRY(input.parse_ident());
    if (input.peek_punct_exact(":")) {
      param.colon = KAVRO_TRY(input.parse_punct<":">());
      param.bounds = KAVRO_TRY(parse_bounds(input, true));
    }
    if (input.peek_punct_exact("=")) {
      param.eq = KAVRO_TRY(input.parse_punct<"=">());
      param.default_type = Box<Type>(KAVRO_TRY(parse_type(input)));
    }
    return GenericParam{std::move(param)};
  }
  Lookahead look(input);
  look.peek_lifetime();
  look.peek_ident();
  look.peek_keyword("const");
  return look.error();
}

// `<` params `>`, shared by generics and `for<...>`.
Result<Punctuated<GenericParam, token::Comma>> parse_param_list(Parser& input) {
  Punctuated<GenericParam, token::Comma> params;
  while (!input.peek_punct(">")) {
    params.push_value(KAVRO_TRY(parse_generic_param(input)));
    if (input.peek_punct(">")) break;
    Lookahead look(input);
    if (!look.peek_punct(",") && !look.peek_punct(">")) return look.error();
    params.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  return params;
}

bool peek_bound_modifier(const Parser& input) {
  if (input.peek_punct("~") || input.peek_punct_exact("!")) return true;
  if (input.peek_keyword("const") || input.peek_keyword("async")) return true;
  if (input.peek_punct_exact("?")) return true;
  Cursor inside;
  if (input.cursor().group(Delimiter::Bracket, &inside)) return at_keyword(inside, "const");
  return false;
}

bool peek_bound_start(const Parser& input) {
  if (input.peek_lifetime() || input.peek_punct_exact("?") || input.peek_punct("~") ||
      input.peek_punct_exact("!") || input.peek_punct("::")) {
    return true;
  }
  if (input.peek_group(Delimiter::Parenthesis) || input.peek_group(Delimiter::Bracket)) return true;
  if (input.peek_keyword("for") || input.peek_keyword("const") || input.peek_keyword("async")) return true;
  if (input.peek_keyword("use")) return at_punct(input.ahead(1), "<");
  return peek_path_segment(input);
}

Result<TraitBound> parse_trait_bound(Parser& input, bool* verbatim) {
  TraitBound bound;
  if (input.peek_punct_exact("?")) bound.maybe = KAVRO_TRY(input.parse_punct<"?">());
  bound.lifetimes = KAVRO_TRY(parse_bound_lifetimes(input));
  // Modifiers this layer does not model, and `for<'a> ?Tr`, which would
  // not print back in order: the caller keeps the bound as tokens.
  if (peek_bound_modifier(input)) {
    *verbatim = true;
    while (peek_bound_modifier(input)) {
      if (input.peek_ident_any()) {
        KAVRO_TRY(input.parse_ident_any());
      } else if (input.peek_group(Delimiter::Bracket)) {
        KAVRO_TRY(input.parse_group(Delimiter::Bracket));
      } else {
        KAVRO_TRY(input.parse_punct_char());
      }
    }
  }
  bound.path = KAVRO_TRY(parse_path(input, PathStyle::Type));
  return bound;
}

}  // namespace

Result<std::optional<BoundLifetimes>> parse_bound_lifetimes(Parser& input) {
  if (!input.peek_keyword("for") || !at_punct(input.ahead(1), "<")) return std::optional<BoundLifetimes>{};
  BoundLifetimes bl;
  bl.for_token = KAVRO_TRY(input.parse_keyword<"for">());
  bl.lt = KAVRO_TRY(input.parse_punct<"<">());
  bl.lifetimes = KAVRO_TRY(parse_param_list(input));
  bl.gt = KAVRO_TRY(input.parse_punct<">">());
  return std::optional<BoundLifetimes>(std::move(bl));
}

Result<TypeParamBound> parse_type_param_bound(Parser& input) {
  auto guard = KAVRO_TRY(input.descend());
  if (input.peek_lifetime()) return TypeParamBound{KAVRO_TRY(parse_lifetime(input))};
  if (input.peek_keyword("use") && at_punct(input.ahead(1), "<")) {
    PreciseCapture capture;
    capture.use_token = KAVRO_TRY(input.parse_keyword<"use">());
    capture.lt = KAVRO_TRY(input.parse_punct<"<">());
    while (!input.peek_punct(">")) {
      if (input.peek_lifetime()) {
        capture.params.push_value(CapturedParam{KAVRO_TRY(parse_lifetime(input))});
      } else {
        capture.params.push_value(CapturedParam{KAVRO_TRY(input.parse_ident_any())});
      }
      if (input.peek_punct(">")) break;
      capture.params.push_punct(KAVRO_TRY(input.parse_punct<",">()));
    }
    capture.gt = KAVRO_TRY(input.parse_punct<">">());
    return TypeParamBound{std::move(capture)};
  }
  Cursor start = input.cursor();
  bool verbatim = false;
  TraitBound bound;
  if (input.peek_group(Delimiter::Parenthesis)) {
    GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
    bound = KAVRO_TRY(parse_trait_bound(group.content, &verbatim));
    KAVRO_TRY(expect_end(group.content));
    bound.paren = token::Paren{group.span};
  } else {
    bound = KAVRO_TRY(parse_trait_bound(input, &verbatim));
  }
  if (verbatim) return TypeParamBound{BoundVerbatim{input.tokens_since(start)}};
  return TypeParamBound{std::move(bound)};
}

Result<Bounds> parse_bounds(Parser& input, bool allow_plus) {
  Bounds bounds;
  while (peek_bound_start(input)) {
    bounds.push_value(KAVRO_TRY(parse_type_param_bound(input)));
    if (!allow_plus || !input.peek_punct_exact("+")) break;
    bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  }
  return bounds;
}

Result<Generics> parse_generics(Parser& input) {
  Generics generics;
  if (!input.peek_punct("<")) return generics;
  generics.lt = KAVRO_TRY(input.parse_punct<"<">());
  generics.params = KAVRO_TRY(parse_param_list(input));
  generics.gt = KAVRO_TRY(input.parse_punct<">">());
  return generics;
}

Result<WherePredicate> parse_where_predicate(Parser& input) {
  if (input.peek_lifetime() && at_punct_exact(input.ahead(2), ":")) {
    PredicateLifetime p;
    p.lifetime = KAVRO_TRY(parse_lifetime(input));
    p.colon = KAVRO_TRY(input.parse_punct<":">());
    p.bounds = KAVRO_TRY(parse_lifetime_bounds(input));
    return WherePredicate{std::move(p)};
  }
  PredicateType p;
  p.lifetimes = KAVRO_TRY(parse_bound_lifetimes(input));
  p.bounded_ty = Box<Type>(KAVRO_TRY(parse_type(input)));
  if (!input.peek_punct_exact(":")) return input.error("expected `:`");
  p.colon = KAVRO_TRY(input.parse_punct<":">());
  p.bounds = KAVRO_TRY(parse_bounds(input, true));
  return WherePredicate{std::move(p)};
}

Result<std::optional<WhereClause>> parse_where_clause(Parser& input) {
  if (!input.peek_keyword("where")) return std::optional<WhereClause>{};
  WhereClause clause;
  clause.where_token = KAVRO_TRY(input.parse_keyword<"where">());
  while (!input.is_empty() && !input.peek_group(Delimiter::Brace) && !input.peek_punct(";") &&
         !input.peek_punct_exact("=")) {
    clause.predicates.push_value(KAVRO_TRY(parse_where_predicate(input)));
    if (!input.peek_punct(",")) break;
    clause.predicates.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  return std::optional<WhereClause>(std::move(clause));
}

Result<WherePredicates> parse_where_predicates_terminated(Parser& input) {
  WherePredicates predicates;
  while (!input.is_empty()) {
    predicates.push_value(KAVRO_TRY(parse_where_predicate(input)));
    if (input.is_empty()) break;
    predicates.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  return predicates;
}

}  // namespace syntax
