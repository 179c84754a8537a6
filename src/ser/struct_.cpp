// Struct bodies.
#include "ser/struct_.h"

#include <cstdint>
#include <limits>

#include "internals/ast.h"
#include "private.h"
#include "ser/serialize_with.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

using fragment::Fragment;
using internals::ast::Field;

namespace {

// Lives to the end of the call that it is written in the arguments of.
auto member_of(const Parameters& params) {
  // Adapts `get_member` to the two-argument callback that `length_terms` takes. The position is
  // ignored because `field.member` already tells which field is meant. `params` is held by
  // reference and must outlive the returned function.
  return [&params](const Field& field, size_t) { return get_member(params, field, field.member); };
}

// A flattened field that is also skipped adds no entries, so it does not count: a struct whose
// only flattened field is skipped keeps the struct form and its known length.
bool has_serialized_flatten(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    if (field.attrs.flatten() && !field.attrs.skip_serializing()) return true;
  }
  return false;
}

}  // namespace

// One call is the whole body, so this is an expression fragment, with no state variable and no
// statements around it.
Fragment serialize_unit_struct(const internals::attr::Container& container_attrs) {
  return Fragment{Fragment::Expression,
                  syntax::quote("_kavro::Serializer::serialize_unit_struct(__serializer, #name)",
                                {{"name", container_attrs.name().serialize_name()}})};
}

// Takes the member expression, swaps it for a wrapper around that same expression when the field
// has `serialize_with`, and passes the result to a single call. The function path carries the span
// of the field's source, so a compile error about the call, such as a field type without
// `Serialize`, can point at the field.
Fragment serialize_newtype_struct(const Parameters& params, const Field& field,
                                  const internals::attr::Container& container_attrs) {
  syntax::TokenStream expr = get_member(params, field, field.member);
  if (const syntax::ExprPath* with = field.attrs.serialize_with()) {
    expr = wrap_serialize_field_with(params, *field.ty, *with, expr);
  }
  return Fragment{
      Fragment::Expression,
      syntax::quote("#func(__serializer, #name, #expr)",
                    {{"func", syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::Serializer::serialize_newtype_struct")},
                     {"name", container_attrs.name().serialize_name()},
                     {"expr", expr}})};
}

// The generated length starts with a literal 0 so that it is still a valid expression when
// `length_terms` adds nothing, as for a struct without fields. The state is `mut` only if some
// field is serialized, because an unneeded `mut` would draw a compiler warning in the user's
// crate.
Fragment serialize_tuple_struct(const Parameters& params, const std::vector<Field>& fields,
                                const internals::attr::Container& container_attrs) {
  static const syntax::Template body(R"(
      let #mut __kavro_state = _kavro::Serializer::serialize_tuple_struct(__serializer, #name, 0 #len)?;
      #stmts
      _kavro::ser::SerializeTupleStruct::end(__kavro_state))");
  // The `TupleTrait` value has to agree with the serializer method and the `end` call in the
  // template, as all three work on the same state. The `false` marks a struct body; the enum
  // variant bodies pass `true`.
  return Fragment{
      Fragment::Block,
      body.expand({{"mut", mut_if(any_serialized(fields))},
                   {"name", container_attrs.name().serialize_name()},
                   {"len", length_terms(fields, member_of(params))},
                   {"stmts", serialize_tuple_struct_visitor(fields, params, false, TupleTrait::SerializeTupleStruct)}})};
}

Fragment serialize_struct(const Parameters& params, const std::vector<Field>& fields,
                          const internals::attr::Container& container_attrs) {
  // The bound is inclusive: 4294967295 fields pass and 4294967296 panic. All declared fields are
  // counted, skipped ones too, and the check comes before a form is chosen, so it covers both.
  constexpr uint64_t max_fields = std::numeric_limits<uint32_t>::max();
  if (fields.size() > max_fields) {
    syntax::panic(syntax::format("too many fields in {}: {}, maximum supported count is {}",
                                 container_attrs.name().serialize_name().value(), fields.size(), max_fields));
  }
  // One serialized flattened field moves the whole struct to the map form, since all entries go
  // through one state and a struct state needs its length up front.
  if (has_serialized_flatten(fields)) return serialize_struct_as_map(params, fields, container_attrs);
  return serialize_struct_as_struct(params, fields, container_attrs);
}

Fragment serialize_struct_as_struct(const Parameters& params, const std::vector<Field>& fields,
                                    const internals::attr::Container& container_attrs) {
  // Whether these tokens are empty decides three things together: the tag statement, the `mut` on
  // the state and the extra 1 in the length. `true as usize` is 1 and `false as usize` is 0, so a
  // tagged struct without fields announces a length of 1 and still gets a mutable state.
  syntax::TokenStream tag = serialize_struct_tag_field(container_attrs, StructTrait::SerializeStruct);
  bool tagged = !tag.empty();
  static const syntax::Template body(R"(
      let #mut __kavro_state = _kavro::Serializer::serialize_struct(__serializer, #name, #tagged as usize #len)?;
      #tag
      #stmts
      _kavro::ser::SerializeStruct::end(__kavro_state))");
  return Fragment{Fragment::Block,
                  body.expand({{"mut", mut_if(any_serialized(fields) || tagged)},
                               {"name", container_attrs.name().serialize_name()},
                               {"tagged", syntax::Ident::make(tagged ? "true" : "false")},
                               {"len", length_terms(fields, member_of(params))},
                               {"tag", tag},
                               {"stmts", serialize_struct_visitor(fields, params, false, StructTrait::SerializeStruct)}})};
}

// Tag and fields are both generated for `StructTrait::SerializeMap`, matching the state opened
// here; statements made for another trait would not compile against it. Unlike the struct form,
// `serialize_map` is given no name.
Fragment serialize_struct_as_map(const Parameters& params, const std::vector<Field>& fields,
                                 const internals::attr::Container& container_attrs) {
  syntax::TokenStream tag = serialize_struct_tag_field(container_attrs, StructTrait::SerializeMap);
  // A flattened field adds entries of its own, so no length can be given.
  static const syntax::Template body(R"(
      let #mut __kavro_state = _kavro::Serializer::serialize_map(__serializer, _kavro::#private::None)?;
      #tag
      #stmts
      _kavro::ser::SerializeMap::end(__kavro_state))");
  return Fragment{Fragment::Block,
                  body.expand({{"mut", mut_if(any_serialized(fields) || !tag.empty())},
                               {"private", private_::Private{}},
                               {"tag", tag},
                               {"stmts", serialize_struct_visitor(fields, params, false, StructTrait::SerializeMap)}})};
}

// Builds one complete statement, ending in `?;`, that writes the container's serialized name under
// the tag key. It expects a mutable `__kavro_state` in scope, so it belongs after the `let` of the
// surrounding body. With a tag of `kind` on a struct named `Point` the entry is `kind: "Point"`.
syntax::TokenStream serialize_struct_tag_field(const internals::attr::Container& container_attrs, StructTrait trait) {
  const internals::attr::TagType& tag = container_attrs.tag();
  // The tag text is read only once the kind is known to be internal. Callers rely on the empty
  // result to tell that no entry is written.
  if (tag.kind() != internals::attr::TagType::Kind::Internal) return {};
  return syntax::quote("#func(&mut __kavro_state, #tag, #name)?;",
                       {{"func", serialize_field(trait, syntax::Span::call_site())},
                        {"tag", syntax::Literal::string(tag.tag())},
                        {"name", container_attrs.name().serialize_name()}});
}

}  // namespace ser
