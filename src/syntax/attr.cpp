/*
 * Reads attributes such as `#[name(args)]` into syntax nodes and prints the nodes back as tokens.
 * `parse_outer_attributes` takes the `#` and the bracket group, then lets `parse_meta` sort the
 * contents into a bare path, a delimited list or a name with a value. Printing runs the other way,
 * from the attribute through its meta to whichever of the three it holds.
 */
#include "syntax/attr.h"

#include "syntax/expr.h"

namespace syntax {

KAVRO_ONE_OF_INSTANTIATE(Path, MetaList, MetaNameValue);

void MetaList::write_tokens(TokenStream& out) const {
  path.write_tokens(out);
  delimiter.surround(out, tokens);
}

void MetaNameValue::write_tokens(TokenStream& out) const {
  path.write_tokens(out);
  eq.write_tokens(out);
  value->write_tokens(out);
}

// The explicit return type makes this a reference into the meta instead of a copy, so it is valid
// only as long as the meta is.
const Path& Meta::path() const {
  return visit(
      [](const auto& m) -> const Path& {
        if constexpr (std::is_same_v<std::decay_t<decltype(m)>, Path>) {
          return m;
        } else {
          return m.path;
        }
      },
      kind);
}

void Meta::write_tokens(TokenStream& out) const {
  visit([&](const auto& m) { m.write_tokens(out); }, kind);
}

void write_attributes(const std::vector<Attribute>& attrs, TokenStream& out) {
  for (const auto& attr : attrs) attr.write_tokens(out);
}

void Attribute::write_tokens(TokenStream& out) const {
  pound.write_tokens(out);
  if (bang) bang->write_tokens(out);
  TokenStream inner;
  meta.write_tokens(inner);
  bracket.surround(out, std::move(inner));
}

std::string attribute_style_text(const Attribute& attr) { return attr.bang ? "#!" : "#"; }

// Joins the segment identifiers alone: a leading colon with segments `a` and `b` gives `::a::b`.
std::string path_text(const Path& path) {
  std::string text = path.leading_colon ? "::" : "";
  bool first = true;
  for (const auto& segment : path.segments) {
    if (!first) text += "::";
    first = false;
    text += segment.ident.to_string();
  }
  return text;
}

Result<Meta> parse_meta(Parser& input) {
  Path path = KAVRO_TRY(parse_path_any_ident(input));
  for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Bracket, Delimiter::Brace}) {
    // The group is looked up without being consumed, so its tokens are saved first and
    // `parse_group` then moves the parser past it.
    if (Maybe<GroupRef> g = input.cursor().group(d)) {
      MetaList list{std::move(path), MacroDelimiter{d, DelimSpan::of(*g)}, TokenStream(g->stream)};
      KAVRO_TRY(input.parse_group(d));
      return Meta{std::move(list)};
    }
  }
  if (input.peek_punct_exact("=")) {
    token::Eq eq = KAVRO_TRY(input.parse_punct<"=">());
    Expr value = KAVRO_TRY(parse_expr(input));
    return Meta{MetaNameValue{std::move(path), eq, Box<Expr>(std::move(value))}};
  }
  return Meta{std::move(path)};
}

Result<std::vector<Attribute>> parse_outer_attributes(Parser& input) {
  std::vector<Attribute> attrs;
  // Both tokens are checked before either is consumed, so `#![...]` ends the loop untouched. No
  // attributes at all gives an empty list, not an error.
  while (input.peek_punct("#") && at_group(input.ahead(1), Delimiter::Bracket)) {
    Attribute attr;
    attr.pound = KAVRO_TRY(input.parse_punct<"#">());
    GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Bracket));
    attr.bracket.spans = group.span;
    attr.meta = KAVRO_TRY(parse_meta(group.content));
    // `parse_meta` stops after what it recognises, so leftovers, as in `#[a b]`, are rejected
    // here.
    KAVRO_TRY(expect_end(group.content));
    attrs.push_back(std::move(attr));
  }
  return attrs;
}

}  // namespace syntax
