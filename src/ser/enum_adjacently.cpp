// Adjacently tagged variant bodies.
#include "ser/enum_adjacently.h"

#include <vector>

#include "bound.h"
#include "fragment.h"
#include "internals/ast.h"
#include "private.h"
#include "ser/arm_bindings.h"
#include "ser/field_statements.h"
#include "ser/parameters.h"
#include "ser/serialize_with.h"
#include "ser/variant_content.h"
#include "ser/variant_context.h"
#include "ser/variant_wrapper.h"
#include "syntax/derive_input.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser::enum_adjacently {

using fragment::Fragment;
using internals::ast::Field;
using internals::ast::Style;
using internals::ast::Variant;

// Works in two ways. An effectively unit variant and a newtype variant without a custom function
// return their finished body from the switch. The others first build `inner`, the code that writes
// the content alone, and then place it in the `serialize` of a local wrapper type, because the
// content entry needs a single value to serialize.
Fragment serialize_adjacently_tagged_variant(const Parameters& params, const Variant& variant,
                                             const internals::attr::Container& container_attrs,
                                             uint32_t variant_index, const std::string& tag,
                                             const std::string& content) {
  const internals::name::Name& type_name = container_attrs.name().serialize_name();
  const internals::name::Name& variant_name = variant.attrs.name().serialize_name();
  syntax::Literal tag_literal = syntax::Literal::string(tag);
  syntax::Literal content_literal = syntax::Literal::string(content);
  // The tag's value carries the enum's name and the variant's index beside the variant's name,
  // instead of being a plain string.
  static const syntax::Template variant_tag(R"(
      &_kavro::#private::ser::AdjacentlyTaggedEnumVariant {
          enum_name: #type_name,
          variant_index: #index,
          variant_name: #variant_name,
      })");
  syntax::TokenStream tag_value = variant_tag.expand({{"private", private_::Private{}},
                                                      {"type_name", type_name},
                                                      {"index", syntax::Literal::integer(variant_index, "u32")},
                                                      {"variant_name", variant_name}});

  // A placeholder: the paths that reach the wrapper code below replace it, and the remaining ones
  // return first.
  Fragment inner{Fragment::Expression, {}};
  // Tested before the style, so a unit variant with a custom function also gets a content entry.
  if (const syntax::ExprPath* with = variant.attrs.serialize_with()) {
    inner = Fragment{Fragment::Expression,
                     syntax::quote("_kavro::Serialize::serialize(#wrap, __serializer)",
                                   {{"wrap", wrap_serialize_variant_with(params, *with, variant)}})};
  } else {
    // The body follows the effective style, while the arm's pattern follows the declared one; the
    // two need not agree.
    switch (effective_style(variant)) {
      case Style::Unit:
        // With no content to write, the struct holds the tag alone.
        return serialize_tag_struct(type_name, tag_literal, tag_value);
      case Style::Newtype: {
        const Field& field = variant.fields[0];
        // One field is already a single value, so it is written as the content directly, without a
        // wrapper. The length 2 counts the tag and the content. The call for the content takes the
        // field's span, so a type that cannot be serialized is reported there.
        static const syntax::Template body(R"(
            let mut __struct = _kavro::Serializer::serialize_struct(__serializer, #type_name, 2)?;
            _kavro::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #tag_value)?;
            #func(&mut __struct, #content, #expr)?;
            _kavro::ser::SerializeStruct::end(__struct))");
        return Fragment{
            Fragment::Block,
            body.expand({{"type_name", type_name},
                         {"tag", tag_literal},
                         {"tag_value", tag_value},
                         {"func", syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::ser::SerializeStruct::serialize_field")},
                         {"content", content_literal},
                         {"expr", newtype_field_expr(params, field)}})};
      }
      case Style::Tuple:
        // The untagged context leaves the variant's identity out of the content, since the tag
        // entry already holds it.
        inner = serialize_tuple_variant(TupleVariantContext{TupleVariantContext::Untagged{}}, params, variant.fields);
        break;
      case Style::Struct:
        inner = serialize_struct_variant(StructVariantContext{StructVariantContext::Untagged{}}, params,
                                         variant.fields, variant_name);
        break;
    }
  }

  // The wrapper's `serialize` reaches the fields through the arm's own
  // bindings.
  std::vector<syntax::TokenStream> bindings = arm_bindings(variant);
  // A unit variant without a custom function should have returned from the switch; getting here
  // means effective_style disagreed with the declared style.
  if (variant.style == Style::Unit && !variant.attrs.serialize_with()) {
    syntax::panic("internal error: entered unreachable code");
  }
  // The extra lifetime is for the references to the bound fields. Without bindings nothing would
  // use it, and Rust rejects a type with an unused lifetime parameter.
  syntax::Generics wrapper_generics =
      bindings.empty() ? params.generics : bound::with_lifetime_bound(params.generics, "'__a");
  // Unpacks the wrapper's data under the names the arm uses, so `inner` reads the same whether it
  // stands in the arm or in the wrapper. The comma after each name keeps a single binding a tuple,
  // `(a,)`, and no bindings give `()`. The lint is silenced because a bound field may go unread,
  // for instance when it is skipped.
  syntax::TokenStream wrapper_body =
      syntax::quote("#[allow(unused_variables)] let (#(#bindings,)*) = self.data; #inner",
                    {{"bindings", bindings}, {"inner", fragment::Stmts{std::move(inner)}}});
  static const syntax::Template body(R"(
      #wrapper_type
      let mut __struct = _kavro::Serializer::serialize_struct(__serializer, #type_name, 2)?;
      _kavro::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #tag_value)?;
      _kavro::ser::SerializeStruct::serialize_field(&mut __struct, #content, &#wrapper_value)?;
      _kavro::ser::SerializeStruct::end(__struct))");
  // The type and the value have to agree on the name `__AdjacentlyTagged` and on the order of the
  // fields; field_types and arm_bindings both start from variant.fields. The type is declared
  // inside the arm's block, so several arms can reuse the name.
  return Fragment{Fragment::Block,
                  body.expand({{"wrapper_type", variant_wrapper_type("__AdjacentlyTagged", wrapper_generics, params,
                                                                     field_types(variant.fields), wrapper_body)},
                               {"type_name", type_name},
                               {"tag", tag_literal},
                               {"tag_value", tag_value},
                               {"content", content_literal},
                               {"wrapper_value", variant_wrapper_value("__AdjacentlyTagged", params, bindings)}})};
}

}  // namespace ser::enum_adjacently
