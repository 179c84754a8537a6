// Field and variant identifier visitors.
#include "de/identifier.h"

#include <array>
#include <string>
#include <utility>

#include "de/parameters.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/format.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de::identifier {

using fragment::Fragment;
using internals::ast::Style;
using internals::ast::Variant;

namespace {

// `fn METHOD<__E>(self, __value: PARAM_TY) -> ... { BODY }`; no parameter
// type means `(self)` alone.
syntax::TokenStream visit_method(std::string_view method, const syntax::Optional<syntax::TokenStream>& param_ty,
                                 syntax::TokenStream body) {
  // Both templates are parsed once, on first use, and then expanded for each method.
  static const syntax::Template with_value(R"(
      fn #method<__E>(self, __value: #param_ty) -> _kavro::#private::Result<Self::Value, __E>
      where
          __E: _kavro::de::Error,
      {
          #body
      })");
  static const syntax::Template without_value(R"(
      fn #method<__E>(self) -> _kavro::#private::Result<Self::Value, __E>
      where
          __E: _kavro::de::Error,
      {
          #body
      })");
  syntax::Ident name = syntax::Ident::make(method);
  // A body passed with a parameter type may use `__value`. A body passed without one has no such
  // binding and must not mention it.
  if (!param_ty) {
    return without_value.expand({{"method", name}, {"private", private_::Private{}}, {"body", std::move(body)}});
  }
  return with_value.expand(
      {{"method", name}, {"param_ty", *param_ty}, {"private", private_::Private{}}, {"body", std::move(body)}});
}

// The thirteen methods through which a struct with flattened fields keeps
// any primitive key for the flattened fields to read.
syntax::TokenStream collecting_methods() {
  // `content` is the name of the `Content` variant that keeps a value of type `ty`, so the three
  // strings of a row must agree or the generated code will not compile.
  struct Collect {
    const char* method;
    const char* ty;
    const char* content;
  };
  // Each width has its own row, so a key keeps the type the input gave it. The unit method is
  // added after the loop because it has no value to wrap.
  static constexpr std::array<Collect, 12> valued = {{{"visit_bool", "bool", "Bool"},
                                                      {"visit_i8", "i8", "I8"},
                                                      {"visit_i16", "i16", "I16"},
                                                      {"visit_i32", "i32", "I32"},
                                                      {"visit_i64", "i64", "I64"},
                                                      {"visit_u8", "u8", "U8"},
                                                      {"visit_u16", "u16", "U16"},
                                                      {"visit_u32", "u32", "U32"},
                                                      {"visit_u64", "u64", "U64"},
                                                      {"visit_f32", "f32", "F32"},
                                                      {"visit_f64", "f64", "F64"},
                                                      {"visit_char", "char", "Char"}}};
  syntax::TokenStream out;
  // The `visit_u8` row becomes a method that returns `Ok(__Field::__other(Content::U8(__value)))`.
  // The enum's name is fixed here, so these methods suit the `__Field` type from
  // `deserialize_generated`, whose `ignore_variant` then has to declare `__other`.
  for (const Collect& c : valued) {
    out.extend(visit_method(
        c.method, syntax::quote(c.ty),
        syntax::quote("_kavro::#private::Ok(__Field::__other(_kavro::#private::de::Content::#content(__value)))",
                      {{"private", private_::Private{}}, {"content", syntax::Ident::make(c.content)}})));
  }
  out.extend(visit_method(
      "visit_unit", std::nullopt,
      syntax::quote("_kavro::#private::Ok(__Field::__other(_kavro::#private::de::Content::Unit))",
                    {{"private", private_::Private{}}})));
  return out;
}

}  // namespace

// The result is a list of visitor methods without the surrounding impl, which the two callers
// below supply. A name or index that matches yields `this_value::ident`, and anything else runs
// the fallthrough. The same fallthrough tokens go into several methods, so they must compile with
// `__value` as a string, as bytes and, unless other fields are collected, as a `u64`.
Fragment deserialize_identifier(const syntax::TokenStream& this_value, const std::vector<FieldWithAliases>& fields,
                                const std::vector<FieldWithAliases>& by_name_only, bool is_variant,
                                const syntax::Optional<syntax::TokenStream>& fallthrough,
                                const syntax::Optional<syntax::TokenStream>& fallthrough_borrowed,
                                bool collect_other_fields, syntax::Optional<std::string_view> expecting,
                                const syntax::Lifetime& borrowed_lifetime) {
  private_::Private priv;
  std::string expecting_text =
      expecting ? std::string(*expecting) : std::string(is_variant ? "variant identifier" : "field identifier");
  // The default errors refer to a constant `VARIANTS` or `FIELDS`, which must be in scope where
  // the methods are placed; `names_const` writes such a constant. When other fields are collected,
  // `__value` is already a `Content` at this point, so the caller has to pass a fallthrough that
  // takes one.
  syntax::TokenStream fallthrough_arm =
      fallthrough ? *fallthrough
      : is_variant
          ? syntax::quote("_kavro::#private::Err(_kavro::de::Error::unknown_variant(__value, VARIANTS))",
                          {{"private", priv}})
          : syntax::quote("_kavro::#private::Err(_kavro::de::Error::unknown_field(__value, FIELDS))",
                          {{"private", priv}});
  // Without a separate borrowed form, the borrowed methods end in the same arm as the plain ones.
  syntax::TokenStream borrowed_fallthrough = fallthrough_borrowed ? *fallthrough_borrowed : fallthrough_arm;
  // Without a fallthrough an unknown byte name reaches the error as text.
  syntax::TokenStream bytes_to_str;
  // The conversion is for the error text alone: matching has already been done on the raw bytes,
  // so invalid UTF-8 cannot turn into a known name. It is left out when a caller's fallthrough
  // expects bytes, and when collecting has to keep the bytes unchanged.
  if (!fallthrough && !collect_other_fields) {
    bytes_to_str = syntax::quote("let __value = &_kavro::#private::from_utf8_lossy(__value);", {{"private", priv}});
  }
  syntax::TokenStream str_content, borrowed_str_content, bytes_content, borrowed_bytes_content;
  // Each snippet shadows `__value` with a `Content` that keeps the unmatched key. A plain `&str`
  // or `&[u8]` lives no longer than the visitor call, so it is copied, while the borrowed forms
  // point into the input and need no allocation.
  if (collect_other_fields) {
    str_content = syntax::quote(
        "let __value = _kavro::#private::de::Content::String(_kavro::#private::ToString::to_string(__value));",
        {{"private", priv}});
    borrowed_str_content =
        syntax::quote("let __value = _kavro::#private::de::Content::Str(__value);", {{"private", priv}});
    bytes_content =
        syntax::quote("let __value = _kavro::#private::de::Content::ByteBuf(__value.to_vec());", {{"private", priv}});
    borrowed_bytes_content =
        syntax::quote("let __value = _kavro::#private::de::Content::Bytes(__value);", {{"private", priv}});
  }

  syntax::TokenStream str_arms, byte_arms, index_arms;
  // Adds one string arm and one byte-string arm per alias, and returns the `Ok` expression so that
  // the caller can reuse it for an index arm. Aliases `id` and `key` on `__field0` give `"id"` and
  // `"key"` arms, plus `b"id"` and `b"key"`, all with the same result. Nothing else supplies
  // names, so the entry's main name must be in `aliases` too.
  auto name_arms = [&](const FieldWithAliases& entry) {
    syntax::TokenStream ok = syntax::quote("_kavro::#private::Ok(#this_value::#ident)",
                                           {{"private", priv}, {"this_value", this_value}, {"ident", entry.ident}});
    for (const internals::name::Name& alias : *entry.aliases) {
      syntax::quote_into(str_arms, "#name => #ok,", {{"name", alias}, {"ok", ok}});
      syntax::quote_into(byte_arms, "#bytes => #ok,",
                         {{"bytes", syntax::Literal::byte_string(alias.value())}, {"ok", ok}});
    }
    return ok;
  };
  // The index is the entry's position in `fields`, whatever its number of aliases. Reordering this
  // vector changes which number selects which entry. The `u64` suffix fits the type `visit_u64`
  // matches on.
  for (size_t i = 0; i < fields.size(); ++i) {
    syntax::TokenStream ok = name_arms(fields[i]);
    syntax::quote_into(index_arms, "#index => #ok,",
                       {{"index", syntax::Literal::integer(i, "u64")}, {"ok", std::move(ok)}});
  }
  // These entries match by name but get no index arm, so they do not shift the numbers of the
  // others. The returned expression is not needed.
  for (const FieldWithAliases& entry : by_name_only) name_arms(entry);

  static const syntax::Template expecting_method(R"(
      fn expecting(&self, __formatter: &mut _kavro::#private::Formatter) -> _kavro::#private::fmt::Result {
          _kavro::#private::Formatter::write_str(__formatter, #expecting)
      })");
  syntax::TokenStream methods =
      expecting_method.expand({{"private", priv}, {"expecting", syntax::Literal::string(expecting_text)}});
  // The collecting methods include a `visit_u64` of their own, and a second one in the same impl
  // would not compile. So when collecting, a numeric key is kept as content and the index arms are
  // dropped.
  if (collect_other_fields) {
    methods.extend(collecting_methods());
  } else {
    static const syntax::Template invalid_index(R"(
        _kavro::#private::Err(_kavro::de::Error::invalid_value(
            _kavro::de::Unexpected::Unsigned(__value),
            &#message,
        )))");
    // With three fields and no fallthrough, the index 3 fails with the expected text "field index
    // 0 <= i < 3". The count leaves out the entries that match by name alone.
    syntax::TokenStream u64_fallback =
        fallthrough ? *fallthrough
                    : invalid_index.expand({{"private", priv},
                                            {"message", syntax::Literal::string(syntax::format(
                                                            "{} index 0 <= i < {}", is_variant ? "variant" : "field",
                                                            fields.size()))}});
    methods.extend(visit_method("visit_u64", syntax::quote("u64"),
                                syntax::quote("match __value { #arms _ => #fallback, }",
                                              {{"arms", std::move(index_arms)}, {"fallback", u64_fallback}})));
  }
  // The shadowing statements stand inside the `_` arm, so the arms above still compare against the
  // incoming value. The content step follows the rebind, and the fallthrough sees whatever the two
  // left in `__value`.
  static const syntax::Template name_match("match __value { #arms _ => { #rebind #content #fallthrough } }");
  // The arms are handed over where this is their last use.
  bool borrowed = fallthrough_borrowed || collect_other_fields;
  // When the borrowed methods follow, the arms are copied here and moved later. This condition
  // must stay the same as the `if` below, or those methods would be built from arms that were
  // already moved out.
  auto last_use = [borrowed](syntax::TokenStream& arms) { return borrowed ? arms : std::move(arms); };
  methods.extend(visit_method("visit_str", syntax::quote("&str"),
                              name_match.expand({{"arms", last_use(str_arms)},
                                                 {"rebind", syntax::TokenStream{}},
                                                 {"content", str_content},
                                                 {"fallthrough", fallthrough_arm}})));
  methods.extend(visit_method("visit_bytes", syntax::quote("&[u8]"),
                              name_match.expand({{"arms", last_use(byte_arms)},
                                                 {"rebind", bytes_to_str},
                                                 {"content", bytes_content},
                                                 {"fallthrough", fallthrough_arm}})));
  // These two methods are needed when an unmatched borrowed name is handled differently from a
  // short-lived one: it can be kept by reference, or passed on as borrowed. The known names match
  // exactly as in the plain methods.
  if (borrowed) {
    methods.extend(visit_method("visit_borrowed_str",
                                syntax::quote("&#lifetime str", {{"lifetime", borrowed_lifetime}}),
                                name_match.expand({{"arms", std::move(str_arms)},
                                                   {"rebind", syntax::TokenStream{}},
                                                   {"content", borrowed_str_content},
                                                   {"fallthrough", borrowed_fallthrough}})));
    methods.extend(visit_method("visit_borrowed_bytes",
                                syntax::quote("&#lifetime [u8]", {{"lifetime", borrowed_lifetime}}),
                                name_match.expand({{"arms", std::move(byte_arms)},
                                                   {"rebind", bytes_to_str},
                                                   {"content", borrowed_bytes_content},
                                                   {"fallthrough", borrowed_fallthrough}})));
  }
  // The methods are items and not statements, so both callers put them inside an impl through
  // `Stmts` rather than as a braced block.
  return Fragment{Fragment::Block, std::move(methods)};
}

// Builds a private `__Field` enum, a visitor for it and its `Deserialize` impl, so that generated
// code can read a key as a value of type `__Field` and match on it. The names `__Field` and
// `__FieldVisitor` are fixed, so two expansions cannot share one scope.
Fragment deserialize_generated(const std::vector<FieldWithAliases>& fields,
                               const std::vector<FieldWithAliases>& by_name_only, bool has_flatten, bool is_variant,
                               const syntax::Optional<syntax::TokenStream>& ignore_variant,
                               const syntax::Optional<syntax::TokenStream>& fallthrough) {
  // Unknown variant names are not collected, even when `has_flatten` is set.
  bool collect_other_fields = has_flatten && !is_variant;
  // The lifetime is there for the collected `Content`, which may borrow from the input. Without
  // collecting, no variant would use it and Rust would reject the enum.
  syntax::TokenStream lifetime = collect_other_fields ? syntax::quote("<'de>") : syntax::TokenStream{};
  std::vector<syntax::Ident> idents;
  // The enum gets its variants from `fields` and `ignore_variant`. An entry of `by_name_only`
  // therefore has to name one of those, since its own identifier is not declared here.
  for (const FieldWithAliases& field : fields) idents.push_back(field.ident);
  // No separate borrowed fallthrough is passed. When collecting, the borrowed methods still differ
  // through the content they build, and then run the same `fallthrough`.
  Fragment methods = deserialize_identifier(syntax::quote("__Field"), fields, by_name_only, is_variant, fallthrough,
                                            std::nullopt, collect_other_fields, std::nullopt);
  // The variants are named after hidden bindings such as `__field0`, which would otherwise trigger
  // the naming lint. An absent `ignore_variant` expands to nothing.
  static const syntax::Template block(R"(
      #[allow(non_camel_case_types)]
      #[doc(hidden)]
      enum __Field #lifetime {
          #(#ident,)*
          #ignore_variant
      }
      #[doc(hidden)]
      struct __FieldVisitor;
      #[automatically_derived]
      impl<'de> _kavro::de::Visitor<'de> for __FieldVisitor {
          type Value = __Field #lifetime;
          #methods
      }
      #[automatically_derived]
      impl<'de> _kavro::Deserialize<'de> for __Field #lifetime {
          #[inline]
          fn deserialize<__D>(__deserializer: __D) -> _kavro::#private::Result<Self, __D::Error>
          where
              __D: _kavro::Deserializer<'de>,
          {
              _kavro::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
          }
      })");
  return Fragment{Fragment::Block, block.expand({{"lifetime", lifetime},
                                                 {"ident", idents},
                                                 {"ignore_variant", ignore_variant},
                                                 {"methods", fragment::Stmts{std::move(methods)}},
                                                 {"private", private_::Private{}}})};
}

// The list is flat and includes aliases, so a position in it is not an entry's index: entries with
// the names `a`, `b` and then `c` give `&["a", "b", "c"]`, where `c` has index 1. The visitor's
// errors use it to list what would have been accepted.
syntax::TokenStream names_const(std::string_view constant, const std::vector<FieldWithAliases>& entries) {
  std::vector<internals::name::Name> names;
  for (const FieldWithAliases& entry : entries) names.insert(names.end(), entry.aliases->begin(), entry.aliases->end());
  return syntax::quote("#[doc(hidden)] const #constant: &'static [&'static str] = &[#(#name),*];",
                       {{"constant", syntax::Ident::make(constant)}, {"name", names}});
}

// Here the user's own enum is the identifier type, so the visitor builds its variants directly and
// no `__Field` enum is declared. The last variant may act as a catch-all, and the rest are matched
// by name or position.
Fragment deserialize_custom(const Parameters& params, const std::vector<Variant>& variants,
                            const internals::attr::Container& container_attrs) {
  bool is_variant;
  // The caller must have established that the container is a field or variant identifier. Any
  // other kind ends in the panic, so `is_variant` is set whenever execution goes on.
  switch (container_attrs.identifier()) {
    case internals::attr::Identifier::Field:
      is_variant = false;
      break;
    case internals::attr::Identifier::Variant:
      is_variant = true;
      break;
    default:
      syntax::panic("internal error: entered unreachable code");
  }
  private_::Private priv;
  syntax::TokenStream this_type = syntax::to_token_stream(params.this_type);
  syntax::TokenStream this_value = syntax::to_token_stream(params.this_value);

  // Counts the leading variants that are matched by name. A catch-all is excluded, so its own name
  // gets no arm and is treated like any other unknown identifier.
  size_t ordinary = variants.size();
  syntax::Optional<syntax::TokenStream> fallthrough;
  syntax::Optional<syntax::TokenStream> fallthrough_borrowed;
  if (!variants.empty()) {
    const Variant& last = variants.back();
    // Only the last variant is examined, so a catch-all has to be declared last. This form ignores
    // `__value`, which lets one expression serve strings, bytes and indices, and no borrowed
    // version is needed.
    if (last.attrs.other()) {
      ordinary = variants.size() - 1;
      fallthrough = syntax::quote("_kavro::#private::Ok(#this_value::#last)",
                                  {{"private", priv}, {"this_value", this_value}, {"last", last.ident}});
    } else if (last.style == Style::Newtype) {
      ordinary = variants.size() - 1;
      // The last variant takes any other identifier, deserialized from the
      // identifier itself.
      static const syntax::Template from_identifier(R"(
          _kavro::#private::Result::map(
              _kavro::Deserialize::deserialize(_kavro::#private::de::IdentifierDeserializer::from(#value)),
              #this_value::#last))");
      // For variants `A`, `B` and `Rest(T)`, `ordinary` is 2: index 0 gives `A`, 1 gives `B`, and
      // 7 is passed to `T`'s own `Deserialize`, whose result is wrapped in `Rest`. If `T` rejects
      // the identifier, that error is returned.
      fallthrough = from_identifier.expand({{"private", priv},
                                            {"value", syntax::quote("__value")},
                                            {"this_value", this_value},
                                            {"last", last.ident}});
      // `Borrowed` marks a value that lives as long as the input, so the newtype's field can hold
      // a reference into it. Setting this also turns on the two borrowed visitor methods.
      fallthrough_borrowed = from_identifier.expand(
          {{"private", priv},
           {"value", syntax::quote("_kavro::#private::de::Borrowed(__value)", {{"private", priv}})},
           {"this_value", this_value},
           {"last", last.ident}});
    }
  }

  std::vector<FieldWithAliases> entries;
  for (size_t i = 0; i < ordinary; ++i) {
    // The entry points at the variant's alias list and does not copy it, so `variants` must
    // outlive `entries`.
    entries.push_back(FieldWithAliases{variants[i].ident, &variants[i].attrs.aliases()});
  }
  syntax::TokenStream names;
  // The constant is used by the unknown-name errors, which a fallthrough replaces. Leaving it out
  // then avoids an unused item in the generated code.
  if (!fallthrough) names = names_const(is_variant ? "VARIANTS" : "FIELDS", entries);

  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  syntax::Lifetime delife = params.borrowed_lifetimes.de_lifetime();
  // With a `'static` visitor the borrowed input lives for `'static` too;
  // there is no `'de` in scope to name.
  Fragment methods = deserialize_identifier(this_value, entries, {}, is_variant, fallthrough, fallthrough_borrowed,
                                            false, container_attrs.expecting(), delife);
  // The visitor repeats the container's generics because an item nested in a function cannot use
  // the outer function's parameters. The two markers keep those generics in use. The last line has
  // no semicolon, so its `Result` is the value of the whole block, and it expects `__deserializer`
  // to be in scope.
  static const syntax::Template block(R"(
      #names_const
      #[doc(hidden)]
      struct __FieldVisitor #de_impl_generics #where_clause {
          marker: _kavro::#private::PhantomData<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData<&#delife ()>,
      }
      #[automatically_derived]
      impl #de_impl_generics _kavro::de::Visitor<#delife> for __FieldVisitor #de_ty_generics #where_clause {
          type Value = #this_type #ty_generics;
          #methods
      }
      let __visitor = __FieldVisitor {
          marker: _kavro::#private::PhantomData::<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData,
      };
      _kavro::Deserializer::deserialize_identifier(__deserializer, __visitor))");
  // `names` is empty when there is a fallthrough, and `#names_const` then adds nothing.
  return Fragment{Fragment::Block, block.expand({{"names_const", names},
                                                 {"de_impl_generics", generics.de_impl_generics},
                                                 {"de_ty_generics", generics.de_type_generics},
                                                 {"ty_generics", generics.type_generics},
                                                 {"where_clause", generics.where_clause},
                                                 {"this_type", this_type},
                                                 {"delife", delife},
                                                 {"private", priv},
                                                 {"methods", fragment::Stmts{std::move(methods)}}})};
}

}  // namespace de::identifier
