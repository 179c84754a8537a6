/*
 * Prints and parses paths with their generic arguments, the qualified form `<T as Tr>::X`, and a
 * macro call from its `!` onwards. Parsing descends from a path to its segments, to their
 * arguments, and to the types, expressions and bounds inside, which may hold paths again. The
 * `_into` functions append to nodes their caller holds, so after a failure those nodes keep
 * whatever was read before the error. Parser and printer share one convention for qualified paths:
 * QSelf's position splits the path's segments into trait and rest, and the `::` after `>` is
 * stored in the path itself.
 */
#include "syntax/path.h"

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/macro.h"
#include "syntax/type.h"

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(Lifetime, Box<Type>, Box<Expr>, Box<AssocType>, Box<AssocConst>, Box<Constraint>);
// NoPathArguments has to stay the first alternative, because is_none() tests for index 0. The list
// repeats the one declared in path.h and changes together with it.
KAVRO_ONE_OF_INSTANTIATE(NoPathArguments, AngleBracketedGenericArguments, Box<ParenthesizedGenericArguments>);

KAVRO_DEFINE_BOXED(AssocType)
KAVRO_DEFINE_BOXED(AssocConst)
KAVRO_DEFINE_BOXED(Constraint)
KAVRO_DEFINE_BOXED(ParenthesizedGenericArguments)

// ---- Printing ----

void GenericArgument::write_tokens(TokenStream& out) const {
  visit(
      [&](const auto& arg) {
        using T = std::decay_t<decltype(arg)>;
        // Lifetime is the one alternative stored directly; the others sit in a Box and are reached
        // through `->`.
        if constexpr (std::is_same_v<T, Lifetime>) {
          arg.write_tokens(out);
        } else {
          arg->write_tokens(out);
        }
      },
      kind);
}

void AngleBracketedGenericArguments::write_tokens(TokenStream& out) const {
  if (colon2) colon2->write_tokens(out);
  lt.write_tokens(out);
  args.write_tokens(out);
  gt.write_tokens(out);
}

// Wider than is_none(): `Vec<>` is empty though it has a bracketed list. A parenthesized list
// never counts as empty, so `Fn()` gives false.
bool PathArguments::is_empty() const {
  if (is_none()) return true;
  auto* angle = angle_bracketed();
  return angle && angle->args.empty();
}

ParenthesizedGenericArguments* PathArguments::parenthesized() {
  auto* b = get_if<Box<ParenthesizedGenericArguments>>(&kind);
  return b ? b->get() : nullptr;
}

const ParenthesizedGenericArguments* PathArguments::parenthesized() const {
  auto* b = get_if<Box<ParenthesizedGenericArguments>>(&kind);
  return b ? b->get() : nullptr;
}

void PathArguments::write_tokens(TokenStream& out) const {
  if (auto* angle = angle_bracketed()) angle->write_tokens(out);
  if (auto* paren = parenthesized()) paren->write_tokens(out);
}

void PathSegment::write_tokens(TokenStream& out) const {
  out.push(ident);
  arguments.write_tokens(out);
}

Path Path::from(Ident ident) {
  Path path;
  path.segments.push_value(PathSegment::from(std::move(ident)));
  return path;
}

// Tests is_none() and not is_empty(), so `a<>` yields null just as `a<T>` and `::a` do. The
// pointer refers into this path and lives no longer than the segment it points to.
const Ident* Path::get_ident() const {
  if (leading_colon || segments.size() != 1 || !segments[0].arguments.is_none()) return nullptr;
  return &segments[0].ident;
}

bool Path::is_ident(std::string_view written) const {
  const Ident* id = get_ident();
  return id && *id == written;
}

void Path::write_tokens(TokenStream& out) const {
  if (leading_colon) leading_colon->write_tokens(out);
  segments.write_tokens(out);
}

// Prints the first `position` segments inside the angle brackets and the others after them. With
// position 2 and the path `a::Tr::X`, the output is `<T as`, then `a::Tr`, then `>`, `::` and `X`.
// With position 0 and `::X` it is `<T>::X`.
void write_qualified_path(const Optional<QSelf>& qself, const Path& path, TokenStream& out) {
  if (!qself) {
    path.write_tokens(out);
    return;
  }
  const auto& pairs = path.segments.pairs();
  // Clamped so that a position larger than the number of segments cannot index past the end of
  // pairs.
  size_t position = std::min(qself->position, pairs.size());
  qself->lt.write_tokens(out);
  qself->ty->write_tokens(out);
  if (position > 0) {
    // A position above 0 calls for `as` even if the node holds no such token, so a default one
    // fills in. The separators below are defaulted in the same way.
    qself->as_token.value_or(token::As{}).write_tokens(out);
    if (path.leading_colon) path.leading_colon->write_tokens(out);
    for (size_t i = 0; i < position; ++i) {
      pairs[i].value.write_tokens(out);
      // The separator of the last trait segment is held back here, since it has to come after the
      // `>`.
      if (i + 1 < position) pairs[i].punct.value_or(token::PathSep{}).write_tokens(out);
    }
  }
  qself->gt.write_tokens(out);
  // The `::` after `>` is the separator of the last trait segment, or the
  // path's leading `::` when there is no trait.
  if (position > 0) {
    pairs[position - 1].punct.value_or(token::PathSep{}).write_tokens(out);
  } else {
    path.leading_colon.value_or(token::PathSep{}).write_tokens(out);
  }
  for (size_t i = position; i < pairs.size(); ++i) {
    pairs[i].value.write_tokens(out);
    // Past the trait, separators are printed only where present, so the last segment normally ends
    // the output without one.
    if (pairs[i].punct) pairs[i].punct->write_tokens(out);
  }
}

void Macro::write_tokens(TokenStream& out) const {
  path.write_tokens(out);
  bang.write_tokens(out);
  delimiter.surround(out, tokens);
}

// ---- Parsing ----
//
// Nested types recurse through a path's segments and arguments, so the
// functions on that path fill nodes their caller holds (the `_into` forms)
// and hand everything else to out-of-line helpers: a frame there holds
// little more than its arguments.

bool peek_path_segment(const Parser& input) {
  Maybe<IdentRef> id = input.cursor().ident();
  if (!id) return false;
  // Raw identifiers are accepted before the keyword test, so `r#type` can be a segment while
  // `type` cannot.
  if (id->raw) return true;
  if (id->text == "self" || id->text == "Self" || id->text == "super" || id->text == "crate") return true;
  return !is_keyword(id->text);
}

namespace {

using GenericArguments = Punctuated<GenericArgument, token::Comma>;

// `::` followed by another segment (not by `<`, which belongs to the
// segment before, nor by anything else).
bool peek_segment_separator(const Parser& input) {
  if (!input.peek_punct("::")) return false;
  // The `::` takes up two positions of lookahead, one for each colon, so the token after it is at
  // 2.
  return at_ident_any(input.ahead(2));
}

KAVRO_PARSE_NOINLINE Status parse_leading_colon(Parser& input, Path& path) {
  if (input.peek_punct("::")) path.leading_colon = KAVRO_TRY(input.parse_punct<"::">());
  return ok_status();
}

// The identifier of a new last segment of `path`, which gets its arguments
// next.
KAVRO_PARSE_NOINLINE Result<PathSegment*> push_segment_ident(Parser& input, Path& path) {
  // parse_ident_any is used only once the peek has accepted the token, which lets `self` or
  // `crate` through. Any other token, such as the keyword `fn`, is left to parse_ident to judge.
  Ident ident = peek_path_segment(input) ? KAVRO_TRY(input.parse_ident_any()) : KAVRO_TRY(input.parse_ident());
  path.segments.push_value(PathSegment::from(std::move(ident)));
  // Points into path.segments; the caller fills in the arguments through it before it pushes
  // anything more.
  return &path.segments.back();
}

KAVRO_PARSE_NOINLINE Status parse_segment_separator(Parser& input, Path& path) {
  path.segments.push_punct(KAVRO_TRY(input.parse_punct<"::">()));
  return ok_status();
}

Status parse_path_arguments_into(Parser& input, PathStyle style, PathArguments& arguments);

// One or more segments, separated by `::`, appended to `path`.
Status parse_segments_into(Parser& input, PathStyle style, Path& path) {
  // For `a::b<T>::c` the rounds read `a`, then `b` with `<T>`, then `c`, with a separator pushed
  // between rounds. At least one segment is required, because the identifier is read before any
  // test for the end.
  while (true) {
    Result<PathSegment*> segment = push_segment_ident(input, path);
    if (!segment.ok()) return std::move(segment).error();
    if (Status arguments = parse_path_arguments_into(input, style, (*segment)->arguments); !arguments.ok()) {
      return arguments;
    }
    // A `::` not followed by an identifier stays unread, so after `a::*` the path is `a` and the
    // caller still sees `::*`.
    if (!peek_segment_separator(input)) return ok_status();
    if (Status separator = parse_segment_separator(input, path); !separator.ok()) return separator;
  }
}

enum class Arguments { None, Angle, Paren };

// Only peeks and consumes nothing; the parser chosen from the result reads the tokens itself,
// including the `::` of a turbofish.
KAVRO_PARSE_NOINLINE Arguments classify_arguments(const Parser& input, PathStyle style) {
  if (style == PathStyle::Mod) return Arguments::None;
  bool turbofish = input.peek_punct("::") && at_punct(input.ahead(2), "<");
  // A bare `<` opens arguments in Type style only. In an expression `a < b` has to remain a
  // comparison, so there the turbofish is needed.
  bool plain = style == PathStyle::Type && input.peek_punct("<");
  if (turbofish || plain) return Arguments::Angle;
  // Likewise for parentheses: in Expr style `f(x)` is a call, and the group is left for the
  // caller.
  if (style == PathStyle::Type && input.peek_group(Delimiter::Parenthesis)) return Arguments::Paren;
  return Arguments::None;
}

Status parse_angle_bracketed_into(Parser& input, AngleBracketedGenericArguments& args);

// `(A, B)` of `Fn(A, B) -> C`, into `args`.
KAVRO_PARSE_NOINLINE Status parse_parenthesized_inputs(Parser& input, ParenthesizedGenericArguments& args) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  args.paren.spans = group.span;
  Parser& content = group.content;
  // `()` gives no inputs, and a trailing comma as in `(A, B,)` is kept as the last separator. In
  // `(A B)` the missing comma is an error.
  while (!content.is_empty()) {
    args.inputs.push_value(KAVRO_TRY(parse_type(content)));
    if (content.is_empty()) break;
    args.inputs.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  return ok_status();
}

// Out of line so that the temporary built here takes no room in the frames that recurse. The
// reference leads into the box now owned by `arguments`.
KAVRO_PARSE_NOINLINE ParenthesizedGenericArguments& make_parenthesized(PathArguments& arguments) {
  return *arguments.kind.emplace<Box<ParenthesizedGenericArguments>>(ParenthesizedGenericArguments{});
}

KAVRO_PARSE_NOINLINE Status parse_parenthesized_into(Parser& input, PathArguments& arguments) {
  ParenthesizedGenericArguments& args = make_parenthesized(arguments);
  if (Status inputs = parse_parenthesized_inputs(input, args); !inputs.ok()) return inputs;
  // The return type follows the closing parenthesis, so it is read from `input` and not from the
  // group's content.
  return parse_return_type_into(input, args.output);
}

Status parse_path_arguments_into(Parser& input, PathStyle style, PathArguments& arguments) {
  switch (classify_arguments(input, style)) {
    case Arguments::Angle:
      // The alternative is set before its contents are parsed, so nested arguments are built in
      // place and nothing has to be moved out afterwards.
      return parse_angle_bracketed_into(input, arguments.kind.emplace<AngleBracketedGenericArguments>());
    case Arguments::Paren:
      return parse_parenthesized_into(input, arguments);
    case Arguments::None:
      break;
  }
  return ok_status();
}

// A type that names an associated item: one segment, no `::` anywhere.
bool is_assoc_name(const Type& ty) {
  // `Item` and `Item<'a>` pass; `a::Item`, `Item::<'a>`, `Fn(A)` and `<T>::Item` do not.
  // push_constraint and parse_assoc_binding rely on this check when they take the type apart.
  const TypePath* path = ty.as<TypePath>();
  if (!path || path->qself || path->path.leading_colon || path->path.segments.size() != 1) return false;
  const PathArguments& args = path->path.segments[0].arguments;
  if (args.parenthesized()) return false;
  auto* angle = args.angle_bracketed();
  return !angle || !angle->colon2;
}

// A bare name such as `N` is not recognised here: it could equally be a type, and it is parsed as
// one.
bool peek_const_argument(const Parser& input) {
  if (input.peek_literal() || input.peek_group(Delimiter::Brace)) return true;
  if (input.peek_keyword("true") || input.peek_keyword("false")) return true;
  return input.peek_punct("-") && at_literal(input.ahead(1));
}

// `Item: Bounds` or `Item<'a>: Bounds`, after the name was read as a type.
KAVRO_PARSE_NOINLINE Result<Constraint*> push_constraint(Parser& input, Type ty, GenericArguments& args) {
  // Dereferenced without a test, since the caller has already checked the type with is_assoc_name.
  // `ty` is owned by this function, so its parts may be moved out.
  PathSegment& segment = ty.as<TypePath>()->path.segments[0];
  Constraint c{std::move(segment.ident), std::nullopt, KAVRO_TRY(input.parse_punct<":">()), {}};
  if (auto* angle = segment.arguments.angle_bracketed()) c.generics = std::move(*angle);
  args.push_value(GenericArgument{Box<Constraint>(std::move(c))});
  // The bounds are still empty at this point; the caller fills them in through this pointer, after
  // the constraint has joined the list.
  return args.back().constraint();
}

// `Item = T`, `Item<'a> = T` or `N = 3`, after the name was read as a type.
KAVRO_PARSE_NOINLINE Status parse_assoc_binding(Parser& input, Type ty, GenericArguments& args) {
  PathSegment& segment = ty.as<TypePath>()->path.segments[0];
  Ident ident = segment.ident;
  Optional<AngleBracketedGenericArguments> generics;
  if (auto* angle = segment.arguments.angle_bracketed()) generics = std::move(*angle);
  token::Eq eq = KAVRO_TRY(input.parse_punct<"=">());
  // What follows the `=` decides the kind: `N = 3` becomes an AssocConst, while `N = M` becomes an
  // AssocType because a lone name reads as a type.
  if (peek_const_argument(input)) {
    Expr value = KAVRO_TRY(parse_const_argument(input));
    args.push_value(
        GenericArgument{Box<AssocConst>(AssocConst{std::move(ident), std::move(generics), eq, std::move(value)})});
    return ok_status();
  }
  Type bound = KAVRO_TRY(parse_type(input));
  args.push_value(
      GenericArgument{Box<AssocType>(AssocType{std::move(ident), std::move(generics), eq, std::move(bound)})});
  return ok_status();
}

// A type argument, or the name of an associated item when `=` or `:`
// follows it.
KAVRO_PARSE_NOINLINE Status push_type_argument(Parser& input, Type ty, GenericArguments& args) {
  if (is_assoc_name(ty) && input.peek_punct_exact("=")) return parse_assoc_binding(input, std::move(ty), args);
  if (is_assoc_name(ty) && input.peek_punct_exact(":")) {
    // Bounds in bounds (`Tr<Item: Tr<Item: ...>>`) nest without a type in
    // between to charge: the constraint is the level.
    Result<DepthGuard> guard = input.descend();
    if (!guard.ok()) return std::move(guard).error();
    Result<Constraint*> constraint = push_constraint(input, std::move(ty), args);
    if (!constraint.ok()) return std::move(constraint).error();
    // The guard from descend() is still alive during this call, so constraints nested in these
    // bounds add to the depth.
    return parse_bounds_into(input, true, (*constraint)->bounds);
  }
  // A type that is no plain name ends up here even before `=`. In `<a::B = T>` the argument is
  // `a::B`, and the `=` is then rejected where a separator is expected.
  args.push_value(GenericArgument{Box<Type>(std::move(ty))});
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status push_lifetime_or_const_argument(Parser& input, GenericArguments& args) {
  if (input.peek_lifetime()) {
    args.push_value(GenericArgument{KAVRO_TRY(parse_lifetime(input))});
  } else {
    args.push_value(GenericArgument{Box<Expr>(KAVRO_TRY(parse_const_argument(input)))});
  }
  return ok_status();
}

Status parse_generic_argument_into(Parser& input, GenericArguments& args) {
  // These are tested before types because their first token settles the matter. For the rest, a
  // whole type is read first, and only the token after it shows whether it was the name of an
  // associated item.
  if (input.peek_lifetime() || peek_const_argument(input)) return push_lifetime_or_const_argument(input, args);
  Result<Type> ty = parse_type(input);
  if (!ty.ok()) return std::move(ty).error();
  return push_type_argument(input, std::move(ty).value(), args);
}

KAVRO_PARSE_NOINLINE Status parse_angle_open(Parser& input, AngleBracketedGenericArguments& args) {
  if (input.peek_punct("::")) args.colon2 = KAVRO_TRY(input.parse_punct<"::">());
  args.lt = KAVRO_TRY(input.parse_punct<"<">());
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_argument_separator(Parser& input, AngleBracketedGenericArguments& args) {
  Lookahead look(input);
  // Reached only when the list is not at its end. Both tokens are tried so that the error for `<A
  // B>` can name either one.
  if (!look.peek_punct(",") && !look.peek_punct(">")) return look.error();
  args.args.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_angle_close(Parser& input, AngleBracketedGenericArguments& args) {
  args.gt = KAVRO_TRY(input.parse_punct<">">());
  return ok_status();
}

// Arguments are no level of their own: each type, expression or bound
// among them is charged where it is parsed.
Status parse_angle_bracketed_into(Parser& input, AngleBracketedGenericArguments& args) {
  if (Status open = parse_angle_open(input, args); !open.ok()) return open;
  // The end is tested before an argument and again after it, so `<>` and `<A, B,>` are both
  // accepted.
  while (!at_angle_close(input)) {
    if (Status arg = parse_generic_argument_into(input, args.args); !arg.ok()) return arg;
    if (at_angle_close(input)) break;
    if (Status separator = parse_argument_separator(input, args); !separator.ok()) return separator;
  }
  return parse_angle_close(input, args);
}

// `<T as a::Tr>` and the `::` after it: the qualified self, and the trait's
// segments as the start of `path`.
KAVRO_PARSE_NOINLINE Status parse_qself_trait(Parser& input, QSelf& q, Path& path) {
  if (input.peek_keyword("as")) {
    q.as_token = KAVRO_TRY(input.parse_keyword<"as">());
    KAVRO_TRY(parse_path_into(input, PathStyle::Type, path));
    // Counts all segments in `path`, so the path has to be empty on entry for this to be the
    // length of the trait alone: 2 for `a::Tr`.
    q.position = path.segments.size();
  }
  q.gt = KAVRO_TRY(input.parse_punct<">">());
  token::PathSep colon2 = KAVRO_TRY(input.parse_punct<"::">());
  // After a trait the `::` becomes the separator of its last segment, and the next segment can be
  // pushed straight on. Without a trait there is no segment to attach it to, so it becomes the
  // leading `::`. write_qualified_path reads it back from the same two places.
  if (q.position > 0) {
    path.segments.push_punct(colon2);
  } else {
    path.leading_colon = colon2;
  }
  return ok_status();
}

KAVRO_PARSE_NOINLINE Status parse_qself_open(Parser& input, Optional<QSelf>& qself) {
  token::Lt lt = KAVRO_TRY(input.parse_punct<"<">());
  qself.emplace().lt = lt;
  return ok_status();
}

// `<T as Tr>::X`: the qualified self type, then the trait's segments and
// the rest as one path.
KAVRO_PARSE_NOINLINE Status parse_qself_path_into(Parser& input, PathStyle style, Optional<QSelf>& qself, Path& path) {
  if (Status open = parse_qself_open(input, qself); !open.ok()) return open;
  Result<Type> ty = parse_type(input);
  if (!ty.ok()) return std::move(ty).error();
  qself->ty = Box<Type>(std::move(ty).value());
  if (Status trait = parse_qself_trait(input, *qself, path); !trait.ok()) return trait;
  // Continues the same path, so `X` of `<T as a::Tr>::X` becomes its third segment. The caller's
  // style applies from here on, while the trait was read in Type style.
  return parse_segments_into(input, style, path);
}

}  // namespace

Status parse_path_into(Parser& input, PathStyle style, Path& path) {
  if (Status leading = parse_leading_colon(input, path); !leading.ok()) return leading;
  return parse_segments_into(input, style, path);
}

Status parse_qualified_path_into(Parser& input, PathStyle style, Optional<QSelf>& qself, Path& path) {
  // Without a `<` in front, `qself` is left as it was, so the caller passes in an empty one.
  if (input.peek_punct("<")) return parse_qself_path_into(input, style, qself, path);
  return parse_path_into(input, style, path);
}

Result<PathArguments> parse_path_arguments(Parser& input, PathStyle style) {
  PathArguments arguments;
  KAVRO_TRY(parse_path_arguments_into(input, style, arguments));
  return arguments;
}

Result<AngleBracketedGenericArguments> parse_angle_bracketed(Parser& input) {
  AngleBracketedGenericArguments args;
  KAVRO_TRY(parse_angle_bracketed_into(input, args));
  return args;
}

Result<GenericArgument> parse_generic_argument(Parser& input) {
  // The helper appends to a list, so a temporary one receives the argument. Each successful parse
  // pushes exactly one element, which makes front() valid.
  GenericArguments args;
  KAVRO_TRY(parse_generic_argument_into(input, args));
  return std::move(args.front());
}

Result<Path> parse_path(Parser& input, PathStyle style) {
  Path path;
  KAVRO_TRY(parse_path_into(input, style, path));
  return path;
}

Result<Path> parse_qualified_path(Parser& input, PathStyle style, Optional<QSelf>& qself) {
  Path path;
  KAVRO_TRY(parse_qualified_path_into(input, style, qself, path));
  return path;
}

Result<Path> parse_path_any_ident(Parser& input) {
  Path path;
  if (input.peek_punct("::")) path.leading_colon = KAVRO_TRY(input.parse_punct<"::">());
  path.segments.push_value(PathSegment::from(KAVRO_TRY(input.parse_ident_any())));
  // Unlike parse_segments_into, this takes each `::` without looking past it, so `a::*` is an
  // error here. Arguments are never read.
  while (input.peek_punct("::")) {
    path.segments.push_punct(KAVRO_TRY(input.parse_punct<"::">()));
    path.segments.push_value(PathSegment::from(KAVRO_TRY(input.parse_ident_any())));
  }
  return path;
}

Result<Macro> parse_macro_after_path(Parser& input, Path path) {
  Macro mac;
  mac.path = std::move(path);
  mac.bang = KAVRO_TRY(input.parse_punct<"!">());
  for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Bracket, Delimiter::Brace}) {
    // The cursor shows the group without consuming it, so its spans and raw tokens are copied into
    // the macro first. parse_group then moves the input past it, and the parsed contents are not
    // needed.
    if (Maybe<GroupRef> g = input.cursor().group(d)) {
      mac.delimiter = MacroDelimiter{d, DelimSpan::of(*g)};
      mac.tokens = TokenStream(g->stream);
      KAVRO_TRY(input.parse_group(d));
      return mac;
    }
  }
  // Reached only when no group follows the `!`. The results of the peeks are ignored; they are
  // made so that the error can list the three delimiters.
  Lookahead look(input);
  look.peek_group(Delimiter::Parenthesis);
  look.peek_group(Delimiter::Bracket);
  look.peek_group(Delimiter::Brace);
  return look.error();
}

}  // namespace syntax
