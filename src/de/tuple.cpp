// Tuple structs, newtype structs and tuple variants.
#include "de/tuple.h"

#include <string>
#include <utility>

#include "de/field_values.h"
#include "de/parameters.h"
#include "de/seq.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de::tuple {

using internals::ast::Field;

// Writes the Rust code that reads unnamed fields, of a struct or of an enum variant, in order from
// a sequence. `deserialize` first gathers the visitor's methods: a `visit_seq` in every mode, and
// a `visit_newtype_struct` when a struct has exactly one field. It then picks the call that hands
// the visitor over and joins the pieces into one block. `deserialize_newtype_struct` is given the
// same type path as the sequence reader, so both methods construct the same type.
fragment::Fragment deserialize(const Parameters& params, const std::vector<Field>& fields,
                               const internals::attr::Container& container_attrs, TupleMode mode) {
  // Elements of a sequence carry no keys for a flattened field to collect. A flattened field that
  // is also skipped passes, as `has_flatten` leaves it out.
  if (has_flatten(fields)) syntax::panic("tuples and tuple variants cannot have flatten fields");
  size_t field_count = 0;
  // Skipped fields do not count towards the length announced to the deserializer: `S(A, B, C)`
  // with `B` skipped gives 2.
  for (const Field& field : fields) field_count += field.attrs.skip_deserializing() ? 0 : 1;

  syntax::TokenStream path = type_path(params, mode.variant);
  // `mode.variant` is null in the `Tuple` mode, so the kind is tested before the variant's name is
  // read.
  std::string expecting = expecting_text(
      mode.kind == TupleMode::Kind::Tuple
          ? syntax::format("tuple struct {}", params.type_name())
          : syntax::format("tuple variant {}::{}", params.type_name(), mode.variant->text),
      container_attrs);
  // A newtype struct is also read from the deserializer's newtype form,
  // even when its one field is skipped.
  bool is_newtype = mode.kind == TupleMode::Kind::Tuple && fields.size() == 1;

  syntax::TokenStream methods;
  if (is_newtype) methods.extend(deserialize_newtype_struct(path, params, fields[0], container_attrs));
  methods.extend(visit_seq_method(params, field_count != 0,
                                  deserialize_seq(path, params, fields, false, container_attrs, expecting)));

  syntax::Literal count = syntax::Literal::integer(field_count, "usize");
  syntax::TokenStream value = visitor_value(params);
  const internals::name::Name& name = container_attrs.name().deserialize_name();
  syntax::TokenStream dispatch;
  // Each call relies on a name the surrounding generated code must bind: `__variant` for an
  // externally tagged variant, `__deserializer` otherwise.
  switch (mode.kind) {
    case TupleMode::Kind::Tuple:
      // The newtype call takes no count, so a lone skipped field goes this way although
      // `field_count` is 0; `S()` asks for a tuple struct of length 0.
      dispatch = is_newtype
                     ? syntax::quote("_kavro::Deserializer::deserialize_newtype_struct(__deserializer, #name, #value)",
                                     {{"name", name}, {"value", value}})
                     : syntax::quote(
                           "_kavro::Deserializer::deserialize_tuple_struct(__deserializer, #name, #count, #value)",
                           {{"name", name}, {"count", count}, {"value", value}});
      break;
    case TupleMode::Kind::ExternallyTagged:
      dispatch = syntax::quote("_kavro::de::VariantAccess::tuple_variant(__variant, #count, #value)",
                               {{"count", count}, {"value", value}});
      break;
    case TupleMode::Kind::Untagged:
      dispatch = syntax::quote("_kavro::Deserializer::deserialize_tuple(__deserializer, #count, #value)",
                               {{"count", count}, {"value", value}});
      break;
  }
  return fragment::Fragment{fragment::Fragment::Block,
                            syntax::quote("#visitor_struct #visitor_impl #dispatch",
                                          {{"visitor_struct", visitor_struct(params)},
                                           {"visitor_impl", visitor_impl(params, expecting, std::move(methods))},
                                           {"dispatch", std::move(dispatch)}})};
}

// Chooses the expression for `__field0`, then wraps it in one method. The field must be the
// struct's only one, as the constructor call has a single argument. Skipping is tested first, so a
// skipped field's `deserialize_with` function is not called here.
syntax::TokenStream deserialize_newtype_struct(const syntax::TokenStream& type_path, const Parameters& params,
                                               const Field& field,
                                               const internals::attr::Container& container_attrs) {
  syntax::TokenStream skipped_input;
  syntax::TokenStream value;
  if (field.attrs.skip_deserializing()) {
    // The input is still consumed, as any value the deserializer hands over
    // must be; nothing of it is kept, so the field's type needs no bound.
    skipped_input =
        syntax::quote("let _ = <_kavro::de::IgnoredAny as _kavro::Deserialize>::deserialize(__e)?; #let_default",
                      {{"let_default", let_default(container_attrs)}});
    value = syntax::to_token_stream(fragment::Expr{expr_is_missing(field, container_attrs)});
  } else if (const syntax::ExprPath* with = field.attrs.deserialize_with()) {
    // `__e` is ours, at the call site; the call's punctuation is the path's.
    value = syntax::quote_spanned(syntax::first_span_of(*with), "#path(#e)?", {{"path", *with}, {"e", syntax::Ident::make("__e")}});
  } else {
    // Only the path takes the field's span, so a compiler error about a type without `Deserialize`
    // points at the field.
    value = syntax::quote_spanned(syntax::first_span_of(*field.source), "<#ty as _kavro::Deserialize>::deserialize", {{"ty", *field.ty}});
    syntax::quote_into(value, "(__e)?");
  }
  syntax::TokenStream result =
      construct_result(params, syntax::quote("#type_path(__field0)", {{"type_path", type_path}}));
  // The skipped input is read before `__field0` is bound, so a failed read returns before the
  // default is used. The written type makes a default or a custom function's result match the
  // field.
  static const syntax::Template method(R"(
      #[inline]
      fn visit_newtype_struct<__E>(self, __e: __E) -> _kavro::#private::Result<Self::Value, __E::Error>
      where
          __E: _kavro::Deserializer<#delife>,
      {
          #skipped_input
          let __field0: #ty = #value;
          _kavro::#private::Ok(#result)
      })");
  return method.expand({{"skipped_input", skipped_input},
                        {"private", private_::Private{}},
                        {"delife", params.borrowed_lifetimes.de_lifetime()},
                        {"ty", *field.ty},
                        {"value", value},
                        {"result", result}});
}

}  // namespace de::tuple
