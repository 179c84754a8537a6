// The shared sequence body.
#include "de/seq.h"

#include <string>
#include <utility>

#include "de/field_values.h"
#include "de/parameters.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/quote.h"

namespace de {

using internals::ast::Field;
using internals::attr::Default;

// Wraps a finished body in the method's signature. `reads_elements` must agree with that body:
// with the `_` parameter there is no `__seq` for an element read to borrow, and without a read
// `mut __seq` would be an unused binding.
syntax::TokenStream visit_seq_method(const Parameters& params, bool reads_elements, fragment::Fragment body) {
  static const syntax::Template method(R"(
      #[inline]
      fn visit_seq<__A>(self, #seq_param: __A) -> _kavro::#private::Result<Self::Value, __A::Error>
      where
          __A: _kavro::de::SeqAccess<#delife>,
      {
          #body
      })");
  return method.expand({{"seq_param", reads_elements ? syntax::quote("mut __seq") : syntax::quote("_")},
                        {"private", private_::Private{}},
                        {"delife", params.borrowed_lifetimes.de_lifetime()},
                        {"body", fragment::Stmts{std::move(body)}}});
}

// Binds `__default` once for all the fields that fall back to it. The caller must place the
// binding ahead of every expression that reads `__default.member`, such as those of
// `expr_is_missing_seq`.
syntax::TokenStream let_default(const internals::attr::Container& container_attrs,
                                const syntax::Optional<syntax::TokenStream>& value_type) {
  const Default& container_default = container_attrs.default_();
  switch (container_default.kind()) {
    case Default::Kind::Default:
      return syntax::quote("let __default: #ty = _kavro::#private::Default::default();",
                           {{"ty", value_type ? *value_type : syntax::quote("Self::Value")},
                            {"private", private_::Private{}}});
    case Default::Kind::Path: {
      // The statement takes the span of the user's path, so a wrong return type or a missing
      // function is reported at the attribute instead of at the derive.
      syntax::Span span = syntax::first_span_of(*container_default.path());
      return syntax::quote_spanned(span, "let __default: #ty = #path();",
                                   {{"ty", value_type ? *value_type : syntax::quote_spanned(span, "Self::Value")},
                                    {"path", *container_default.path()}});
    }
    case Default::Kind::None:
      break;
  }
  // An empty stream lets callers splice the result in without asking whether a default exists.
  return {};
}

// Tries three sources in turn: the field's own default, the same member of the container's
// default, then an error. The field's default wins even when the container has one too.
syntax::TokenStream expr_is_missing_seq(size_t index, const Field& field,
                                        const internals::attr::Container& container_attrs,
                                        std::string_view expecting) {
  const Default& field_default = field.attrs.default_();
  switch (field_default.kind()) {
    case Default::Kind::Default:
      return syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::#private::Default::default()",
                                   {{"private", private_::Private{}}});
    case Default::Kind::Path:
      return call_default_path(*field_default.path());
    case Default::Kind::None:
      break;
  }
  // Moves the single member out of `__default`, which relies on `let_default` having written the
  // binding for the same container attributes.
  if (!container_attrs.default_().is_none()) return syntax::quote("__default.#member", {{"member", field.member}});
  // A `return` fits where a value of any type is expected, so it can stand as a match arm. `index`
  // is also the number of elements already read: if the second of two elements is missing, the
  // error reports length 1.
  return syntax::quote("return _kavro::#private::Err(_kavro::de::Error::invalid_length(#index, &#expecting))",
                       {{"private", private_::Private{}},
                        {"index", syntax::Literal::integer(index, "usize")},
                        {"expecting", syntax::Literal::string(expecting)}});
}

// Writes one `let` per field in declaration order and then builds the value from those bindings.
// Reading in that order is what ties each element's position to its field.
fragment::Fragment deserialize_seq(const syntax::TokenStream& type_path, const Parameters& params,
                                   const std::vector<Field>& fields, bool is_struct,
                                   const internals::attr::Container& container_attrs, std::string_view expecting) {
  // Only fields that take an element count towards the text. Three fields with one skipped give
  // "with 2 elements", and a single one gives the singular "with 1 element".
  size_t deserialized = 0;
  for (const Field& field : fields) deserialized += field.attrs.skip_deserializing() ? 0 : 1;
  std::string len_text = deserialized == 1 ? syntax::format("{} with 1 element", expecting)
                                           : syntax::format("{} with {} elements", expecting, deserialized);
  len_text = expecting_text(std::move(len_text), container_attrs);

  // One stream for all the fields' statements: a struct of many fields
  // would otherwise hold a stream per field until the last is made.
  syntax::TokenStream statements;
  std::vector<syntax::Ident> bindings;
  std::vector<syntax::Member> members;
  // `i` counts all fields and names the binding, while `index` counts only those read from the
  // sequence. If the middle one of three fields is skipped, the last has `i` 2 but `index` 1, the
  // length its error must report.
  size_t index = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    syntax::Ident var = field_i(i);
    bindings.push_back(var);
    members.push_back(field.member);
    // A skipped field consumes no element and leaves `index` alone, yet it still needs a binding
    // because the constructor below lists every field.
    if (field.attrs.skip_deserializing()) {
      syntax::quote_into(statements, "let #var = #default;",
                         {{"var", var}, {"default", fragment::Expr{expr_is_missing(field, container_attrs)}}});
      continue;
    }
    syntax::TokenStream visit;
    if (const syntax::ExprPath* with = field.attrs.deserialize_with()) {
      // The wrapper's tokens are placed inside the field's own block, so wrappers of several
      // fields do not clash. `Option::map` unpacks the value but leaves `None` as it is, and the
      // shared match below still sees the end of the sequence.
      auto [wrapper, wrapper_ty] = wrap_deserialize_field_with(params, *field.ty, *with);
      static const syntax::Template through_wrapper(R"({
          #wrapper
          _kavro::#private::Option::map(
              _kavro::de::SeqAccess::next_element::<#wrapper_ty>(&mut __seq)?,
              |__wrap| __wrap.value)
      })");
      visit = through_wrapper.expand(
          {{"wrapper", std::move(wrapper)}, {"wrapper_ty", wrapper_ty}, {"private", private_::Private{}}});
    } else {
      // Only the call's path carries the field's span, so an unmet `Deserialize` bound is reported
      // at the field. The argument and the `?` are appended without that span.
      visit = syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::de::SeqAccess::next_element::<#ty>",
                                    {{"ty", *field.ty}});
      syntax::quote_into(visit, "(&mut __seq)?");
    }
    // `None` means that the sequence has ended. An earlier field's default does not stop the
    // reading, so the later fields ask again and each resolves its own missing value.
    static const syntax::Template element(R"(
        let #var = match #visit {
            _kavro::#private::Some(__value) => __value,
            _kavro::#private::None => #missing,
        };)");
    element.expand_into(statements, {{"var", var},
                                     {"visit", std::move(visit)},
                                     {"private", private_::Private{}},
                                     {"missing", expr_is_missing_seq(index, field, container_attrs, len_text)}});
    ++index;
  }

  // The braced form pairs `members` with `bindings` by position, so both lists get one entry for
  // each field, skipped ones included. The parenthesized form has no member names and depends on
  // the field order alone.
  syntax::TokenStream result =
      is_struct ? syntax::quote("#type_path { #(#member: #var),* }",
                                {{"type_path", type_path}, {"member", members}, {"var", bindings}})
                : syntax::quote("#type_path(#(#var),*)", {{"type_path", type_path}, {"var", bindings}});
  // `__default` is bound before the field statements because skipped fields and `None` arms may
  // move members out of it.
  return fragment::Fragment{
      fragment::Fragment::Block,
      syntax::quote("#let_default #statements _kavro::#private::Ok(#result)",
                    {{"let_default", let_default(container_attrs)},
                     {"statements", std::move(statements)},
                     {"private", private_::Private{}},
                     {"result", construct_result(params, result)}})};
}

}  // namespace de
