// Field access, method paths, length terms and per-field statements.
#include "ser/field_statements.h"

#include <algorithm>

#include "hidden_ident.h"
#include "internals/ast.h"
#include "private.h"
#include "ser/parameters.h"
#include "ser/serialize_with.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

syntax::TokenStream serialize_element(TupleTrait trait, syntax::Span span) {
  switch (trait) {
    case TupleTrait::SerializeTuple:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeTuple::serialize_element");
    case TupleTrait::SerializeTupleStruct:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeTupleStruct::serialize_field");
    case TupleTrait::SerializeTupleVariant:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeTupleVariant::serialize_field");
  }
  syntax::panic("internal error: entered unreachable code");
}

syntax::TokenStream serialize_field(StructTrait trait, syntax::Span span) {
  switch (trait) {
    case StructTrait::SerializeMap:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeMap::serialize_entry");
    case StructTrait::SerializeStruct:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeStruct::serialize_field");
    case StructTrait::SerializeStructVariant:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeStructVariant::serialize_field");
  }
  syntax::panic("internal error: entered unreachable code");
}

syntax::TokenStream skip_field(StructTrait trait, syntax::Span span) {
  switch (trait) {
    case StructTrait::SerializeMap:
      return {};
    case StructTrait::SerializeStruct:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeStruct::skip_field");
    case StructTrait::SerializeStructVariant:
      return syntax::quote_spanned(span, "_kavro::ser::SerializeStructVariant::skip_field");
  }
  syntax::panic("internal error: entered unreachable code");
}

// Spans do not join outside a nightly compiler, so a node's span is that of
// its first token, as the parser of the served language reports it there.
syntax::TokenStream get_member(const Parameters& params, const Field& field, const syntax::Member& member) {
  const syntax::ExprPath* getter = field.attrs.getter();
  if (!params.is_remote) {
    if (getter) syntax::panic("internal error: entered unreachable code: getter is only allowed for remote impls");
    if (params.is_packed) return syntax::quote("&{#self.#member}", {{"self", params.self_ident}, {"member", member}});
    return syntax::quote("&#self.#member", {{"self", params.self_ident}, {"member", member}});
  }
  // The turbofish makes a field of the wrong type an error at the field.
  syntax::TokenStream inner;
  if (getter) {
    inner = syntax::quote("&#getter(#self)", {{"getter", *getter}, {"self", params.self_ident}});
  } else if (params.is_packed) {
    inner = syntax::quote("&{#self.#member}", {{"self", params.self_ident}, {"member", member}});
  } else {
    inner = syntax::quote("&#self.#member", {{"self", params.self_ident}, {"member", member}});
  }
  return syntax::quote("_kavro::#private::ser::constrain::<#ty>(#inner)",
                       {{"private", private_::Private{}}, {"ty", *field.ty}, {"inner", inner}});
}

Style effective_style(const Variant& variant) {
  if (variant.style == Style::Newtype && variant.fields[0].attrs.skip_serializing()) return Style::Unit;
  return variant.style;
}

syntax::TokenStream mut_if(bool is_mut) { return is_mut ? syntax::quote("mut") : syntax::TokenStream{}; }

bool any_serialized(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    if (!field.attrs.skip_serializing()) return true;
  }
  return false;
}

namespace {

// rustc parses a sum as nested binary expressions and, thousands of terms
// deep, overflows its stack. Runs of `+ 1` longer than any written item
// has are therefore one literal; shorter runs keep a term per field.
constexpr size_t longest_unfolded_run = 64;

void append_constant_run(syntax::TokenStream& out, size_t run) {
  if (run > longest_unfolded_run) {
    syntax::quote_into(out, "+ #count", {{"count", syntax::Literal::integer(run)}});
    return;
  }
  for (size_t i = 0; i < run; ++i) syntax::quote_into(out, "+ 1");
}

}  // namespace

syntax::TokenStream length_terms(const std::vector<Field>& fields, FieldExpr field_expr) {
  syntax::TokenStream out;
  size_t run = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    if (field.attrs.skip_serializing()) continue;
    const syntax::ExprPath* predicate = field.attrs.skip_serializing_if();
    if (!predicate) {
      ++run;
      continue;
    }
    append_constant_run(out, run);
    run = 0;
    syntax::quote_into(out, "+ if #predicate(#expr) { 0 } else { 1 }",
                       {{"predicate", *predicate}, {"expr", field_expr(field, i)}});
  }
  append_constant_run(out, run);
  return out;
}

namespace {

// `if !SKIP { SER }`, with the skip call in the else branch when the trait
// has one.
syntax::TokenStream guarded(const syntax::Optional<syntax::TokenStream>& skip, syntax::TokenStream ser,
                            const syntax::TokenStream& skip_func, const syntax::TokenStream* key) {
  if (!skip) return ser;
  if (skip_func.empty() || !key) return syntax::quote("if !#skip { #ser }", {{"skip", *skip}, {"ser", ser}});
  return syntax::quote("if !#skip { #ser } else { #skip_func(&mut __kavro_state, #key)?; }",
                       {{"skip", *skip}, {"ser", ser}, {"skip_func", skip_func}, {"key", *key}});
}

// The predicate sees the plain field reference, so it is taken before any
// wrapper replaces the expression.
syntax::Optional<syntax::TokenStream> skip_test(const Field& field, const syntax::TokenStream& expr) {
  const syntax::ExprPath* predicate = field.attrs.skip_serializing_if();
  if (!predicate) return std::nullopt;
  return syntax::quote("#predicate(#expr)", {{"predicate", *predicate}, {"expr", expr}});
}

// Appends one field's statement to the statements of `fields` fields. The
// statements are mostly alike, so once the first is written, it times the
// number of fields is about what they come to. Reserved then, the stream of
// a wide struct is not copied at each step of its growth, where it briefly
// lay twice in memory; room reserved beyond what is written is address space
// that is never touched. The pool gets a quarter more, for the longer names
// of later fields. An unusually long first statement must not ask for an
// absurd block, so the guess stops at 16 million records (256 MB), far
// beyond any real struct; past it the stream grows as it would.
void append_statement(syntax::TokenStream& out, syntax::TokenStream statement, size_t fields) {
  bool first = out.empty();
  out.extend(std::move(statement));
  if (!first || out.empty()) return;
  constexpr size_t most_records = size_t(1) << 24;
  size_t statements = std::min(fields, most_records / out.record_count());
  out.reserve(out.record_count() * statements, out.pool().size() * statements / 4 * 5);
}

syntax::TokenStream wrapped_if_with(const Parameters& params, const Field& field, syntax::TokenStream expr) {
  const syntax::ExprPath* with = field.attrs.serialize_with();
  if (!with) return expr;
  return wrap_serialize_field_with(params, *field.ty, *with, expr);
}

}  // namespace

syntax::TokenStream serialize_struct_visitor(const std::vector<Field>& fields, const Parameters& params, bool is_enum,
                                             StructTrait trait) {
  syntax::TokenStream out;
  for (const Field& field : fields) {
    if (field.attrs.skip_serializing()) continue;
    syntax::TokenStream expr =
        is_enum ? syntax::to_token_stream(field.member) : get_member(params, field, field.member);
    syntax::TokenStream key = syntax::to_token_stream(field.attrs.name().serialize_name());
    syntax::Optional<syntax::TokenStream> skip = skip_test(field, expr);
    expr = wrapped_if_with(params, field, std::move(expr));
    syntax::Span span = syntax::first_span_of(*field.source);
    syntax::TokenStream ser;
    if (field.attrs.flatten()) {
      ser = syntax::quote("#func(&#expr, _kavro::#private::ser::FlatMapSerializer(&mut __kavro_state))?;",
                          {{"func", syntax::quote_spanned(span, "_kavro::Serialize::serialize")},
                           {"expr", expr},
                           {"private", private_::Private{}}});
    } else {
      ser = syntax::quote("#func(&mut __kavro_state, #key, #expr)?;",
                          {{"func", serialize_field(trait, span)}, {"key", key}, {"expr", expr}});
    }
    append_statement(out, guarded(skip, std::move(ser), skip_field(trait, span), &key), fields.size());
  }
  return out;
}

syntax::TokenStream serialize_tuple_struct_visitor(const std::vector<Field>& fields, const Parameters& params,
                                                   bool is_enum, TupleTrait trait) {
  syntax::TokenStream out;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    if (field.attrs.skip_serializing()) continue;
    syntax::TokenStream expr =
        is_enum ? syntax::to_token_stream(hidden_ident::field_i(i)) : get_member(params, field, field.member);
    syntax::Optional<syntax::TokenStream> skip = skip_test(field, expr);
    expr = wrapped_if_with(params, field, std::move(expr));
    syntax::TokenStream ser = syntax::quote("#func(&mut __kavro_state, #expr)?;",
                                            {{"func", serialize_element(trait, syntax::first_span_of(*field.source))}, {"expr", expr}});
    append_statement(out, guarded(skip, std::move(ser), {}, nullptr), fields.size());
  }
  return out;
}

}  // namespace ser
