/*
 * Reads a struct, enum or union item from a Parser into a DeriveInput, and writes such a tree back
 * out as tokens. parse_derive_input takes attributes and visibility, picks the item kind from the
 * keyword, then fills in name, generics and body in source order; bodies are read through the
 * Parser of their own group. The first failing step ends the parse with its error, so no half-read
 * item comes back. Printing follows the same order, except that the where clause, stored with the
 * generics, is written by the item because its place depends on the kind of body.
 */
#include "syntax/derive_input.h"

namespace syntax {

// FieldsUnit has to stay first in this list: Fields::is_unit tests for index 0.
KAVRO_ONE_OF_INSTANTIATE(FieldsUnit, FieldsNamed, FieldsUnnamed);
KAVRO_ONE_OF_INSTANTIATE(DataStruct, DataEnum, DataUnion);

// ---- Printing ----

namespace {

// Kept apart from generics.write_tokens because a tuple or unit struct puts the clause after its
// fields, while the other bodies put it before the brace.
void write_where(const Generics& generics, TokenStream& out) { generics.where_tokens().write_tokens(out); }

}  // namespace

void Field::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  vis.write_tokens(out);
  if (ident) {
    out.push(*ident);
    // A named field built without a colon token still prints `:`; a tuple field skips both name
    // and colon.
    colon.value_or(token::Colon{}).write_tokens(out);
  }
  ty.write_tokens(out);
}

Span Field::first_span() const {
  // Tests the parts in the order write_tokens prints them, and the two must change together.
  // Inherited visibility prints nothing, so for `x: u8` the answer is the span of `x`, for `pub x:
  // u8` that of `pub`.
  if (!attrs.empty()) return attrs.front().pound.span();
  if (!vis.is_inherited()) return vis.first_span();
  if (ident) return ident->span;
  return first_span_of(ty);
}

void FieldsNamed::write_tokens(TokenStream& out) const {
  TokenStream inner;
  named.write_tokens(inner);
  brace.surround(out, std::move(inner));
}

void FieldsUnnamed::write_tokens(TokenStream& out) const {
  TokenStream inner;
  unnamed.write_tokens(inner);
  paren.surround(out, std::move(inner));
}

FieldList* Fields::list() {
  if (auto* n = named()) return &n->named;
  if (auto* u = unnamed()) return &u->unnamed;
  return nullptr;
}

const FieldList* Fields::list() const {
  if (auto* n = named()) return &n->named;
  if (auto* u = unnamed()) return &u->unnamed;
  return nullptr;
}

size_t Fields::size() const {
  const FieldList* l = list();
  // A unit body gives 0, as does an empty `{}` or `()`; is_unit tells them apart.
  return l ? l->size() : 0;
}

void Fields::write_tokens(TokenStream& out) const {
  if (auto* n = named()) n->write_tokens(out);
  if (auto* u = unnamed()) u->write_tokens(out);
}

void Variant::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  out.push(ident);
  fields.write_tokens(out);
  if (discriminant) {
    discriminant->eq.write_tokens(out);
    discriminant->expr.write_tokens(out);
  }
}

void DeriveInput::write_tokens(TokenStream& out) const {
  write_attributes(attrs, out);
  vis.write_tokens(out);
  if (auto* s = as_struct()) {
    s->struct_token.write_tokens(out);
    out.push(ident);
    generics.write_tokens(out);
    if (auto* named = s->fields.named()) {
      // `struct A<T> where T: B { x: T }` has the clause before the brace; `struct A<T>(T) where
      // T: B;` has it after the fields, just before the semicolon.
      write_where(generics, out);
      named->write_tokens(out);
    } else {
      s->fields.write_tokens(out);
      write_where(generics, out);
      s->semi.value_or(token::Semi{}).write_tokens(out);
    }
  } else if (auto* e = as_enum()) {
    e->enum_token.write_tokens(out);
    out.push(ident);
    generics.write_tokens(out);
    write_where(generics, out);
    TokenStream inner;
    e->variants.write_tokens(inner);
    e->brace.surround(out, std::move(inner));
  } else if (auto* u = as_union()) {
    u->union_token.write_tokens(out);
    out.push(ident);
    generics.write_tokens(out);
    write_where(generics, out);
    u->fields.write_tokens(out);
  }
}

// ---- Parsing ----

namespace {

Result<FieldsNamed> parse_fields_named(Parser& input) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Brace));
  FieldsNamed fields{token::Brace{group.span}, {}};
  // `content` refers into `group`, which must stay alive for the whole loop.
  Parser& content = group.content;
  while (!content.is_empty()) {
    Field field;
    field.attrs = KAVRO_TRY(parse_outer_attributes(content));
    field.vis = KAVRO_TRY(parse_visibility(content));
    field.ident = KAVRO_TRY(content.parse_ident());
    field.colon = KAVRO_TRY(content.parse_punct<":">());
    field.ty = KAVRO_TRY(parse_type(content));
    fields.named.push_value(std::move(field));
    // Ends the list without a comma after the last field; after `a: u8,` the loop condition ends
    // it instead, so both spellings parse.
    if (content.is_empty()) break;
    fields.named.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  return fields;
}

Result<FieldsUnnamed> parse_fields_unnamed(Parser& input) {
  GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Parenthesis));
  FieldsUnnamed fields{token::Paren{group.span}, {}};
  Parser& content = group.content;
  while (!content.is_empty()) {
    Field field;
    field.attrs = KAVRO_TRY(parse_outer_attributes(content));
    field.vis = KAVRO_TRY(parse_visibility(content));
    // With no name or colon stored, Field::write_tokens prints this field as a tuple field.
    field.ty = KAVRO_TRY(parse_type(content));
    fields.unnamed.push_value(std::move(field));
    if (content.is_empty()) break;
    fields.unnamed.push_punct(KAVRO_TRY(content.parse_punct<",">()));
  }
  return fields;
}

Result<Variant> parse_variant(Parser& input) {
  Variant variant;
  variant.attrs = KAVRO_TRY(parse_outer_attributes(input));
  // The compiler rejects a visibility on a variant only after expansion;
  // it is read here and dropped.
  KAVRO_TRY(parse_visibility(input));
  variant.ident = KAVRO_TRY(input.parse_ident());
  if (input.peek_group(Delimiter::Brace)) {
    variant.fields = Fields{KAVRO_TRY(parse_fields_named(input))};
  } else if (input.peek_group(Delimiter::Parenthesis)) {
    variant.fields = Fields{KAVRO_TRY(parse_fields_unnamed(input))};
  }
  if (input.peek_punct_exact("=")) {
    token::Eq eq = KAVRO_TRY(input.parse_punct<"=">());
    variant.discriminant = Discriminant{eq, KAVRO_TRY(parse_expr(input))};
  }
  return variant;
}

Status parse_struct_body(Parser& input, DeriveInput& item, DataStruct& data) {
  item.generics.where_clause = KAVRO_TRY(parse_where_clause(input));
  Lookahead look(input);
  // Called for its effect on `look`, since no where clause can be here: `where` joins the choices
  // that look.error() reports.
  if (!item.generics.where_clause) look.peek_keyword("where");
  if (!item.generics.where_clause && look.peek_group(Delimiter::Parenthesis)) {
    // A tuple struct's clause comes after the fields. Once a clause was read before the body, this
    // branch is closed, so `struct A where T: B (T);` is an error.
    data.fields = Fields{KAVRO_TRY(parse_fields_unnamed(input))};
    item.generics.where_clause = KAVRO_TRY(parse_where_clause(input));
    Lookahead after(input);
    if (!item.generics.where_clause) after.peek_keyword("where");
    if (!after.peek_punct(";")) return after.error();
    data.semi = KAVRO_TRY(input.parse_punct<";">());
  } else if (look.peek_group(Delimiter::Brace)) {
    data.fields = Fields{KAVRO_TRY(parse_fields_named(input))};
  } else if (look.peek_punct(";")) {
    data.semi = KAVRO_TRY(input.parse_punct<";">());
  } else {
    return look.error();
  }
  return ok_status();
}

}  // namespace

Result<DeriveInput> parse_derive_input(Parser& input) {
  DeriveInput item;
  item.attrs = KAVRO_TRY(parse_outer_attributes(input));
  item.vis = KAVRO_TRY(parse_visibility(input));
  Lookahead look(input);
  if (look.peek_keyword("struct")) {
    DataStruct data;
    data.struct_token = KAVRO_TRY(input.parse_keyword<"struct">());
    item.ident = KAVRO_TRY(input.parse_ident());
    item.generics = KAVRO_TRY(parse_generics(input));
    // Runs after item.generics is assigned, because it stores the where clause inside it; the
    // other order would overwrite the clause.
    KAVRO_TRY(parse_struct_body(input, item, data));
    item.data = std::move(data);
  } else if (look.peek_keyword("enum")) {
    DataEnum data;
    data.enum_token = KAVRO_TRY(input.parse_keyword<"enum">());
    item.ident = KAVRO_TRY(input.parse_ident());
    item.generics = KAVRO_TRY(parse_generics(input));
    item.generics.where_clause = KAVRO_TRY(parse_where_clause(input));
    GroupContents group = KAVRO_TRY(input.parse_group(Delimiter::Brace));
    data.brace.spans = group.span;
    Parser& content = group.content;
    while (!content.is_empty()) {
      data.variants.push_value(KAVRO_TRY(parse_variant(content)));
      if (content.is_empty()) break;
      data.variants.push_punct(KAVRO_TRY(content.parse_punct<",">()));
    }
    item.data = std::move(data);
  } else if (look.peek(input.peek_keyword("union") && at_ident(input.ahead(1)), "`union`")) {
    // `union` can also be an ordinary name in Rust, so this branch needs an identifier after it.
    DataUnion data;
    data.union_token = KAVRO_TRY(input.parse_keyword<"union">());
    item.ident = KAVRO_TRY(input.parse_ident());
    item.generics = KAVRO_TRY(parse_generics(input));
    item.generics.where_clause = KAVRO_TRY(parse_where_clause(input));
    data.fields = KAVRO_TRY(parse_fields_named(input));
    item.data = std::move(data);
  } else {
    return look.error();
  }
  return item;
}

}  // namespace syntax
