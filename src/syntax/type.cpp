/*
 * Turns Rust type syntax into a Type tree and writes such a tree back out as tokens. Parsing
 * enters at parse_type or parse_type_no_plus; both reach parse_type_impl, which takes a depth
 * level, has classify_type choose a form by looking ahead without consuming, and hands the form to
 * its own function through parse_type_form. Nested types come back through the same entry, so the
 * depth limit covers them. Printing goes the other way: Type::write_tokens picks the write_type
 * overload for the form held, and delimited forms fill an inner stream before wrapping it. The
 * allow_plus flag travels down with the parse and decides who owns a following `+`.
 */
#include "syntax/type.h"

#include "syntax/expr.h"

namespace syntax {

// Repeats the alternatives of Type::kind and of KAVRO_ONE_OF_EXTERN in type.h, in the same order.
// A new form has to be added to all three lists, and it also needs a write_type overload, because
// visit compiles a call for each alternative.
KAVRO_ONE_OF_INSTANTIATE(TypePath, TypeReference, TypePtr, TypeSlice, TypeArray, TypeTuple, TypeParen, Box<TypeBareFn>, TypeImplTrait, TypeTraitObject, Box<TypeMacro>, TypeInfer, TypeNever, TypeGroup, TypeVerbatim);

KAVRO_DEFINE_BOXED(Type)
KAVRO_DEFINE_BOXED(TypeBareFn)
KAVRO_DEFINE_BOXED(TypeMacro)

Type::Type(TypeBareFn form) : kind(Box<TypeBareFn>(std::move(form))) {}
Type::Type(TypeMacro form) : kind(Box<TypeMacro>(std::move(form))) {}

// ---- Printing ----

namespace {

void write_type(const TypePath& t, TokenStream& out) { write_qualified_path(t.qself, t.path, out); }

void write_type(const TypeReference& t, TokenStream& out) {
  t.and_token.write_tokens(out);
  if (t.lifetime) t.lifetime->write_tokens(out);
  if (t.mutability) t.mutability->write_tokens(out);
  t.elem->write_tokens(out);
}

void write_type(const TypePtr& t, TokenStream& out) {
  t.star.write_tokens(out);
  // `mut` decides. A pointer built by hand with neither token still prints `const`, since `*T`
  // alone is not a type.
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
  // The elements go to a stream of their own first because a delimited group is emitted as one
  // token tree around finished contents. The other bracketed and parenthesised forms do the same.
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
    // A parsed `fn(A, ...)` already holds the comma after `A` in inputs, so nothing is added. A
    // hand-built list without that comma gets one here, and an empty list gets none, giving
    // `fn(...)`.
    if (!t.inputs.empty_or_trailing()) token::Comma{}.write_tokens(inner);
    t.variadic->write_tokens(inner);
  }
  t.paren.surround(out, std::move(inner));
  if (t.output) t.output->write_tokens(out);
}

// The variant holds the box, so visit lands on this overload, which forwards to the one for the
// struct.
void write_type(const Box<TypeBareFn>& t, TokenStream& out) { write_type(*t, out); }

void write_type(const TypeImplTrait& t, TokenStream& out) {
  t.impl_token.write_tokens(out);
  t.bounds.write_tokens(out);
}

void write_type(const TypeTraitObject& t, TokenStream& out) {
  if (t.dyn_token) t.dyn_token->write_tokens(out);
  // Without the `dyn` token the bounds alone are printed, which keeps the `A + B` spelling as it
  // was read.
  t.bounds.write_tokens(out);
}

void write_type(const Box<TypeMacro>& t, TokenStream& out) { t->mac.write_tokens(out); }
void write_type(const TypeInfer& t, TokenStream& out) { t.underscore.write_tokens(out); }
void write_type(const TypeNever& t, TokenStream& out) { t.bang.write_tokens(out); }

void write_type(const TypeGroup& t, TokenStream& out) {
  TokenStream inner;
  t.elem->write_tokens(inner);
  // The invisible group is written back with its own spans, so a later parse meets it as a group
  // again and the type inside stays one unit.
  out.push(Group{Delimiter::None, std::move(inner), t.group.span, t.group.open, t.group.close});
}

void write_type(const TypeVerbatim& t, TokenStream& out) { out.extend(t.tokens); }

}  // namespace

void Type::write_tokens(TokenStream& out) const {
  visit([&](const auto& t) { write_type(t, out); }, kind);
}

void ReturnType::write_tokens(TokenStream& out) const {
  arrow.write_tokens(out);
  ty->write_tokens(out);
}

void BareFnArg::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  // The colon belongs to the name and is printed only with it. A name set without a colon token
  // gets a default one, so `x` and `A` never run together.
  if (name) {
    out.push(*name);
    colon.value_or(token::Colon{}).write_tokens(out);
  }
  ty.write_tokens(out);
}

void BareVariadic::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  if (name) {
    out.push(*name);
    colon.value_or(token::Colon{}).write_tokens(out);
  }
  dots.write_tokens(out);
  // The comma after `...` is stored here and not in the inputs list, because the variadic is not
  // an element of that list.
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
//
// Every nested type recurses through parse_type_impl and the function of
// its form, so those hold little: the dispatcher classifies through an
// out-of-line helper, each form has a function of its own
// (KAVRO_PARSE_NOINLINE) that builds its node in the Result it returns and
// leaves the rest to more helpers, and nested parts are parsed into the
// node where possible. A frame on the recursion path then holds little
// more than its arguments.

namespace {

// With allow_plus true, `A + B` becomes one trait object. With false, parsing stops before the `+`
// and leaves it to the caller: for `&A + B` the reference takes only `A`.
Result<Type> parse_type_impl(Parser& input, bool allow_plus);

// Simple stands for both `!` and `_`. Other means that no type begins here and ends in the
// "expected type" error.
enum class TypeForm {
  Group, Paren, Bracket, Simple, Ptr, Reference, BareFn, For, Impl, Dyn, Path, QuestionBound, Other,
};

// Seeing `unsafe` or `extern` is enough to commit to this form; parse_bare_fn_head then insists on
// `fn` and reports the error if it is absent.
bool peek_bare_fn(const Parser& input) {
  return input.peek_keyword("fn") || input.peek_keyword("unsafe") || input.peek_keyword("extern");
}

// The keywords that begin a form of their own; any other identifier begins a
// path or no type at all.
bool begins_keyword_form(std::string_view word) {
  // Being listed here only sends a word on to the detailed tests in classify_type. `dyn` and `for`
  // may still fail those and be read as something else. A raw identifier such as `r#fn` skips this
  // list, as the caller tests for raw first.
  return word == "_" || word == "fn" || word == "unsafe" || word == "extern" || word == "for" || word == "impl" ||
         word == "dyn";
}

// `dyn` begins a trait object where a bound can follow it. Anywhere else
// (`dyn` alone, `dyn::X`, `dyn<T>`) it is a 2015-edition name, as the
// compiler reads it there, and begins a path: an item may name a type
// parameter `dyn`, and its own type `S<dyn>` must parse again.
bool dyn_begins_object(const Parser& input) {
  // The token after `dyn` decides: `dyn Tr`, `dyn 'a + Tr`, `dyn ?Sized` and `dyn (Tr)` begin an
  // object, while `dyn::X` and `dyn<T>` do not.
  Cursor next = input.ahead(1);
  return at_ident_any(next) || at_lifetime(next) || at_punct(next, "?") || at_punct(next, "~") ||
         at_group(next, Delimiter::Parenthesis) || at_group(next, Delimiter::Bracket);
}

// Only looks ahead; the cursor stays where it is for the form's own function. The order of the
// tests matters, as the later ones count on the earlier ones having failed. Passing enter_groups
// as false skips the group test, which parse_group_type needs when it classifies the same position
// a second time; otherwise it would be sent back to itself without end.
KAVRO_PARSE_NOINLINE TypeForm classify_type(const Parser& input, bool allow_plus, bool enter_groups) {
  if (enter_groups && input.peek_group(Delimiter::None)) return TypeForm::Group;
  // Most types are paths: an identifier settles it without asking after
  // every other form in turn.
  if (Maybe<IdentRef> id = input.cursor().ident(); id && (id->raw || !begins_keyword_form(id->text))) {
    return peek_path_segment(input) ? TypeForm::Path : TypeForm::Other;
  }
  if (input.peek_group(Delimiter::Parenthesis)) return TypeForm::Paren;
  if (input.peek_group(Delimiter::Bracket)) return TypeForm::Bracket;
  if (input.peek_punct_exact("!") || input.peek_keyword("_")) return TypeForm::Simple;
  if (input.peek_punct("*")) return TypeForm::Ptr;
  if (input.peek_punct("&")) return TypeForm::Reference;
  if (peek_bare_fn(input)) return TypeForm::BareFn;
  // `for` counts only in front of `<`, where it introduces lifetimes.
  if (input.peek_keyword("for") && at_punct(input.ahead(1), "<")) return TypeForm::For;
  if (input.peek_keyword("impl")) return TypeForm::Impl;
  // A `dyn` that fails this test falls through to the path test below, so `dyn::X` comes out as
  // Path.
  if (input.peek_keyword("dyn") && dyn_begins_object(input)) return TypeForm::Dyn;
  if (input.peek_punct("<") || input.peek_punct("::") || peek_path_segment(input)) return TypeForm::Path;
  // A leading `?` is a bound, not a type, so it is accepted only where a trait object without
  // `dyn` may stand. After `&` it ends as Other.
  if (input.peek_punct_exact("?") && allow_plus) return TypeForm::QuestionBound;
  return TypeForm::Other;
}

// A named parameter of a bare function: `x: A` or `_: A`.
bool peek_fn_arg_name(const Parser& input) {
  // The exact test on the colon keeps the first segment of `a::B` from being taken for a parameter
  // name.
  return input.peek_ident_any() && !input.peek_punct("::") && at_punct_exact(input.ahead(1), ":");
}

// `unsafe extern "C" fn`
KAVRO_PARSE_NOINLINE Status parse_bare_fn_head(Parser& input, TypeBareFn& fn) {
  fn.unsafety = input.accept_keyword<"unsafe">();
  if (input.peek_keyword("extern")) {
    Abi abi{KAVRO_TRY(input.parse_keyword<"extern">()), std::nullopt};
    // The name is optional: a plain `extern fn()` leaves it empty and prints back without one.
    if (input.peek_literal()) abi.name = KAVRO_TRY(input.parse_literal());
    fn.abi = std::move(abi);
  }
  fn.fn_token = KAVRO_TRY(input.parse_keyword<"fn">());
  return ok_status();
}

// `(x: A, B, ...)`
KAVRO_PARSE_NOINLINE Status parse_bare_fn_params(Parser& input, TypeBareFn& fn) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  fn.paren.spans = group.span;
  // This parser covers only the inside of the parentheses, so the loop ends at the closing one and
  // cannot run into the tokens after it.
  Parser& content = group.content;
  while (!content.is_empty()) {
    std::vector<Attribute> attrs = KAVRO_TRY(parse_outer_attributes(content));
    Optional<Ident> name;
    Optional<token::Colon> colon;
    // Settled before the name is consumed, because the offsets count from the current token. In
    // `args: ...` the name is at 0, the colon at 1 and the dots at 2; once name and colon are
    // read, the same test would look too far ahead.
    bool variadic_ahead = content.peek_punct("...") || (peek_fn_arg_name(content) && at_punct(content.ahead(2), "..."));
    if (peek_fn_arg_name(content)) {
      name = KAVRO_TRY(content.parse_ident_any());
      colon = KAVRO_TRY(content.parse_punct<":">());
    }
    if (variadic_ahead) {
      BareVariadic variadic{std::move(attrs), std::move(name), colon, KAVRO_TRY(content.parse_punct<"...">()), {}};
      if (content.peek_punct(",")) variadic.comma = KAVRO_TRY(content.parse_punct<",">());
      // The variadic has to be last. One comma may follow it, and anything more, as in `(...,
      // u8)`, is an error.
      KAVRO_TRY(expect_end(content));
      fn.variadic = std::move(variadic);
      break;
    }
    Type ty = KAVRO_TRY(parse_type(content));
    fn.inputs.push_value(BareFnArg{std::move(attrs), std::move(name), colon, std::move(ty)});
    // Each pass ends at the closing parenthesis or on a comma. In `(A, B,)` the last comma is
    // stored and the loop condition then stops; in `(A B)` the missing comma is the error.
    if (content.is_empty()) break;
    fn.inputs.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE Result<Type> make_bare_fn(Optional<BoundLifetimes> lifetimes) {
  TypeBareFn fn;
  fn.lifetimes = std::move(lifetimes);
  return Type{std::move(fn)};
}

// After an optional `for<...>`: the rest of a bare function type.
KAVRO_PARSE_NOINLINE Result<Type> parse_bare_fn(Parser& input, Optional<BoundLifetimes> lifetimes) {
  Result<Type> ty = make_bare_fn(std::move(lifetimes));
  // Refers into the node held by ty, so the steps below fill it in place. The pointer cannot be
  // null, since make_bare_fn has just built this form. On an error the half-filled node is dropped
  // with ty.
  TypeBareFn& fn = *ty->as<TypeBareFn>();
  if (Status head = parse_bare_fn_head(input, fn); !head.ok()) return std::move(head).error();
  if (Status params = parse_bare_fn_params(input, fn); !params.ok()) return std::move(params).error();
  // The return type is read without `+`, so in `fn() -> A + B` the function type ends after `A`.
  if (Status output = parse_return_type_into(input, fn.output); !output.ok()) return std::move(output).error();
  return ty;
}

// After a first bound that was parsed as a type: `Tr + Send` without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> continue_trait_object(Parser& input, TypeParamBound first) {
  TypeTraitObject object;
  object.bounds.push_value(std::move(first));
  // Both callers have already seen the `+`. It goes into the list with the first bound, and the
  // remaining bounds are appended to the same list, so `Tr + Send` becomes `Tr`, `+`, `Send`.
  object.bounds.push_punct(KAVRO_TRY(input.parse_punct<"+">()));
  KAVRO_TRY(parse_bounds_into(input, true, object.bounds));
  return Type{std::move(object)};
}

// `(A, B)` after its first element.
KAVRO_PARSE_NOINLINE Result<Type> parse_tuple_rest(Parser& content, token::Paren paren, Type first) {
  TypeTuple tuple{paren, {}};
  tuple.elems.push_value(std::move(first));
  // Entered with tokens left after the first element, so a comma must come next and `(A B)` fails
  // here. For `(A,)` the comma is stored and the break leaves one element with a trailing comma,
  // which is what tells it from `(A)` when printed.
  while (!content.is_empty()) {
    tuple.elems.push_punct(KAVRO_TRY(content.parse_punct<",">()));
    if (content.is_empty()) break;
    tuple.elems.push_value(KAVRO_TRY(parse_type(content)));
  }
  return Type{std::move(tuple)};
}

// `(T)`, or `(Tr) + Send`: a parenthesised first bound of a trait object.
KAVRO_PARSE_NOINLINE Result<Type> finish_paren_type(Parser& input, token::Paren paren, Type elem, bool allow_plus) {
  if (allow_plus && input.peek_punct_exact("+")) {
    // Only a path without a qualified self can be a bound. For `(&T) + X` the result is the
    // parenthesised type, and the `+` is left unread. When it is a bound, the parentheses move
    // into it so that they print again.
    if (auto* path = elem.as<TypePath>(); path && !path->qself) {
      TraitBound bound{paren, std::nullopt, std::nullopt, std::move(path->path)};
      return continue_trait_object(input, TypeParamBound{std::move(bound)});
    }
  }
  return Type{TypeParen{paren, Box<Type>(std::move(elem))}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_paren_type(Parser& input, bool allow_plus) {
  Result<GroupContents> group = input.parse_group(Delimiter::Parenthesis);
  if (!group.ok()) return std::move(group).error();
  Parser& content = group->content;
  // `()` is the tuple with no elements, not an empty parenthesised type.
  if (content.is_empty()) return Type{TypeTuple{token::Paren{group->span}, {}}};
  // Inside the parentheses `+` is allowed whatever the caller passed, which is how `&(A + B)` can
  // be written. The caller's allow_plus matters only for what follows the closing parenthesis.
  Result<Type> first = parse_type(content);
  if (!first.ok()) return first;
  if (content.is_empty()) return finish_paren_type(input, token::Paren{group->span}, std::move(first).value(), allow_plus);
  return parse_tuple_rest(content, token::Paren{group->span}, std::move(first).value());
}

// `; N` of an array type.
KAVRO_PARSE_NOINLINE Result<Type> parse_array_rest(Parser& content, token::Bracket bracket, Type elem) {
  token::Semi semi = KAVRO_TRY(content.parse_punct<";">());
  Expr len = KAVRO_TRY(parse_expr(content));
  // The length must use up the brackets; a token left over after it is an error.
  KAVRO_TRY(expect_end(content));
  return Type{TypeArray{bracket, Box<Type>(std::move(elem)), semi, Box<Expr>(std::move(len))}};
}

KAVRO_PARSE_NOINLINE Result<Type> make_slice(token::Bracket bracket, Type elem) {
  return Type{TypeSlice{bracket, Box<Type>(std::move(elem))}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_bracket_type(Parser& input) {
  Result<GroupContents> group = input.parse_group(Delimiter::Bracket);
  if (!group.ok()) return std::move(group).error();
  Parser& content = group->content;
  Result<Type> elem = parse_type(content);
  if (!elem.ok()) return elem;
  // Nothing after the element means a slice, `[T]`; otherwise `; N` must follow. `[]` has no
  // element and already fails in parse_type.
  if (content.is_empty()) return make_slice(token::Bracket{group->span}, std::move(elem).value());
  return parse_array_rest(content, token::Bracket{group->span}, std::move(elem).value());
}

// What a path turns into when `!` or `+` follows: a macro invocation, or
// the first bound of a trait object written without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> continue_path_type(Parser& input, Path path, bool allow_plus) {
  if (input.peek_punct_exact("!")) {
    bool plain = true;
    // A macro name carries no generic arguments. After `Vec<T>` the `!` is left unread and the
    // path stays a type.
    for (const auto& segment : path.segments) plain = plain && segment.arguments.is_none();
    if (plain) return Type{TypeMacro{KAVRO_TRY(parse_macro_after_path(input, std::move(path)))}};
  }
  if (allow_plus && input.peek_punct_exact("+")) {
    TraitBound bound{std::nullopt, std::nullopt, std::nullopt, std::move(path)};
    return continue_trait_object(input, TypeParamBound{std::move(bound)});
  }
  // Reached when the `!` or `+` was not ours to take, for example `A` before `+` in `&A + B`. The
  // path was moved out of its first node, so it is wrapped again here.
  return Type{TypePath{std::nullopt, std::move(path)}};
}

KAVRO_PARSE_NOINLINE bool continues_path_type(const Parser& input) {
  return input.peek_punct_exact("!") || input.peek_punct_exact("+");
}

KAVRO_PARSE_NOINLINE Result<Type> make_path_type() { return Type{TypePath{}}; }

KAVRO_PARSE_NOINLINE Result<Type> parse_path_type(Parser& input, bool allow_plus) {
  Result<Type> ty = make_path_type();
  TypePath& path = *ty->as<TypePath>();
  if (Status parsed = parse_qualified_path_into(input, PathStyle::Type, path.qself, path.path); !parsed.ok()) {
    return std::move(parsed).error();
  }
  // A qualified path such as `<T as Tr>::X` can be neither a macro name nor a bound, so it is
  // returned as it is. Otherwise the path is moved out only if `!` or `+` follows; the usual path
  // stays in the node it was parsed into.
  if (!path.qself && continues_path_type(input)) return continue_path_type(input, std::move(path.path), allow_plus);
  return ty;
}

// A `$t:ty` fragment is kept as its group when it holds exactly a type;
// otherwise its tokens are read as if it were not there.
Result<Type> parse_type_form(Parser& input, TypeForm form, bool allow_plus);

KAVRO_PARSE_NOINLINE Result<Type> parse_group_type(Parser& input, bool allow_plus) {
  Cursor inside;
  // The dereference relies on classify_type having seen a none-delimited group at this cursor, so
  // this function must be reached only through TypeForm::Group.
  GroupRef g = *input.cursor().group(Delimiter::None, &inside);
  GroupSet& not_one_type = input.depth().not_one_type;
  // This group has failed before, so the trial parse is skipped. Without the record, groups nested
  // in one another would be tried again on both readings of the group around them, doubling the
  // work with each level. The set is reached through the depth state that the inner parsers share.
  if (not_one_type.contains(g)) return parse_type_form(input, classify_type(input, allow_plus, false), allow_plus);
  Parser content(inside, g.close_span, input.depth());
  Result<Type> elem = parse_type(content);
  // Leftover tokens count as failure too: the group must hold one type and no more. The trial ran
  // on a separate parser, so input has not moved and the second reading starts at the same place.
  // The trial's own error is dropped.
  if (!elem.ok() || !content.is_empty()) {
    not_one_type.insert(g);
    return parse_type_form(input, classify_type(input, allow_plus, false), allow_plus);
  }
  // Only the inner parser advanced, so the outer one now steps over the whole group.
  input.advance_to(input.cursor().skip());
  return Type{TypeGroup{DelimSpan::of(g), Box<Type>(std::move(elem).value())}};
}

// `*const` or `*mut`, with its element still to come.
KAVRO_PARSE_NOINLINE Result<Type> parse_ptr_head(Parser& input) {
  TypePtr ptr;
  ptr.star = KAVRO_TRY(input.parse_punct<"*">());
  Lookahead look(input);
  if (look.peek_keyword("const")) {
    ptr.const_token = KAVRO_TRY(input.parse_keyword<"const">());
  } else if (look.peek_keyword("mut")) {
    ptr.mutability = KAVRO_TRY(input.parse_keyword<"mut">());
  } else {
    // `*T` is rejected: a raw pointer has to say `const` or `mut`.
    return look.error();
  }
  return Type{std::move(ptr)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_ptr_type(Parser& input) {
  Result<Type> ty = parse_ptr_head(input);
  if (!ty.ok()) return ty;
  Result<Type> elem = parse_type_impl(input, false);
  if (!elem.ok()) return elem;
  // Until this line the node has no element; the error returns above discard it, so an incomplete
  // pointer never reaches the caller. parse_reference_type follows the same steps.
  ty->as<TypePtr>()->elem = Box<Type>(std::move(elem).value());
  return ty;
}

// `&'a mut`, with its element still to come.
KAVRO_PARSE_NOINLINE Result<Type> parse_reference_head(Parser& input) {
  TypeReference ref;
  ref.and_token = KAVRO_TRY(input.parse_punct<"&">());
  if (input.peek_lifetime()) ref.lifetime = KAVRO_TRY(parse_lifetime(input));
  ref.mutability = input.accept_keyword<"mut">();
  return Type{std::move(ref)};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_reference_type(Parser& input) {
  Result<Type> ty = parse_reference_head(input);
  if (!ty.ok()) return ty;
  // False makes `&A + B` stop after `A`. A reference to several bounds needs parentheses, as in
  // `&(A + B)`.
  Result<Type> elem = parse_type_impl(input, false);
  if (!elem.ok()) return elem;
  ty->as<TypeReference>()->elem = Box<Type>(std::move(elem).value());
  return ty;
}

// `for<'a> fn(...)`, or `for<'a> Tr<'a> + Send` without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> parse_for_type(Parser& input, bool allow_plus) {
  Cursor start = input.cursor();
  Optional<BoundLifetimes> lifetimes = KAVRO_TRY(parse_bound_lifetimes(input));
  if (peek_bare_fn(input)) return parse_bare_fn(input, std::move(lifetimes));
  // The lifetimes were read only to see what follows them. In `for<'a> Tr<'a>` they belong to the
  // first bound, so the cursor goes back and parse_bounds reads them again as part of it.
  input.advance_to(start);
  return Type{TypeTraitObject{std::nullopt, KAVRO_TRY(parse_bounds(input, allow_plus))}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_impl_head(Parser& input) {
  return Type{TypeImplTrait{KAVRO_TRY(input.parse_keyword<"impl">()), {}}};
}

KAVRO_PARSE_NOINLINE Result<Type> parse_dyn_head(Parser& input) {
  return Type{TypeTraitObject{KAVRO_TRY(input.parse_keyword<"dyn">()), {}}};
}

// parse_bounds_into may succeed with an empty list, so `impl` or `dyn` with nothing after it is
// caught here, with a message for each keyword.
KAVRO_PARSE_NOINLINE Status require_bounds(const Parser& input, const Bounds& bounds, const char* message) {
  if (bounds.empty()) return input.error(message);
  return ok_status();
}

KAVRO_PARSE_NOINLINE Result<Type> parse_impl_type(Parser& input, bool allow_plus) {
  Result<Type> ty = parse_impl_head(input);
  if (!ty.ok()) return ty;
  Bounds& bounds = ty->as<TypeImplTrait>()->bounds;
  if (Status parsed = parse_bounds_into(input, allow_plus, bounds); !parsed.ok()) return std::move(parsed).error();
  if (Status some = require_bounds(input, bounds, "at least one trait must be specified"); !some.ok()) {
    return std::move(some).error();
  }
  return ty;
}

KAVRO_PARSE_NOINLINE Result<Type> parse_dyn_type(Parser& input, bool allow_plus) {
  Result<Type> ty = parse_dyn_head(input);
  if (!ty.ok()) return ty;
  Bounds& bounds = ty->as<TypeTraitObject>()->bounds;
  // The caller's allow_plus is passed on, so `&dyn A + B` takes only `A` as a bound and leaves the
  // `+`.
  if (Status parsed = parse_bounds_into(input, allow_plus, bounds); !parsed.ok()) return std::move(parsed).error();
  if (Status some = require_bounds(input, bounds, "at least one trait is required for an object type");
      !some.ok()) {
    return std::move(some).error();
  }
  return ty;
}

KAVRO_PARSE_NOINLINE Result<Type> parse_simple_type(Parser& input) {
  // classify_type has already seen one of the two tokens, so whatever is not `!` must be `_`.
  if (input.peek_punct_exact("!")) return Type{TypeNever{KAVRO_TRY(input.parse_punct<"!">())}};
  return Type{TypeInfer{KAVRO_TRY(input.parse_keyword<"_">())}};
}

// `?Sized + Tr` without `dyn`.
KAVRO_PARSE_NOINLINE Result<Type> parse_question_bound_type(Parser& input) {
  // True is right for each call, since classify_type picks this form only when allow_plus is set.
  return Type{TypeTraitObject{std::nullopt, KAVRO_TRY(parse_bounds(input, true))}};
}

KAVRO_PARSE_NOINLINE Result<Type> type_error(const Parser& input) { return input.error("expected type"); }

// The form must come from classify_type at the current cursor, because the functions below take
// their first token for granted.
Result<Type> parse_type_form(Parser& input, TypeForm form, bool allow_plus) {
  switch (form) {
    case TypeForm::Group: return parse_group_type(input, allow_plus);
    case TypeForm::Paren: return parse_paren_type(input, allow_plus);
    case TypeForm::Bracket: return parse_bracket_type(input);
    case TypeForm::Simple: return parse_simple_type(input);
    case TypeForm::Ptr: return parse_ptr_type(input);
    case TypeForm::Reference: return parse_reference_type(input);
    case TypeForm::BareFn: return parse_bare_fn(input, std::nullopt);
    case TypeForm::For: return parse_for_type(input, allow_plus);
    case TypeForm::Impl: return parse_impl_type(input, allow_plus);
    case TypeForm::Dyn: return parse_dyn_type(input, allow_plus);
    case TypeForm::Path: return parse_path_type(input, allow_plus);
    case TypeForm::QuestionBound: return parse_question_bound_type(input);
    case TypeForm::Other: break;
  }
  return type_error(input);
}

Result<Type> parse_type_impl(Parser& input, bool allow_plus) {
  // The guard lives until the form has been parsed, so nesting is counted and input that is nested
  // too deeply gives an error instead of exhausting the stack. The second reading of a group calls
  // parse_type_form directly and takes no further level.
  Result<DepthGuard> guard = input.descend();
  if (!guard.ok()) return std::move(guard).error();
  return parse_type_form(input, classify_type(input, allow_plus, true), allow_plus);
}

KAVRO_PARSE_NOINLINE Status parse_arrow(Parser& input, ReturnType& output) {
  output.arrow = KAVRO_TRY(input.parse_punct<"->">());
  return ok_status();
}

}  // namespace

Result<Type> parse_type(Parser& input) { return parse_type_impl(input, true); }

Result<Type> parse_type_no_plus(Parser& input) { return parse_type_impl(input, false); }

Status parse_return_type_into(Parser& input, Optional<ReturnType>& output) {
  // No arrow is not an error: output stays as it was and the status is ok.
  if (!input.peek_punct("->")) return ok_status();
  // The value is created before its parts are parsed, so after a failure output holds an
  // incomplete return type. Callers must check the status before using it.
  ReturnType& ret = output.emplace();
  if (Status arrow = parse_arrow(input, ret); !arrow.ok()) return arrow;
  Result<Type> ty = parse_type_no_plus(input);
  if (!ty.ok()) return std::move(ty).error();
  ret.ty = Box<Type>(std::move(ty).value());
  return ok_status();
}

Result<Optional<ReturnType>> parse_return_type(Parser& input) {
  Optional<ReturnType> output;
  KAVRO_TRY(parse_return_type_into(input, output));
  return output;
}

}  // namespace syntax
