// Tuple and struct variant contents.
#include "ser/variant_content.h"

#include "hidden_ident.h"
#include "internals/ast.h"
#include "ser/field_statements.h"
#include "ser/flatten_variant.h"
#include "ser/serialize_with.h"
#include "ser/variant_context.h"
#include "syntax/quote.h"

namespace ser {

using fragment::Fragment;
using internals::ast::Field;

namespace {

// Gives the name the match arm bound for this position, such as `__field2` for index 2. The field
// itself is not needed; the parameter is there to fit the callback of `length_terms`.
syntax::TokenStream tuple_binding(const Field&, size_t index) {
  return syntax::to_token_stream(hidden_ident::field_i(index));
}
// Struct variants are bound under their own member names, so here the position is the unused
// argument.
syntax::TokenStream member_binding(const Field& field, size_t) { return syntax::to_token_stream(field.member); }

}  // namespace

// The length is a plain 1 and the state is unconditionally `mut`, because exactly one entry is
// written whatever the variant looks like. `value` is inserted as an expression, so the caller
// decides how the variant's name is produced.
Fragment serialize_tag_struct(const internals::name::Name& type_name, const syntax::Literal& tag,
                              const syntax::TokenStream& value) {
  static const syntax::Template body(R"(
      let mut __struct = _kavro::Serializer::serialize_struct(__serializer, #type_name, 1)?;
      _kavro::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #value)?;
      _kavro::ser::SerializeStruct::end(__struct))");
  return Fragment{Fragment::Block, body.expand({{"type_name", type_name}, {"tag", tag}, {"value", value}})};
}

// Position 0 is fixed, so this fits only a variant whose content is its first and sole field. The
// arm must bind that field by reference, as the wrapper stores a reference.
syntax::TokenStream newtype_field_expr(const Parameters& params, const Field& field) {
  syntax::TokenStream binding = syntax::to_token_stream(hidden_ident::field_i(0));
  const syntax::ExprPath* with = field.attrs.serialize_with();
  if (!with) return binding;
  return wrap_serialize_field_with(params, *field.ty, *with, binding);
}

// Chooses between a tuple variant, which tells the serializer the type, index and variant name,
// and a bare tuple. The `mut` marker and the length are worked out first because both forms use
// them alike.
Fragment serialize_tuple_variant(const TupleVariantContext& context, const Parameters& params,
                                 const std::vector<Field>& fields) {
  syntax::TokenStream mut = mut_if(any_serialized(fields));
  syntax::TokenStream len = length_terms(fields, tuple_binding);
  // The name pointers in the context are dereferenced without a null check, so whoever builds an
  // `ExternallyTagged` must set both.
  if (const auto* external = std::get_if<TupleVariantContext::ExternallyTagged>(&context.kind)) {
    static const syntax::Template body(R"(
        let #mut __kavro_state = _kavro::Serializer::serialize_tuple_variant(
            __serializer, #type_name, #index, #variant_name, 0 #len)?;
        #stmts
        _kavro::ser::SerializeTupleVariant::end(__kavro_state))");
    // The index literal is typed to match the runtime's `u32` parameter: variant 3 is written as
    // `3u32`.
    return Fragment{Fragment::Block,
                    body.expand({{"mut", mut},
                                 {"type_name", *external->type_name},
                                 {"index", syntax::Literal::integer(external->variant_index, "u32")},
                                 {"variant_name", *external->variant_name},
                                 {"len", len},
                                 {"stmts", serialize_tuple_struct_visitor(fields, params, true,
                                                                          TupleTrait::SerializeTupleVariant)}})};
  }
  // Only `Untagged` gets this far. Nothing about the enum or the variant is written, just the
  // serialized fields in a tuple.
  static const syntax::Template body(R"(
      let #mut __kavro_state = _kavro::Serializer::serialize_tuple(__serializer, 0 #len)?;
      #stmts
      _kavro::ser::SerializeTuple::end(__kavro_state))");
  return Fragment{
      Fragment::Block,
      body.expand({{"mut", mut},
                   {"len", len},
                   {"stmts", serialize_tuple_struct_visitor(fields, params, true, TupleTrait::SerializeTuple)}})};
}

// Four outcomes are tried in order: the map form for flattened fields, then the externally tagged,
// internally tagged and untagged forms. `name` is the struct name given to the serializer and is
// kept apart from the variant's name, which the tagged forms take from the context.
Fragment serialize_struct_variant(const StructVariantContext& context, const Parameters& params,
                                  const std::vector<Field>& fields, const internals::name::Name& name) {
  // This comes before anything else because the forms below state their length before writing a
  // field, and a flattened field adds a number of entries not known at that point.
  for (const Field& field : fields) {
    if (field.attrs.flatten()) return serialize_struct_variant_with_flatten(context, params, fields, name);
  }
  // Used by the external and untagged forms only; the internally tagged one writes its tag in
  // every case and so spells out `mut` itself.
  syntax::TokenStream mut = mut_if(any_serialized(fields));
  syntax::TokenStream len = length_terms(fields, member_binding);
  if (const auto* external = std::get_if<StructVariantContext::ExternallyTagged>(&context.kind)) {
    static const syntax::Template body(R"(
        let #mut __kavro_state = _kavro::Serializer::serialize_struct_variant(
            __serializer, #name, #index, #variant_name, 0 #len,)?;
        #stmts
        _kavro::ser::SerializeStructVariant::end(__kavro_state))");
    return Fragment{Fragment::Block,
                    body.expand({{"mut", mut},
                                 {"name", name},
                                 {"index", syntax::Literal::integer(external->variant_index, "u32")},
                                 {"variant_name", *external->variant_name},
                                 {"len", len},
                                 {"stmts", serialize_struct_visitor(fields, params, true,
                                                                    StructTrait::SerializeStructVariant)}})};
  }
  // The two remaining forms both write through `SerializeStruct` and share these statements. The
  // external form needs them for `SerializeStructVariant` and makes its own above. Each path below
  // returns right after moving them, so they are moved at most once.
  syntax::TokenStream stmts = serialize_struct_visitor(fields, params, true, StructTrait::SerializeStruct);
  if (const auto* internal = std::get_if<StructVariantContext::InternallyTagged>(&context.kind)) {
    // The tag entry borrows the state mutably and counts as one more field.
    static const syntax::Template body(R"(
        let mut __kavro_state = _kavro::Serializer::serialize_struct(__serializer, #name, 0 #len + 1,)?;
        _kavro::ser::SerializeStruct::serialize_field(&mut __kavro_state, #tag, #variant_name,)?;
        #stmts
        _kavro::ser::SerializeStruct::end(__kavro_state))");
    // The tag is written ahead of the fields, with the variant's name as its value. A variant
    // without serialized fields still has one entry: with no length terms the count reads `0 + 1`.
    return Fragment{Fragment::Block, body.expand({{"name", name},
                                                  {"len", len},
                                                  {"tag", syntax::Literal::string(*internal->tag)},
                                                  {"variant_name", *internal->variant_name},
                                                  {"stmts", std::move(stmts)}})};
  }
  // The untagged form. Neither the index nor the variant's name appears, so the output looks like
  // that of an ordinary struct.
  static const syntax::Template body(R"(
      let #mut __kavro_state = _kavro::Serializer::serialize_struct(__serializer, #name, 0 #len,)?;
      #stmts
      _kavro::ser::SerializeStruct::end(__kavro_state))");
  return Fragment{Fragment::Block, body.expand({{"mut", mut}, {"name", name}, {"len", len}, {"stmts", std::move(stmts)}})};
}

}  // namespace ser
