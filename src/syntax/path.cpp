#include "syntax/path.h"

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/macro.h"
#include "syntax/type.h"

namespace syntax {

KAVRO_DEFINE_BOXED(AssocType)
KAVRO_DEFINE_BOXED(AssocConst)
KAVRO_DEFINE_BOXED(Constraint)
KAVRO_DEFINE_BOXED(ParenthesizedGenericArguments)

// ---- Printing ----

void GenericArgument::write_tokens(TokenStream& out) const {
  std::visit(
      [&](const auto& arg) {
        using T = std::decay_t<decltype(arg)>;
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

bool PathArguments::is_empty() const {
  if (is_none()) return true;
  auto* angle = angle_bracketed();
  return angle && angle->args.empty();
}

ParenthesizedGenericArguments* PathArguments::parenthesized() {
  auto* b = std::get_if<Box<ParenthesizedGenericArguments>>(&kind);
  return b ? b->get() : nullptr;
}

const ParenthesizedGenericArguments* PathArguments::parenthesized() const {
  auto* b = std::get_if<Box<ParenthesizedGenericArguments>>(&kind);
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

void write_qualified_path(const std::optional<QSelf>& qself, const Path& path, TokenStream& out) {
  if (!qself) {
    path.write_tokens(out);
    return;
  }
  const auto& pairs = path.segments.pairs();
  size_t position = std::min(qself->position, pairs.size());
  qself->lt.write_tokens(out);
  qself->ty->write_tokens(out);
  if (position > 0) {
    qself->as_token.value_or(token::As{}).write_tokens(out);
    if (path.leading_colon) path.leading_colon->write_tokens(out);
    for (size_t i = 0; i < position; ++i) {
      pairs[i].value.write_tokens(out);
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
    if (pairs[i].punct) pairs[i].punct->write_tokens(out);
  }
}

void Macro::write_tokens(TokenStream& out) const {
  path.write_tokens(out);
  bang.write_tokens(out);
  delimiter.surround(out, tokens);
}

// ---- Parsing ----

bool peek_path_segment(const Parser& input) {
  const Ident* id = input.cursor().ident();
  if (!id) return false;
  if (id->raw) return true;
  if (id->text == "self" || id->text == "Self" || id->text == "super" || id->text == "crate") return true;
  return !is_keyword(id->text);
}

namespace {

Result<PathSegment> parse_path_segment(Parser& input, PathStyle style) {
  Ident ident = peek_path_segment(input) ? KAVRO_TRY(input.parse_ident_any()) : KAVRO_TRY(input.parse_ident());
  PathArguments arguments = KAVRO_TRY(parse_path_arguments(input, style));
  return PathSegment{std::move(ident), std::move(arguments)};
}

// `::` followed by another segment (not by `<`, which belongs to the
// segment before, nor by anything else).
bool peek_segment_separator(const Parser& input) {
  if (!input.peek_punct("::")) return false;
  return at_ident_any(input.ahead(2));
}

Result<Path> parse_path_after_leading(Parser& input, PathStyle style, std::optional<token::PathSep> leading) {
  Path path;
  path.leading_colon = std::move(leading);
  path.segments.push_value(KAVRO_TRY(parse_path_segment(input, style)));
  while (peek_segment_separator(input)) {
    path.segments.push_punct(KAVRO_TRY(input.parse_punct<"::">()));
    path.segments.push_value(KAVRO_TRY(parse_path_segment(input, style)));
  }
  return path;
}

KAVRO_PARSE_NOINLINE Result<PathArguments> parse_parenthesized(Parser& input) {
  ParenthesizedGenericArguments args;
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  args.paren.spans = group.span;
  Parser& content = group.content;
  while (!content.is_empty()) {
    args.inputs.push_value(KAVRO_TRY(parse_type(content)));
    if (content.is_empty()) break;
    args.inputs.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  args.output = KAVRO_TRY(parse_return_type(input));
  return PathArguments{Box<ParenthesizedGenericArguments>(std::move(args))};
}

// A type that names an associated item: one segment, no `::` anywhere.
bool is_assoc_name(const Type& ty) {
  const TypePath* path = ty.as<TypePath>();
  if (!path || path->qself || path->path.leading_colon || path->path.segments.size() != 1) return false;
  const PathArguments& args = path->path.segments[0].arguments;
  if (args.parenthesized()) return false;
  auto* angle = args.angle_bracketed();
  return !angle || !angle->colon2;
}

bool peek_const_argument(const Parser& input) {
  if (input.peek_literal() || input.peek_group(Delimiter::Brace)) return true;
  if (input.peek_keyword("true") || input.peek_keyword("false")) return true;
  return input.peek_punct("-") && at_literal(input.ahead(1));
}

}  // namespace

Result<PathArguments> parse_path_arguments(Parser& input, PathStyle style) {
  if (style == PathStyle::Mod) return PathArguments{};
  bool turbofish = input.peek_punct("::") && at_punct(input.ahead(2), "<");
  bool plain = style == PathStyle::Type && input.peek_punct("<");
  if (turbofish || plain) return PathArguments{KAVRO_TRY(parse_angle_bracketed(input))};
  if (style == PathStyle::Type && input.peek_group(Delimiter::Parenthesis)) return parse_parenthesized(input);
  return PathArguments{};
}

Result<AngleBracketedGenericArguments> parse_angle_bracketed(Parser& input) {
  auto guard = KAVRO_TRY(input.descend());
  AngleBracketedGenericArguments args;
  if (input.peek_punct("::")) args.colon2 = KAVRO_TRY(input.parse_punct<"::">());
  args.lt = KAVRO_TRY(input.parse_punct<"<">());
  while (!input.peek_punct(">")) {
    args.args.push_value(KAVRO_TRY(parse_generic_argument(input)));
    if (input.peek_punct(">")) break;
    Lookahead look(input);
    if (!look.peek_punct(",") && !look.peek_punct(">")) return look.error();
    args.args.push_punct(KAVRO_TRY(input.parse_punct<",">()));
  }
  args.gt = KAVRO_TRY(input.parse_punct<">">());
  return args;
}

namespace {

// `Item = T`, `Item<'a> = T`, `N = 3` or `Item: Bounds`, after the name was
// read as a type.
KAVRO_PARSE_NOINLINE Result<GenericArgument> parse_assoc_argument(Parser& input, Type ty) {
  PathSegment& segment = ty.as<TypePath>()->path.segments[0];
  Ident ident = segment.ident;
  std::optional<AngleBracketedGenericArguments> generics;
  if (auto* angle = segment.arguments.angle_bracketed()) generics = std::move(*angle);
  if (input.peek_punct_exact(":")) {
    Constraint c{std::move(ident), std::move(generics), KAVRO_TRY(input.parse_punct<":">()), {}};
    c.bounds = KAVRO_TRY(parse_bounds(input, true));
    return GenericArgument{Box<Constraint>(std::move(c))};
  }
  token::Eq eq = KAVRO_TRY(input.parse_punct<"=">());
  if (peek_const_argument(input)) {
    Expr value = KAVRO_TRY(parse_const_argument(input));
    return GenericArgument{Box<AssocConst>(AssocConst{std::move(ident), std::move(generics), eq, std::move(value)})};
  }
  Type bound = KAVRO_TRY(parse_type(input));
  return GenericArgument{Box<AssocType>(AssocType{std::move(ident), std::move(generics), eq, std::move(bound)})};
}

KAVRO_PARSE_NOINLINE Result<GenericArgument> parse_const_generic_argument(Parser& input) {
  return GenericArgument{Box<Expr>(KAVRO_TRY(parse_const_argument(input)))};
}

}  // namespace

Result<GenericArgument> parse_generic_argument(Parser& input) {
  if (input.peek_lifetime()) return GenericArgument{KAVRO_TRY(parse_lifetime(input))};
  if (peek_const_argument(input)) return parse_const_generic_argument(input);
  Type ty = KAVRO_TRY(parse_type(input));
  if (is_assoc_name(ty) && (input.peek_punct_exact("=") || input.peek_punct_exact(":"))) {
    return parse_assoc_argument(input, std::move(ty));
  }
  return GenericArgument{Box<Type>(std::move(ty))};
}

Result<Path> parse_path(Parser& input, PathStyle style) {
  std::optional<token::PathSep> leading;
  if (input.peek_punct("::")) leading = KAVRO_TRY(input.parse_punct<"::">());
  return parse_path_after_leading(input, style, std::move(leading));
}

namespace {

KAVRO_PARSE_NOINLINE Result<Path> parse_qself_path(Parser& input, PathStyle style, std::optional<QSelf>& qself) {
  auto guard = KAVRO_TRY(input.descend());
  QSelf q;
  q.lt = KAVRO_TRY(input.parse_punct<"<">());
  q.ty = Box<Type>(KAVRO_TRY(parse_type(input)));
  std::optional<Path> trait;
  if (input.peek_keyword("as")) {
    q.as_token = KAVRO_TRY(input.parse_keyword<"as">());
    trait = KAVRO_TRY(parse_path(input, PathStyle::Type));
  }
  q.gt = KAVRO_TRY(input.parse_punct<">">());
  token::PathSep colon2 = KAVRO_TRY(input.parse_punct<"::">());
  Path rest;
  rest.segments.push_value(KAVRO_TRY(parse_path_segment(input, style)));
  while (peek_segment_separator(input)) {
    rest.segments.push_punct(KAVRO_TRY(input.parse_punct<"::">()));
    rest.segments.push_value(KAVRO_TRY(parse_path_segment(input, style)));
  }
  Path path;
  if (trait) {
    path = std::move(*trait);
    q.position = path.segments.size();
    path.segments.push_punct(colon2);
    for (auto& pair : rest.segments.pairs()) {
      path.segments.push_value(std::move(pair.value));
      if (pair.punct) path.segments.push_punct(*pair.punct);
    }
  } else {
    path = std::move(rest);
    path.leading_colon = colon2;
    q.position = 0;
  }
  qself = std::move(q);
  return path;
}

}  // namespace

Result<Path> parse_qualified_path(Parser& input, PathStyle style, std::optional<QSelf>& qself) {
  if (input.peek_punct("<")) return parse_qself_path(input, style, qself);
  return parse_path(input, style);
}

Result<Path> parse_path_any_ident(Parser& input) {
  Path path;
  if (input.peek_punct("::")) path.leading_colon = KAVRO_TRY(input.parse_punct<"::">());
  path.segments.push_value(PathSegment::from(KAVRO_TRY(input.parse_ident_any())));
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
    if (const Group* g = input.cursor().group(d)) {
      mac.delimiter = MacroDelimiter{d, DelimSpan::of(*g)};
      mac.tokens = g->stream;
      KAVRO_TRY(input.parse_group(d));
      return mac;
    }
  }
  Lookahead look(input);
  look.peek_group(Delimiter::Parenthesis);
  look.peek_group(Delimiter::Bracket);
  look.peek_group(Delimiter::Brace);
  return look.error();
}

}  // namespace syntax
