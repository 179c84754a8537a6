// The map form of struct variants with a flattened field.
#include "ser/flatten_variant.h"

#include "bound.h"
#include "internals/ast.h"
#include "private.h"
#include "ser/field_statements.h"
#include "ser/parameters.h"
#include "ser/variant_context.h"
#include "ser/variant_wrapper.h"
#include "syntax/quote.h"

namespace ser {

using fragment::Fragment;
using internals::ast::Field;

// Writes a struct variant as a map of unknown length, in one of three shapes chosen by the
// context's kind. The field statements are generated once and then placed in a hidden wrapper's
// body for the external form, after a tag entry for the internal form, or directly between opening
// and ending the map for the untagged form. The container name is used only by the external form.
Fragment serialize_struct_variant_with_flatten(const StructVariantContext& context, const Parameters& params,
                                               const std::vector<Field>& fields, const internals::name::Name& name) {
  // The `true` makes the statements read each field through a binding named after its member, so
  // every form below must have those names in scope. A field skipped by its predicate simply adds
  // no entry.
  syntax::TokenStream stmts = serialize_struct_visitor(fields, params, true, StructTrait::SerializeMap);
  // With every field skipped nothing borrows the state mutably, and an unconditional `mut` would
  // draw an unused-mut warning in the user's crate.
  syntax::TokenStream map_open =
      syntax::quote("let #mut __kavro_state = _kavro::Serializer::serialize_map(__serializer, _kavro::#private::None)?;",
                    {{"mut", mut_if(any_serialized(fields))}, {"private", private_::Private{}}});

  if (const auto* external = std::get_if<StructVariantContext::ExternallyTagged>(&context.kind)) {
    std::vector<syntax::TokenStream> members;
    // Skipped fields are listed too: the pattern, the wrapper's field types and its value must
    // agree in number and order.
    for (const Field& field : fields) members.push_back(syntax::to_token_stream(field.member));
    syntax::Generics wrapper_generics = bound::with_lifetime_bound(params.generics, "'__a");
    // Unpacking `self.data` brings the member names back into scope, so the same statements work
    // inside the wrapper. The comma after each member keeps a single field `a` a tuple pattern,
    // `(a,)`, rather than a parenthesized name.
    syntax::TokenStream wrapper_body =
        syntax::quote("let (#(#members,)*) = self.data; #map_open #stmts _kavro::ser::SerializeMap::end(__kavro_state)",
                      {{"members", members}, {"map_open", map_open}, {"stmts", std::move(stmts)}});
    static const syntax::Template body(R"(
        #wrapper_type
        _kavro::Serializer::serialize_newtype_variant(__serializer, #name, #index, #variant_name, &#wrapper_value))");
    return Fragment{Fragment::Block,
                    body.expand({{"wrapper_type", variant_wrapper_type("__EnumFlatten", wrapper_generics, params,
                                                                       field_types(fields), wrapper_body)},
                                 {"name", name},
                                 {"index", syntax::Literal::integer(external->variant_index, "u32")},
                                 {"variant_name", *external->variant_name},
                                 {"wrapper_value", variant_wrapper_value("__EnumFlatten", params, members)}})};
  }
  if (const auto* internal = std::get_if<StructVariantContext::InternallyTagged>(&context.kind)) {
    // The tag entry borrows the state mutably, so it is `mut` even when every
    // field is skipped.
    static const syntax::Template body(R"(
        let mut __kavro_state = _kavro::Serializer::serialize_map(__serializer, _kavro::#private::None)?;
        _kavro::ser::SerializeMap::serialize_entry(&mut __kavro_state, #tag, #variant_name,)?;
        #stmts
        _kavro::ser::SerializeMap::end(__kavro_state))");
    // Moving the statements is sound because each form returns, so they are consumed once.
    return Fragment{Fragment::Block, body.expand({{"private", private_::Private{}},
                                                  {"tag", syntax::Literal::string(*internal->tag)},
                                                  {"variant_name", *internal->variant_name},
                                                  {"stmts", std::move(stmts)}})};
  }
  return Fragment{Fragment::Block,
                  syntax::quote("#map_open #stmts _kavro::ser::SerializeMap::end(__kavro_state)",
                                {{"map_open", map_open}, {"stmts", std::move(stmts)}})};
}

}  // namespace ser
