/*
 * Turns the visibility in front of an item or field into one of three alternatives and writes it
 * back as tokens. The parser takes `pub` first, then looks ahead without consuming to decide
 * whether the parentheses after it belong to the visibility. Writing mirrors the parse, and the
 * inherited form, matching neither branch, yields no tokens.
 */
#include "syntax/visibility.h"

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(VisInherited, VisPublic, Box<VisRestricted>);
KAVRO_DEFINE_BOXED(VisRestricted)

void Visibility::write_tokens(TokenStream& out) const {
  if (auto* pub = get_if<VisPublic>(&kind)) {
    pub->pub_token.write_tokens(out);
  } else if (auto* boxed = get_if<Box<VisRestricted>>(&kind)) {
    const VisRestricted* restricted = boxed->get();
    restricted->pub_token.write_tokens(out);
    TokenStream inner;
    if (restricted->in_token) restricted->in_token->write_tokens(inner);
    restricted->path.write_tokens(inner);
    restricted->paren.surround(out, std::move(inner));
  }
}

Span Visibility::first_span() const {
  if (auto* pub = get_if<VisPublic>(&kind)) return pub->pub_token.span;
  if (auto* boxed = get_if<Box<VisRestricted>>(&kind)) return boxed->get()->pub_token.span;
  return Span::call_site();
}

namespace {

// `(crate)`, `(self)`, `(super)` or `(in path)` after `pub`; anything else
// (`pub (A, B)` in a tuple body) leaves the parentheses alone.
bool peek_restriction(const Parser& input) {
  // Works on a cursor, so a refusal leaves the parentheses in the parser for the tuple type they
  // open.
  Cursor inside;
  if (!input.cursor().group(Delimiter::Parenthesis, &inside)) return false;
  if (at_keyword(inside, "in")) return true;
  if (!(at_keyword(inside, "crate") || at_keyword(inside, "self") || at_keyword(inside, "super"))) return false;
  // The keyword must stand alone: `pub (crate::A, B)` also starts with `crate`, but tokens follow
  // it, so it is a tuple type.
  return inside.next_token().eof();
}

}  // namespace

Result<Visibility> parse_visibility(Parser& input) {
  // An empty `$v:vis` arrives as an empty invisible group: it is no token
  // of the item.
  Cursor inside;
  while (Maybe<GroupRef> g = input.cursor().group(Delimiter::None, &inside)) {
    // A group with content is left in place, since its tokens belong to what follows.
    if (!g->stream.empty()) break;
    KAVRO_TRY(input.parse_group(Delimiter::None));
  }
  if (!input.peek_keyword("pub")) return Visibility{VisInherited{}};
  token::Pub pub = KAVRO_TRY(input.parse_keyword<"pub">());
  if (!peek_restriction(input)) return Visibility{VisPublic{pub}};
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  VisRestricted restricted{pub, token::Paren{group.span}, std::nullopt, {}};
  Parser& content = group.content;
  if (content.peek_keyword("in")) {
    restricted.in_token = KAVRO_TRY(content.parse_keyword<"in">());
    restricted.path = KAVRO_TRY(parse_path(content, PathStyle::Mod));
  } else {
    restricted.path = Path::from(KAVRO_TRY(content.parse_ident_any()));
  }
  // Rejects leftovers after the path, as in `pub(in a b)`.
  KAVRO_TRY(expect_end(content));
  return Visibility{Box<VisRestricted>(std::move(restricted))};
}

}  // namespace syntax
