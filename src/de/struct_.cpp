// Braced structs and struct variants.
#include "de/struct_.h"

#include <set>
#include <string>
#include <utility>

#include "de/field_values.h"
#include "de/identifier.h"
#include "de/parameters.h"
#include "de/seq.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/quote.h"

namespace de::struct_ {

using fragment::Fragment;
using internals::ast::Field;

namespace {

// Tells which fields have a key of their own. Skipped fields have none, and a flattened field
// receives the keys that nobody else takes, so neither kind appears in `__Field` or `FIELDS`.
bool is_kept(const Field& field) { return !field.attrs.skip_deserializing() && !field.attrs.flatten(); }

// Appends the arm that reads one field's value into its slot. The arm matches a `__Field` variant
// and not a text, so all names of the field share it.
void write_value_arm(const Parameters& params, const Field& field, const syntax::Ident& var, syntax::TokenStream& out) {
  private_::Private priv;
  syntax::TokenStream visit;
  if (const syntax::ExprPath* with = field.attrs.deserialize_with()) {
    auto [wrapper, wrapper_ty] = wrap_deserialize_field_with(params, *field.ty, *with);
    // The match returns the reader's error unchanged, where `?` would put it through a conversion.
    // Keeping the wrapper's tokens inside the block stops the wrappers of different fields from
    // clashing.
    static const syntax::Template through_wrapper(R"({
        #wrapper
        match _kavro::de::MapAccess::next_value::<#wrapper_ty>(&mut __map) {
            _kavro::#private::Ok(__wrapper) => __wrapper.value,
            _kavro::#private::Err(__err) => {
                return _kavro::#private::Err(__err);
            }
        }
    })");
    visit = through_wrapper.expand({{"wrapper", std::move(wrapper)}, {"wrapper_ty", wrapper_ty}, {"private", priv}});
  } else {
    // As in the sequence body, the field's span covers the call path only, so that a missing
    // `Deserialize` implementation points at the field.
    visit = syntax::quote_spanned(syntax::first_span_of(*field.source), "_kavro::de::MapAccess::next_value::<#ty>",
                                  {{"ty", *field.ty}});
    syntax::quote_into(visit, "(&mut __map)?");
  }
  // The slot is tested before the value is read, so a repeated key fails without reading its
  // second value. Since aliases share the slot, a field named `a` with alias `b` also fails when
  // the input has both keys; the error gives the field's main name, whichever key came second.
  static const syntax::Template arm(R"(
      __Field::#var => {
          if _kavro::#private::Option::is_some(&#var) {
              return _kavro::#private::Err(<__A::Error as _kavro::de::Error>::duplicate_field(#name));
          }
          #var = _kavro::#private::Some(#visit);
      })");
  arm.expand_into(out, {{"var", var},
                        {"private", priv},
                        {"name", field.attrs.name().deserialize_name()},
                        {"visit", std::move(visit)}});
}

// What each field read from its own key adds to the map body: its optional
// slot, its arm of the key match, and the unwrapping of its slot once the
// keys are read. Each goes straight into one stream for all the fields, so
// that a struct of many fields holds no stream per field.
struct SlotStatements {
  // Goes first in the map body, ahead of the key loop that fills the slots. It is empty exactly
  // when no field has been added, which `deserialize_map` uses as its test for having no keyed
  // fields.
  syntax::TokenStream declare;
  // One arm per added field. The arms must cover the kept variants of `__Field`, or the generated
  // match is not exhaustive.
  syntax::TokenStream value_arms;
  // Goes after the key loop and after `__default`, because the value of a missing field may come
  // from there.
  syntax::TokenStream unwrap;

  // Writes all three parts for one field under the same `slot` name, which keeps the declaration,
  // the arm and the unwrapping in step. Call it once per field, since a second call would repeat
  // the arm.
  void add(const Parameters& params, const Field& field, const syntax::Ident& slot,
           const internals::attr::Container& container_attrs) {
    private_::Private priv;
    static const syntax::Template declare_slot(R"(
        let mut #slot: _kavro::#private::Option<#slot_type> = _kavro::#private::None;)");
    // The slot has the field's own type even when a user function reads it, because the value has
    // been taken out of the wrapper before it is stored.
    declare_slot.expand_into(declare, {{"slot", slot}, {"slot_type", *field.ty}, {"private", priv}});
    write_value_arm(params, field, slot, value_arms);
    // Shadows the optional slot with its plain value, so the final constructor can use the same
    // name. The missing case is written as a match arm and may either yield a default or return an
    // error.
    static const syntax::Template unwrap_slot(R"(
        let #slot = match #slot { _kavro::#private::Some(#slot) => #slot, _kavro::#private::None => #missing };)");
    unwrap_slot.expand_into(unwrap, {{"slot", slot},
                                     {"missing", fragment::Match{expr_is_missing(field, container_attrs)}},
                                     {"private", priv}});
  }
};

// A struct's own internal tag key, which its Serialize writes in front of
// the fields: where unknown keys are denied it is named, to be read back and
// ignored, unless a field takes that name. Flattened fields are handed every
// key that no field takes, the tag key too. An enum's tag never reaches its
// variants.
std::set<internals::name::Name> ignored_tag_key(const std::vector<FieldWithAliases>& kept,
                                                const internals::attr::Container& container_attrs, StructMode mode,
                                                bool has_flatten) {
  // Each condition rules out a case that needs no special key: where unknown keys are allowed the
  // tag is ignored like any other, and with flattened fields it is collected with the rest.
  const internals::attr::TagType& tag = container_attrs.tag();
  if (mode.kind != StructMode::Kind::Struct || tag.kind() != internals::attr::TagType::Kind::Internal ||
      !container_attrs.deny_unknown_fields() || has_flatten) {
    return {};
  }
  internals::name::Name key(tag.tag(), syntax::Span::call_site());
  // Aliases count as well. With the tag `type` and a field that has the alias `type`, the result
  // is empty and the key is read into that field; otherwise one key would select two variants.
  for (const FieldWithAliases& field : kept) {
    if (field.aliases->contains(key)) return {};
  }
  return {key};
}

}  // namespace

// Chooses what happens to a key that no field takes. It is kept for the flattened fields, ignored,
// ignored only if it is one of `ignored_keys`, or, when no branch applies, left to fail in the
// identifier visitor.
fragment::Stmts deserialize_field_identifier(const std::vector<FieldWithAliases>& kept,
                                             const std::set<internals::name::Name>& ignored_keys,
                                             const internals::attr::Container& container_attrs, bool has_flatten) {
  private_::Private priv;
  syntax::Optional<syntax::TokenStream> ignore_variant;
  syntax::Optional<syntax::TokenStream> fallthrough;
  std::vector<FieldWithAliases> by_name_only;
  // Tested first because flattened fields need the unknown keys even where such keys are denied.
  // In that case the denial happens later, on the entries that remain after the flattened fields
  // have been read.
  if (has_flatten) {
    ignore_variant = syntax::quote("__other(_kavro::#private::de::Content<'de>),", {{"private", priv}});
    fallthrough = syntax::quote("_kavro::#private::Ok(__Field::__other(__value))", {{"private", priv}});
  } else if (!container_attrs.deny_unknown_fields()) {
    ignore_variant = syntax::quote("__ignore,");
    fallthrough = syntax::quote("_kavro::#private::Ok(__Field::__ignore)", {{"private", priv}});
  } else if (!ignored_keys.empty()) {
    ignore_variant = syntax::quote("__ignore,");
    // The listed keys select `__ignore` by name and there is still no fallthrough, so other
    // unknown keys keep failing. The entry points at the caller's set, which must stay alive
    // during the call.
    by_name_only.push_back(FieldWithAliases{syntax::Ident::make("__ignore"), &ignored_keys});
  }
  return fragment::Stmts{
      identifier::deserialize_generated(kept, by_name_only, has_flatten, false, ignore_variant, fallthrough)};
}

// Writes a body that reads the entries in whatever order they arrive and only then settles missing
// fields. `has_flatten` and `ignores_named_keys` must match what `deserialize_field_identifier`
// was given, because the arms written here name or rely on the `__other` and `__ignore` variants
// declared there.
Fragment deserialize_map(const syntax::TokenStream& type_path, const Parameters& params,
                         const std::vector<Field>& fields, bool ignores_named_keys,
                         const internals::attr::Container& container_attrs, bool has_flatten) {
  private_::Private priv;
  // Fields read from their own keys wait in optional slots; flattened ones
  // are read from the entries that no field's key took.
  SlotStatements slots;
  // This list, `flattened_types` and `flattened_functions` run in parallel: the repeated statement
  // in the body takes the same position from each.
  std::vector<syntax::Ident> flattened;
  std::vector<syntax::TokenStream> flattened_types, flattened_functions;
  // `members` and `values` get one entry for each field, skipped and flattened ones included,
  // because the constructor must name them all.
  std::vector<syntax::Member> members;
  std::vector<syntax::TokenStream> values;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    syntax::Ident var = field_i(i);
    members.push_back(field.member);
    // No key can reach a skipped field, so it gets no slot. Its default is evaluated inside the
    // constructor, after `__default` has been bound.
    if (field.attrs.skip_deserializing()) {
      values.push_back(syntax::to_token_stream(fragment::Expr{expr_is_missing(field, container_attrs)}));
      continue;
    }
    values.push_back(syntax::to_token_stream(var));
    if (field.attrs.flatten()) {
      flattened.push_back(var);
      flattened_types.push_back(syntax::to_token_stream(*field.ty));
      // The user's function can be called directly here, since a flattened field is handed a
      // deserializer. The map interface asks for a type instead, which is why keyed fields go
      // through a wrapper.
      flattened_functions.push_back(field.attrs.deserialize_with()
                                        ? syntax::to_token_stream(*field.attrs.deserialize_with())
                                        : syntax::quote_spanned(syntax::first_span_of(*field.source),
                                                                "_kavro::de::Deserialize::deserialize"));
      continue;
    }
    slots.add(params, field, var, container_attrs);
  }

  syntax::TokenStream let_collect;
  syntax::TokenStream ignored_arm;
  if (has_flatten) {
    // Each entry sits in an `Option` so that a flattened field can take it out and leave `None` in
    // its place. What is still `Some` at the end was wanted by nobody.
    static const syntax::Template collect(R"(
        let mut __collect = _kavro::#private::Vec::<_kavro::#private::Option<(
            _kavro::#private::de::Content, _kavro::#private::de::Content)>>::new();)");
    let_collect = collect.expand({{"private", priv}});
    // The type of a collected value is not known yet, so it is buffered as `Content` together with
    // its key, to be deserialized after the loop.
    static const syntax::Template collect_other(R"(
        __Field::__other(__name) => {
            __collect.push(_kavro::#private::Some((__name,
                _kavro::de::MapAccess::next_value_seed(&mut __map, _kavro::#private::de::ContentVisitor::new())?)));
        })");
    ignored_arm = collect_other.expand({{"private", priv}});
  } else if (!container_attrs.deny_unknown_fields() || ignores_named_keys) {
    // The value has to be read even though it is dropped, because a map must hand over each value
    // before the next key. The `_` arm also covers `__ignore`; where unknown keys are denied and
    // none is ignored, there is no such variant and no arm is written.
    static const syntax::Template ignore_other(R"(
        _ => {
            let _ = _kavro::de::MapAccess::next_value::<_kavro::de::IgnoredAny>(&mut __map)?;
        })");
    ignored_arm = ignore_other.expand();
  }

  syntax::TokenStream match_keys;
  // All four conditions are needed for `__Field` to be empty: a keyed field, a collected key or an
  // ignored key would each add a variant, and the empty match would not compile.
  if (container_attrs.deny_unknown_fields() && slots.declare.empty() && flattened.empty() && !ignores_named_keys) {
    // `__Field` has no variants: any key fails inside the identifier visitor.
    static const syntax::Template no_key(R"(
        _kavro::#private::Option::map(_kavro::de::MapAccess::next_key::<__Field>(&mut __map)?,
            |__impossible| match __impossible {});)");
    match_keys = no_key.expand({{"private", priv}});
  } else {
    // The loop runs until the map has no more keys. Fields that were not seen keep `None` in their
    // slots, and no missing-field error is raised while keys may still come.
    static const syntax::Template each_key(R"(
        while let _kavro::#private::Some(__key) = _kavro::de::MapAccess::next_key::<__Field>(&mut __map)? {
            match __key {
                #value_arms
                #ignored_arm
            }
        })");
    match_keys = each_key.expand(
        {{"private", priv}, {"value_arms", std::move(slots.value_arms)}, {"ignored_arm", std::move(ignored_arm)}});
  }

  syntax::TokenStream deny_leftovers;
  // Can only be decided after all flattened fields have been read, as any of them may take an
  // entry. It stops at the first remaining entry and names its key if the key is text; other keys
  // get the general message.
  if (has_flatten && container_attrs.deny_unknown_fields()) {
    static const syntax::Template leftovers(R"(
        if let _kavro::#private::Some(_kavro::#private::Some((__key, _))) =
            __collect.into_iter().filter(_kavro::#private::Option::is_some).next()
        {
            if let _kavro::#private::Some(__key) = _kavro::#private::de::content_as_str(&__key) {
                return _kavro::#private::Err(_kavro::de::Error::custom(format_args!(#unknown_field, &__key)));
            } else {
                return _kavro::#private::Err(_kavro::de::Error::custom(format_args!(#unexpected_key)));
            }
        })");
    deny_leftovers = leftovers.expand({{"private", priv},
                                       {"unknown_field", syntax::Literal::string("unknown field `{}`")},
                                       {"unexpected_key", syntax::Literal::string("unexpected map key")}});
  }

  // Lists the fields in declaration order whatever the order of the keys, and each one by member
  // name.
  syntax::TokenStream result = construct_result(
      params, syntax::quote("#type_path { #(#member: #value),* }",
                            {{"type_path", type_path}, {"member", members}, {"value", std::move(values)}}));
  // The order of the parts matters. The key loop needs the slots and `__collect`; unwrapping needs
  // `__default`; the leftover check consumes `__collect`, so it has to follow the flattened fields
  // that borrow it. As `__default` is made after the loop, bad input fails before the default is
  // computed.
  static const syntax::Template body(R"(
      #declare_slots
      #let_collect
      #match_keys
      #let_default
      #unwrap_slots
      #(
          let #flattened: #flattened_type = #function(
              _kavro::#private::de::FlatMapDeserializer(&mut __collect, _kavro::#private::PhantomData))?;
      )*
      #deny_leftovers
      _kavro::#private::Ok(#result))");
  return Fragment{Fragment::Block, body.expand({{"declare_slots", std::move(slots.declare)},
                                                {"unwrap_slots", std::move(slots.unwrap)},
                                                {"let_collect", std::move(let_collect)},
                                                {"match_keys", std::move(match_keys)},
                                                {"let_default", let_default(container_attrs)},
                                                {"flattened", flattened},
                                                {"flattened_type", std::move(flattened_types)},
                                                {"function", std::move(flattened_functions)},
                                                {"deny_leftovers", std::move(deny_leftovers)},
                                                {"private", priv},
                                                {"result", std::move(result)}})};
}

// Assembles the block that deserializes a struct or struct variant: identifier, visitor and the
// call that starts them. The flattened and plain forms differ throughout, because a flattened
// struct has no fixed list of names to announce and can only be read as a map.
Fragment deserialize(const Parameters& params, const std::vector<Field>& fields,
                     const internals::attr::Container& container_attrs, StructMode mode) {
  private_::Private priv;
  syntax::TokenStream path = type_path(params, mode.variant);
  // `mode.variant` is dereferenced for every kind except `Struct`, so the other kinds must come
  // with a variant.
  std::string expecting = expecting_text(
      mode.kind == StructMode::Kind::Struct
          ? syntax::format("struct {}", params.type_name())
          : syntax::format("struct variant {}::{}", params.type_name(), mode.variant->text),
      container_attrs);

  // Entries keep the position in the full field list, so their identifiers match those that
  // `deserialize_map` derives from the same positions. With the middle one of three fields
  // skipped, positions 0 and 2 remain. The entries point into `fields`, which must outlive them.
  std::vector<FieldWithAliases> kept;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (is_kept(fields[i])) kept.push_back(FieldWithAliases{field_i(i), &fields[i].attrs.aliases()});
  }
  bool flatten = has_flatten(fields);
  // Held in a local because the identifier entry made from it keeps a pointer to the set until its
  // tokens are written in the final expression.
  std::set<internals::name::Name> ignored_keys = ignored_tag_key(kept, container_attrs, mode, flatten);

  syntax::TokenStream methods;
  // Elements of a sequence carry no keys, so there would be nothing to hand to a flattened field.
  // An untagged variant gets no `visit_seq` either and therefore accepts maps only.
  if (mode.kind != StructMode::Kind::Untagged && !flatten) {
    // Without flattened fields, the kept fields are exactly those that read an element, so an
    // empty `kept` means that the body never touches `__seq`.
    methods.extend(visit_seq_method(params, !kept.empty(),
                                    deserialize_seq(path, params, fields, true, container_attrs, expecting)));
  }
  syntax::Lifetime delife = params.borrowed_lifetimes.de_lifetime();
  static const syntax::Template visit_map(R"(
      #[inline]
      fn visit_map<__A>(self, mut __map: __A) -> _kavro::#private::Result<Self::Value, __A::Error>
      where
          __A: _kavro::de::MapAccess<#delife>,
      {
          #body
      })");
  visit_map.expand_into(methods, {{"private", priv},
                                  {"delife", delife},
                                  {"body", fragment::Stmts{deserialize_map(path, params, fields, !ignored_keys.empty(),
                                                                           container_attrs, flatten)}}});

  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  syntax::TokenStream seed_impl;
  // `newtype_variant_seed` wants a seed and not a visitor. The visitor therefore becomes its own
  // seed and passes itself to `deserialize_map`. The other kinds hand the visitor to a
  // deserializer directly and need no such implementation.
  if (mode.kind == StructMode::Kind::ExternallyTagged && flatten) {
    static const syntax::Template seed(R"(
        #[automatically_derived]
        impl #de_impl_generics _kavro::de::DeserializeSeed<#delife> for __Visitor #de_ty_generics #where_clause {
            type Value = #this_type #ty_generics;
            fn deserialize<__D>(self, __deserializer: __D) -> _kavro::#private::Result<Self::Value, __D::Error>
            where
                __D: _kavro::Deserializer<#delife>,
            {
                _kavro::Deserializer::deserialize_map(__deserializer, self)
            }
        })");
    seed_impl = seed.expand({{"de_impl_generics", generics.de_impl_generics},
                             {"de_ty_generics", generics.de_type_generics},
                             {"where_clause", generics.where_clause},
                             {"this_type", params.this_type},
                             {"ty_generics", generics.type_generics},
                             {"delife", delife},
                             {"private", priv}});
  }
  syntax::TokenStream fields_item;
  // Contains the names of the kept fields only, so an ignored tag key is accepted without being
  // announced. The flattened form calls nothing that takes the list.
  if (!flatten) fields_item = identifier::names_const("FIELDS", kept);

  syntax::TokenStream value = visitor_value(params);
  syntax::TokenStream dispatch;
  // Picks the entry call by how the content is reached: `__deserializer` for a struct or for
  // tagged and untagged content, `__variant` for an externally tagged variant.
  switch (mode.kind) {
    case StructMode::Kind::Struct:
      dispatch = flatten ? syntax::quote("_kavro::Deserializer::deserialize_map(__deserializer, #value)",
                                         {{"value", value}})
                         : syntax::quote(
                               "_kavro::Deserializer::deserialize_struct(__deserializer, #name, FIELDS, #value)",
                               {{"name", container_attrs.name().deserialize_name()}, {"value", value}});
      break;
    case StructMode::Kind::ExternallyTagged:
      dispatch = flatten ? syntax::quote("_kavro::de::VariantAccess::newtype_variant_seed(__variant, #value)",
                                         {{"value", value}})
                         : syntax::quote("_kavro::de::VariantAccess::struct_variant(__variant, FIELDS, #value)",
                                         {{"value", value}});
      break;
    // Neither kind passes the struct's name or fields, so the input itself decides which visitor
    // method runs.
    case StructMode::Kind::InternallyTagged:
    case StructMode::Kind::Untagged:
      dispatch = syntax::quote("_kavro::Deserializer::deserialize_any(__deserializer, #value)", {{"value", value}});
      break;
  }
  // The dispatch has to come last, because it is the expression whose value the block returns;
  // everything before it is a declaration that it uses.
  return Fragment{Fragment::Block,
                  syntax::quote("#field_visitor #visitor_struct #visitor_impl #seed_impl #fields_item #dispatch",
                                {{"field_visitor",
                                  deserialize_field_identifier(kept, ignored_keys, container_attrs, flatten)},
                                 {"visitor_struct", visitor_struct(params)},
                                 {"visitor_impl", visitor_impl(params, expecting, std::move(methods))},
                                 {"seed_impl", seed_impl},
                                 {"fields_item", std::move(fields_item)},
                                 {"dispatch", std::move(dispatch)}})};
}

}  // namespace de::struct_
