#include "syntax/type.h"

#include "syntax/expr.h"

namespace syntax {

KAVRO_DEFINE_BOXED(Type)
KAVRO_DEFINE_BOXED(TypeBareFn)

Type::Type(TypeBareFn form) : kind(Box<TypeBareFn>(std::move(form))) {}

// ---- Printing ----

namespace {

void write_attrs(const std::vector<Attribute>& attrs, TokenStream& out) {
  for (const auto& attr : attrs) attr.write_tokens(out);
}

void write_type(const TypePath& t, TokenStream& out) { write_qualified_path(t.qself, t.path, out); }

void write_type(const TypeReference& t, TokenStream& out) {
  t.and_token.write_tokens(out);
  if (t.lifetime) t.lifetime->write_tokens(out);
  if (t.mutability) t.mutability->write_tokens(out);
  t.elem->write_tokens(out);
}

void write_type(const TypePtr& t, TokenStream& out) {
  t.star.write_tokens(out);
  if (t.mutability) {
    t.mutability->write_tokens(out);
  } else {
    t.const_token.value_or(token::Const{}).write_tokens(out);
  }
  t.elem->write_tokens(out);
}

void write_type(const TypeSlice& t, TokenStream& out) {
  TokenStream inner;
  t.elem->write_tokens(inner);
  t.bracket.surround(out, std::move(inner));
}

void write_type(const TypeArray& t, TokenStream& out) {
  TokenStream inner;
  t.elem->write_tokens(inner);
  t.semi.write_tokens(inner);
  t.len->write_tokens(inner);
  t.bracket.surround(out, std::move(inner));
}

void write_type(const TypeTuple& t, TokenStream& out) {
  TokenStream inner;
  t.elems.write_tokens(inner);
  // A one-element tuple needs its comma: `(T,)`.
  if (t.elems.size() == 1 && !t.elems.trailing_punct()) token::Comma{}.write_tokens(inner);
  t.paren.surround(out, std::move(inner));
}

void write_type(const TypeParen& t, TokenStream& out) {
  TokenStream inner;
  t.elem->write_tokens(inner);
  t.paren.surround(out, std::move(inner));
}

void write_type(const TypeBareFn& t, TokenStream& out) {
  if (t.lifetimes) t.lifetimes->write_tokens(out);
  if (t.unsafety) t.unsafety->write_tokens(out);
  if (t.abi) {
    t.abi->extern_token.write_tokens(out);
    if (t.abi->name) out.push(*t.abi->name);
  }
  t.fn_token.write_tokens(out);
  TokenStream inner;
  t.inputs.write_tokens(inner);
  if (t.variadic) {
    if (!t.inputs.empty_or_trailing()) token::Comma{}.write_tokens(inner);
    t.variadic->write_tokens(inner);
  }
  t.paren.surround(out, std::move(inner));
  if (t.output) t.output->write_tokens(out);
}

void write_type(const Box<TypeBareFn>& t, TokenStream& out) { write_type(*t, out); }

void write_type(const TypeImplTrait& t, TokenStream& out) {
  t.impl_token.write_tokens(out);
  t.bounds.write_tokens(out);
}

void write_type(const TypeTraitObject& t, TokenStream& out) {
  if (t.dyn_token) t.dyn_token->write_tokens(out);
  t.bounds.write_tokens(out);
}

void write_type(const TypeMacro& t, TokenStream& out) { t.mac.write_tokens(out); }
void write_type(const TypeInfer& t, TokenStream& out) { t.underscore.write_tokens(out); }
void write_type(const TypeNever& t, TokenStream& out) { t.bang.write_tokens(out); }

void write_type(const TypeGroup& t, TokenStream& out) {
  TokenStream inner;
  t.elem->write_tokens(inner);
  out.push(Group{Delimiter::None, std::move(inner), t.group.span, t.group.open, t.group.close});
}

void write_type(const TypeVerbatim& t, TokenStream& out) { out.extend(t.tokens); }

}  // namespace

void Type::write_tokens(TokenStream& out) const {
  std::visit([&](const auto& t) { write_type(t, out); }, kind);
}

void ReturnType::write_tokens(TokenStream& out) const {
  arrow.write_tokens(out);
  ty->write_tokens(out);
}

void BareFnArg::write_tokens(TokenStream& out) const {
  write_attrs(attrs, out);
  if (name) {
    out.push(*name);
    colon.value_or(token::Colon{}).write_tokens(out);
  }
  ty.write_tokens(out);
}

void BareVariadic::write_tokens(TokenStream& out) const {
  write_attrs(attrs, out);
  if (name) {
    out.push(*name);
    colon.value_or(token::Colon{}).write_tokens(out);
  }
  dots.write_tokens(out);
  if (comma) comma->write_tokens(out);
}

void ParenthesizedGenericArguments::write_tokens(TokenStream& out) const {
  TokenStream inner;
  inputs.write_tokens(inner);
  paren.surround(out, std::move(inner));
  if (output) output->write_tokens(out);
}

void AssocType::write_tokens(TokenStream& out) const {
  out.push(ident);
  if (generics) generics->write_tokens(out);
  eq.write_tokens(out);
  ty.write_tokens(out);
}

// ---- Parsing ----

namespace {

Result<Type> parse_type_impl(Parser& input, bool allow_plus);

// A named parameter of a bare function: `x: A` or `_: A`.
bool peek_fn_arg_name(const Parser& input) {
  return input.peek_ident_any() && !input.peek_punct("::") && at_punct_exact(input.ahead(1), ":");
}

KAVRO_PARSE_NOINLINE Result<TypeBareFn> parse_bare_fn(Parser& input, std::optional<BoundLifetimes> lifetimes) {
  TypeBareFn fn;
  fn.lifetimes = std::move(lifetimes);
  fn.unsafety = input.accept_keyword<"unsafe">();
  if (input.peek_keyword("extern")) {
    Abi abi{KAVRO_TRY(input.parse_keyword<"extern">()), std::nullopt};
    if (input.peek_literal()) abi.name = KAVRO_TRY(input.parse_literal());
    fn.abi = std::move(abi);
  }
  fn.fn_token = KAVRO_TRY(input.parse_keyword<"fn">());
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  fn.paren.spans = group.span;
  Parser& content = group.content;
  while (!content.is_empty()) {
    std::vector<Attribute> attrs = KAVRO_TRY(parse_outer_attributes(content));
    std::optional<Ident> name;
    std::optional<token::Colon> colon;
    bool variadic_ahead = content.peek_punct("...") || (peek_fn_arg_name(content) && at_punct(content.ahead(2), "..."));
    if (peek_fn_arg_name(content)) {
      name = KAVRO_TRY(content.parse_ident_any());
      colon = KAVRO_TRY(content.parse_punct<":">());
    }
    if (variadic_ahead) {
      BareVariadic variadic{std::move(attrs), std::move(name), colon, KAVRO_TRY(content.parse_punct<"...">()), {}};
      if (content.peek_punct(",")) variadic.comma = KAVRO_TRY(content.parse_punct<",">());
      KAVRO_TRY(expect_end(content));
      fn.variadic = std::move(variadic);
      break;
    }
    Type ty = KAVRO_TRY(parse_type(content));
    fn.inputs.push_value(BareFnArg{std::move(attrs), std::move(name), colon, std::move(ty)});
    if (content.is_empty()) break;
    fn.inputs.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  fn.output = KAVRO_TRY(parse_return_type(input));
  return fn;
}

// After a first bound that was parsed as a type: `Tr + Send` without `dyn`.
Result<Type> continue_trait_object(Parser& input, TypeParamBound first) {
  TypeTraitObject object;
  object.bounds.push_value(std::move(first));
  object.bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  Bounds rest = KAVRO_TRY(parse_bounds(input, true));
  for (auto& pair : rest.pairs()) {
    object.bounds.push_value(std::move(pair.value));
    if (pair.punct) object.bounds.push_punct(*pair.punct);
  }
  return Type{std::move(object)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_paren_type(Parser& input, bool allow_plus) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  Parser& content = group.content;
  if (content.is_empty()) return Type{TypeTuple{token::Paren{group.span}, {}}};
  Type first = KAVRO_TRY(parse_type(content));
  if (content.is_empty()) {
    // `(Tr) + Send`: a parenthesised first bound of a trait object.
    if (allow_plus && input.peek_punct_exact("+")) {
      if (auto* path = first.as<TypePath>(); path && !path->qself) {
        TraitBound bound{token::Paren{group.span}, std::nullopt, std::nullopt, std::move(path->path)};
        return continue_trait_object(input, TypeParamBound{std::move(bound)});
      }
    }
    return Type{TypeParen{token::Paren{group.span}, Box<Type>(std::move(first))}};
  }
  TypeTuple tuple{token::Paren{group.span}, {}};
  tuple.elems.push_value(std::move(first));
  while (!content.is_empty()) {
    tuple.elems.push_punct(KAVRO_TRY(content.parse_punct<",">()));
    if (content.is_empty()) break;
    tuple.elems.push_value(KAVRO_TRY(parse_type(content)));
  }
  return Type{std::move(tuple)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_bracket_type(Parser& input) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Bracket));
  Parser& content = group.content;
  Type elem = KAVRO_TRY(parse_type(content));
  if (content.is_empty()) return Type{TypeSlice{token::Bracket{group.span}, Box<Type>(std::move(elem))}};
  token::Semi semi = KAVRO_TRY(content.parse_punct<";">());
  Expr len = KAVRO_TRY(parse_expr(content));
  KAVRO_TRY(expect_end(content));
  return Type{TypeArray{token::Bracket{group.span}, Box<Type>(std::move(elem)), semi, Box<Expr>(std::move(len))}};
}

// A path type, or what a path turns into: a macro invocation, or the first
// bound of a trait object written without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> parse_macro_type(Parser& input, Path path) {
  return Type{TypeMacro{KAVRO_TRY(parse_macro_after_path(input, std::move(path)))}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_bare_trait_object(Parser& input, Path path) {
  TraitBound bound{std::nullopt, std::nullopt, std::nullopt, std::move(path)};
  return continue_trait_object(input, TypeParamBound{std::move(bound)});
}

Result<Type> parse_path_type(Parser& input, bool allow_plus) {
  std::optional<QSelf> qself;
  Path path = KAVRO_TRY(parse_qualified_path(input, PathStyle::Type, qself));
  if (!qself && input.peek_punct_exact("!")) {
    bool plain = true;
    for (const auto& segment : path.segments) plain = plain && segment.arguments.is_none();
    if (plain) return parse_macro_type(input, std::move(path));
  }
  if (!qself && allow_plus && input.peek_punct_exact("+")) return parse_bare_trait_object(input, std::move(path));
  return Type{TypePath{std::move(qself), std::move(path)}};
}

bool peek_bare_fn(const Parser& input) {
  return input.peek_keyword("fn") || input.peek_keyword("unsafe") || input.peek_keyword("extern");
}

// Each form is parsed in a function of its own, kept out of line: the
// dispatcher sits on the recursion path of every nested type, and its frame
// must not carry the locals of every form.

// A `$t:ty` fragment: kept as its group when it holds exactly a type.
KAVRO_PARSE_NOINLINE std::optional<Type> parse_group_type(Parser& input) {
  Cursor inside;
  const Group* g = input.cursor().group(Delimiter::None, &inside);
  Parser content(inside, g->close_span, input.depth());
  auto elem = parse_type(content);
  if (!elem.ok() || !content.is_empty()) return std::nullopt;
  input.advance_to(input.cursor().skip());
  return Type{TypeGroup{DelimSpan::of(*g), Box<Type>(std::move(elem).value())}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_ptr_type(Parser& input) {
  TypePtr ptr;
  ptr.star = KAVRO_TRY(input.parse_punct<"*">());
  Lookahead look(input);
  if (look.peek_keyword("const")) {
    ptr.const_token = KAVRO_TRY(input.parse_keyword<"const">());
  } else if (look.peek_keyword("mut")) {
    ptr.mutability = KAVRO_TRY(input.parse_keyword<"mut">());
  } else {
    return look.error();
  }
  ptr.elem = Box<Type>(KAVRO_TRY(parse_type_impl(input, false)));
  return Type{std::move(ptr)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_reference_type(Parser& input) {
  TypeReference ref;
  ref.and_token = KAVRO_TRY(input.parse_punct<"&">());
  if (input.peek_lifetime()) ref.lifetime = KAVRO_TRY(parse_lifetime(input));
  ref.mutability = input.accept_keyword<"mut">();
  ref.elem = Box<Type>(KAVRO_TRY(parse_type_impl(input, false)));
  return Type{std::move(ref)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_bare_fn_type(Parser& input) {
  return Type{KAVRO_TRY(parse_bare_fn(input, std::nullopt))};
}

// `for<'a> fn(...)`, or `for<'a> Tr<'a> + Send` without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> parse_for_type(Parser& input, bool allow_plus) {
  Cursor start = input.cursor();
  std::optional<BoundLifetimes> lifetimes = KAVRO_TRY(parse_bound_lifetimes(input));
  if (peek_bare_fn(input)) return Type{KAVRO_TRY(parse_bare_fn(input, std::move(lifetimes)))};
  input.advance_to(start);
  return Type{TypeTraitObject{std::nullopt, KAVRO_TRY(parse_bounds(input, allow_plus))}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_impl_type(Parser& input, bool allow_plus) {
  TypeImplTrait impl{KAVRO_TRY(input.parse_keyword<"impl">()), {}};
  impl.bounds = KAVRO_TRY(parse_bounds(input, allow_plus));
  if (impl.bounds.empty()) return input.error("at least one trait must be specified");
  return Type{std::move(impl)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_dyn_type(Parser& input, bool allow_plus) {
  TypeTraitObject object{KAVRO_TRY(input.parse_keyword<"dyn">()), {}};
  object.bounds = KAVRO_TRY(parse_bounds(input, allow_plus));
  if (object.bounds.empty()) return input.error("at least one trait is required for an object type");
  return Type{std::move(object)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_simple_type(Parser& input) {
  if (input.peek_punct_exact("!")) return Type{TypeNever{KAVRO_TRY(input.parse_punct<"!">())}};
  return Type{TypeInfer{KAVRO_TRY(input.parse_keyword<"_">())}};
}

Result<Type> parse_type_impl(Parser& input, bool allow_plus) {
  auto guard = KAVRO_TRY(input.descend());
  if (input.peek_group(Delimiter::None)) {
    if (std::optional<Type> group = parse_group_type(input)) return std::move(*group);
    // Otherwise the group's tokens are read as if it were not there.
  }
  if (input.peek_group(Delimiter::Parenthesis)) return parse_paren_type(input, allow_plus);
  if (input.peek_group(Delimiter::Bracket)) return parse_bracket_type(input);
  if (input.peek_punct_exact("!") || input.peek_keyword("_")) return parse_simple_type(input);
  if (input.peek_punct("*")) return parse_ptr_type(input);
  if (input.peek_punct("&")) return parse_reference_type(input);
  if (peek_bare_fn(input)) return parse_bare_fn_type(input);
  if (input.peek_keyword("for") && at_punct(input.ahead(1), "<")) return parse_for_type(input, allow_plus);
  if (input.peek_keyword("impl")) return parse_impl_type(input, allow_plus);
  if (input.peek_keyword("dyn") && !at_punct(input.ahead(1), "::")) return parse_dyn_type(input, allow_plus);
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) {
    return parse_path_type(input, allow_plus);
  }
  if (input.peek_punct_exact("?") && allow_plus) {
    return Type{TypeTraitObject{std::nullopt, KAVRO_TRY(parse_bounds(input, true))}};
  }
  return input.error("expected type");
}

}  // namespace

Result<Type> parse_type(Parser& input) { return parse_type_impl(input, true); }

Result<Type> parse_type_no_plus(Parser& input) { return parse_type_impl(input, false); }

Result<std::optional<ReturnType>> parse_return_type(Parser& input) {
  if (!input.peek_punct("->")) return std::optional<ReturnType>{};
  ReturnType output;
  output.arrow = KAVRO_TRY(input.parse_punct<"->">());
  output.ty = Box<Type>(KAVRO_TRY(parse_type_no_plus(input)));
  return std::optional<ReturnType>(std::move(output));
}

}  // namespace syntax
