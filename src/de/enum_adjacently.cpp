// Adjacently tagged enums: a seed that reads the content of the chosen
// variant with the untagged variant bodies, and a visitor whose `visit_map`
// walks the key-order states (tag first, content first and buffered, keys
// missing or repeated, other keys skipped unless denied).
#include "de/enum_adjacently.h"

#include "de/enum_.h"
#include "de/enum_untagged.h"
#include "de/field_values.h"
#include "de/parameters.h"
#include "de/visitor_frame.h"
#include "internals/ast.h"
#include "private.h"
#include "syntax/derive_input.h"
#include "syntax/format.h"
#include "syntax/quote.h"

namespace de::enum_adjacently {

using fragment::Fragment;
using internals::ast::Style;
using internals::ast::Variant;

namespace {

// What the map gives when the tag was read and no content follows: unit
// variants need none, nor do newtype variants whose field is skipped, which
// take its default as when the content is there; any other newtype variant
// asks its type for a missing value.
syntax::TokenStream missing_content(const Parameters& params,
                                    const std::vector<enum_::DeserializedVariant>& deserialized,
                                    const internals::attr::Container& container_attrs,
                                    const syntax::Literal& content) {
  // Builds the expression for a map that ends after the tag. With a unit variant A, a newtype B
  // and a struct variant C, A gives its value, B asks its type, and C falls to the catch-all,
  // which reports the content key as missing.
  private_::Private priv;
  syntax::TokenStream missing_error = syntax::quote(
      "_kavro::#private::Err(<__A::Error as _kavro::de::Error>::missing_field(#content))",
      {{"private", priv}, {"content", content}});
  std::vector<syntax::TokenStream> arms;
  // Set when some variant gets no arm of its own. Only then is a catch-all written; after a full
  // set of arms it would be an unreachable pattern, which rustc warns about.
  bool fallthrough = false;
  for (const enum_::DeserializedVariant& d : deserialized) {
    const Variant& variant = *d.variant;
    // The effective style must be tested before the declared one: a newtype variant whose field is
    // skipped is still declared Newtype and would otherwise be asked for a missing value.
    if (effective_style(variant) == Style::Unit) {
      arms.push_back(syntax::quote("__Field::#id => _kavro::#private::Ok(#value),",
                                   {{"id", d.id},
                                    {"private", priv},
                                    {"value", enum_untagged::unit_variant_value(params, variant, container_attrs)}}));
    } else if (variant.style == Style::Newtype && !variant.attrs.deserialize_with()) {
      // The runtime call points at the variant, where its type's bound is.
      syntax::TokenStream missing_field = syntax::quote_spanned(
          syntax::first_span_of(*variant.source), "_kavro::#private::de::missing_field", {{"private", priv}});
      // The map call wraps the value in the variant's constructor and passes an error through. A
      // variant with deserialize_with does not come here, since its content is not read through
      // the field type's own implementation.
      arms.push_back(syntax::quote("__Field::#id => #missing_field(#content).map(#this_value::#variant),",
                                   {{"id", d.id}, {"missing_field", missing_field}, {"content", content},
                                    {"this_value", params.this_value}, {"variant", variant.ident}}));
    } else {
      fallthrough = true;
    }
  }
  // With no arms, which covers an enum without deserialized variants too, the error stands alone
  // instead of in a match on __field.
  if (arms.empty()) return missing_error;
  syntax::Optional<syntax::TokenStream> catch_all;
  if (fallthrough) catch_all = syntax::quote("_ => #missing_error", {{"missing_error", missing_error}});
  // The arms above end with their own commas, so the catch-all can follow them directly.
  return syntax::quote("match __field { #(#arms)* #catch_all }", {{"arms", std::move(arms)}, {"catch_all", catch_all}});
}

// The seed's arms: each variant's content read by its untagged body.
std::vector<syntax::TokenStream> seed_arms(const Parameters& params,
                                           const std::vector<enum_::DeserializedVariant>& deserialized,
                                           const internals::attr::Container& container_attrs) {
  // One arm for each deserialized variant, in declaration order. An empty result is meaningful:
  // deserialize tests for it to choose how the content-first case ends. No comma is written here,
  // so the Match form of the fragment has to close the arm.
  std::vector<syntax::TokenStream> arms;
  for (const enum_::DeserializedVariant& d : deserialized) {
    arms.push_back(syntax::quote(
        "__Field::#id => #body",
        {{"id", d.id},
         {"body", fragment::Match{enum_untagged::deserialize_variant(params, *d.variant, container_attrs)}}}));
  }
  return arms;
}

// `__Seed`, which knows the chosen variant and reads its content.
syntax::TokenStream seed_type(const Parameters& params, std::vector<syntax::TokenStream> arms) {
  // The seed is generic over the item's own parameters and the deserializer lifetime. Rust rejects
  // a struct with an unused parameter, so marker uses up the item's parameters and lifetime the
  // borrowed one; neither field holds data, and each place that builds a __Seed must fill in both.
  GenericsWithDeLifetime generics = params.generics_with_de_lifetime();
  static const syntax::Template seed(R"(
      #[doc(hidden)]
      struct __Seed #de_impl_generics #where_clause {
          variant: __Field,
          marker: _kavro::#private::PhantomData<#this_type #ty_generics>,
          lifetime: _kavro::#private::PhantomData<&#delife ()>,
      }
      #[automatically_derived]
      impl #de_impl_generics _kavro::de::DeserializeSeed<#delife> for __Seed #de_ty_generics #where_clause {
          type Value = #this_type #ty_generics;
          fn deserialize<__D>(self, __deserializer: __D) -> _kavro::#private::Result<Self::Value, __D::Error>
          where
              __D: _kavro::Deserializer<#delife>,
          {
              match self.variant {
                  #(#seed_arms)*
              }
          }
      })");
  // The two sets of type generics are not interchangeable: de_ty_generics belongs to __Seed, which
  // carries the deserializer lifetime, and ty_generics to the item, which does not declare it.
  return seed.expand({{"de_impl_generics", generics.de_impl_generics},
                      {"de_ty_generics", generics.de_type_generics},
                      {"ty_generics", generics.type_generics},
                      {"where_clause", generics.where_clause},
                      {"this_type", params.this_type},
                      {"delife", params.borrowed_lifetimes.de_lifetime()},
                      {"private", private_::Private{}},
                      {"seed_arms", std::move(arms)}});
}

// The tag and content keys as string literals at the call site.
struct Keys {
  // Both literals are made once and used for matching keys, for the duplicate and missing field
  // errors and for FIELDS, so the names in all of them agree.
  syntax::Literal tag;
  syntax::Literal content;
};

// The reads of `visit_map`, each written out in full at every place that
// uses it.
struct MapReads {
  // Some `TagOrContentField`, or none at the end of the map.
  syntax::TokenStream next_relevant_key;
  // The tag's value, as a `__Field`.
  syntax::TokenStream next_value_seed;
  // After both keys: `__ret`, unless a key repeats.
  syntax::TokenStream visit_remaining_keys;
};

// Keys other than the two are skipped with their values, unless denied,
// when the key seed itself refuses them.
syntax::TokenStream next_relevant_key(const Keys& keys, bool deny_unknown) {
  // Gives an expression of type Option of TagOrContentField in both modes, so the code that
  // matches on it need not know which one is in force. Only the key is read; the value of a tag or
  // content key is left for the caller, who must read it before asking for another key.
  private_::Private priv;
  syntax::TokenStream key_visitor =
      deny_unknown ? syntax::quote("_kavro::#private::de::TagOrContentFieldVisitor", {{"private", priv}})
                   : syntax::quote("_kavro::#private::de::TagContentOtherFieldVisitor", {{"private", priv}});
  // The question mark makes a failed key read return from visit_map at once, so the expression can
  // only stand inside a function that returns a Result with the map's error type.
  syntax::TokenStream next_key =
      syntax::quote("_kavro::de::MapAccess::next_key_seed(&mut __map, #key_visitor { tag: #tag, content: #content, })?",
                    {{"key_visitor", key_visitor}, {"tag", keys.tag}, {"content", keys.content}});
  if (deny_unknown) return next_key;
  // The loop runs until a relevant key or the end of the map. For keys x, then the tag, the first
  // pass reads and drops the value of x, and the second sets __rk to Tag and breaks. The ignored
  // value has to be read, or the map would not stand at the next key. If no relevant key comes,
  // __rk keeps its initial None.
  static const syntax::Template skip_others(R"({
      let mut __rk: _kavro::#private::Option<_kavro::#private::de::TagOrContentField> = _kavro::#private::None;
      while let _kavro::#private::Some(__k) = #next_key {
          match __k {
              _kavro::#private::de::TagContentOtherField::Other => {
                  let _ = _kavro::de::MapAccess::next_value::<_kavro::de::IgnoredAny>(&mut __map)?;
                  continue;
              },
              _kavro::#private::de::TagContentOtherField::Tag => {
                  __rk = _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Tag);
                  break;
              }
              _kavro::#private::de::TagContentOtherField::Content => {
                  __rk = _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Content);
                  break;
              }
          }
      }
      __rk
  })");
  return skip_others.expand({{"private", priv}, {"next_key", next_key}});
}

// The key read is built first because the remaining-keys expression contains it. The expressions
// name __map, __A, __Field, VARIANTS and __ret, so they only work where the visitor and the body
// template bring those into scope.
MapReads map_reads(const Parameters& params, const Keys& keys, bool deny_unknown) {
  private_::Private priv;
  MapReads reads;
  reads.next_relevant_key = next_relevant_key(keys, deny_unknown);
  static const syntax::Template value_seed(R"(
      _kavro::de::MapAccess::next_value_seed(
          &mut __map,
          _kavro::#private::de::AdjacentlyTaggedEnumVariantSeed::<__Field> {
              enum_name: #type_name,
              variants: VARIANTS,
              fields_enum: _kavro::#private::PhantomData
          }
      )?)");
  // The expression ends in a question mark too, so it gives a plain __Field. The enum's name
  // travels as a string literal, as the seed takes it as data and not as a type.
  reads.next_value_seed =
      value_seed.expand({{"private", priv}, {"type_name", syntax::Literal::string(params.type_name())}});
  // Reads one more relevant key, after both have been seen. Either of the two is now a repeat and
  // an error, and only the end of the map hands out __ret. Unless unknown keys are denied, others
  // that trail behind are skipped by the key read. The match is a Result and ends the function, so
  // nothing may follow it.
  static const syntax::Template remaining_keys(R"(
      match #next_relevant_key {
          _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Tag) => {
              _kavro::#private::Err(<__A::Error as _kavro::de::Error>::duplicate_field(#tag))
          }
          _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Content) => {
              _kavro::#private::Err(<__A::Error as _kavro::de::Error>::duplicate_field(#content))
          }
          _kavro::#private::None => _kavro::#private::Ok(__ret),
      })");
  reads.visit_remaining_keys = remaining_keys.expand(
      {{"private", priv}, {"next_relevant_key", reads.next_relevant_key}, {"tag", keys.tag}, {"content", keys.content}});
  return reads;
}

// When the tag follows the buffered content: the seed reads the content
// from the buffer. Without deserialized variants only the tag is read, into
// a match without arms.
syntax::TokenStream finish_content_then_tag(const MapReads& reads, bool has_variants) {
  // A match without arms only compiles on a type that has no values, as __Field is when no variant
  // is deserialized. It then fits any return type, so no __ret is needed, and the buffered content
  // stays unread.
  if (!has_variants) return syntax::quote("match #next_value_seed {}", {{"next_value_seed", reads.next_value_seed}});
  // The tag's value is read from the map while the seed is built, so the variant is known before
  // the buffered content is replayed. The buffer's deserializer is given the map's error type, so
  // its errors pass through the question mark unchanged. The search for repeated keys comes last,
  // when the map stands after both values.
  static const syntax::Template finish(R"(
      let __seed = __Seed {
          variant: #next_value_seed,
          marker: _kavro::#private::PhantomData,
          lifetime: _kavro::#private::PhantomData,
      };
      let __deserializer = _kavro::#private::de::ContentDeserializer::<__A::Error>::new(__content);
      let __ret = _kavro::de::DeserializeSeed::deserialize(__seed, __deserializer)?;
      #visit_remaining_keys)");
  return finish.expand({{"private", private_::Private{}},
                        {"next_value_seed", reads.next_value_seed},
                        {"visit_remaining_keys", reads.visit_remaining_keys}});
}

// The key-order states: tag first, content first and buffered, or no key.
syntax::TokenStream visit_map_body(const MapReads& reads, const Keys& keys, const syntax::TokenStream& missing_content,
                                   const syntax::TokenStream& finish_content_then_tag) {
  // With keys t for the tag and c for the content, t then c reads the content straight from the
  // map, while c then t buffers it until the variant is known. With t alone the missing-content
  // expression decides, and c alone or neither reports t as missing. The key read is expanded up
  // to five times, three here and once in each use of the remaining-keys check, so additions to it
  // multiply in the generated code.
  static const syntax::Template visit_map(R"(
      match #next_relevant_key {
          _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Tag) => {
              let __field = #next_value_seed;
              match #next_relevant_key {
                  _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Tag) => {
                      _kavro::#private::Err(<__A::Error as _kavro::de::Error>::duplicate_field(#tag))
                  }
                  _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Content) => {
                      let __ret = _kavro::de::MapAccess::next_value_seed(
                          &mut __map,
                          __Seed {
                              variant: __field,
                              marker: _kavro::#private::PhantomData,
                              lifetime: _kavro::#private::PhantomData,
                          }
                      )?;
                      #visit_remaining_keys
                  }
                  _kavro::#private::None => #missing_content
              }
          }
          _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Content) => {
              let __content = _kavro::de::MapAccess::next_value_seed(
                  &mut __map,
                  _kavro::#private::de::ContentVisitor::new()
              )?;
              match #next_relevant_key {
                  _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Tag) => {
                      #finish_content_then_tag
                  }
                  _kavro::#private::Some(_kavro::#private::de::TagOrContentField::Content) => {
                      _kavro::#private::Err(<__A::Error as _kavro::de::Error>::duplicate_field(#content))
                  }
                  _kavro::#private::None => {
                      _kavro::#private::Err(<__A::Error as _kavro::de::Error>::missing_field(#tag))
                  }
              }
          }
          _kavro::#private::None => {
              _kavro::#private::Err(<__A::Error as _kavro::de::Error>::missing_field(#tag))
          }
      })");
  // The expressions for missing content and for the content-first ending come ready-made, as they
  // depend on the variants; this function needs only the keys and the reads.
  return visit_map.expand({{"private", private_::Private{}},
                           {"next_relevant_key", reads.next_relevant_key},
                           {"next_value_seed", reads.next_value_seed},
                           {"visit_remaining_keys", reads.visit_remaining_keys},
                           {"missing_content", missing_content},
                           {"finish_content_then_tag", finish_content_then_tag},
                           {"tag", keys.tag},
                           {"content", keys.content}});
}

// `visit_map` over the key states, and `visit_seq`, which reads the tag and
// then the content.
syntax::TokenStream visitor_methods(const Parameters& params, syntax::TokenStream visit_map) {
  // In a sequence the tag is element 0 and the content element 1. The type of the first element is
  // inferred from the variant field of __Seed. The length in each error is the count of elements
  // that were there: an empty sequence gives 0, one with just a tag gives 1. That holds for unit
  // variants too, since the missing-content rule is applied only to maps.
  static const syntax::Template methods(R"(
      fn visit_map<__A>(self, mut __map: __A) -> _kavro::#private::Result<Self::Value, __A::Error>
      where
          __A: _kavro::de::MapAccess<#delife>,
      {
          #visit_map
      }
      fn visit_seq<__A>(self, mut __seq: __A) -> _kavro::#private::Result<Self::Value, __A::Error>
      where
          __A: _kavro::de::SeqAccess<#delife>,
      {
          match _kavro::de::SeqAccess::next_element(&mut __seq)? {
              _kavro::#private::Some(__variant) => {
                  match _kavro::de::SeqAccess::next_element_seed(
                      &mut __seq,
                      __Seed {
                          variant: __variant,
                          marker: _kavro::#private::PhantomData,
                          lifetime: _kavro::#private::PhantomData,
                      },
                  )? {
                      _kavro::#private::Some(__ret) => _kavro::#private::Ok(__ret),
                      _kavro::#private::None => {
                          _kavro::#private::Err(_kavro::de::Error::invalid_length(1, &self))
                      }
                  }
              }
              _kavro::#private::None => {
                  _kavro::#private::Err(_kavro::de::Error::invalid_length(0, &self))
              }
          }
      })");
  return methods.expand(
      {{"private", private_::Private{}},
       {"delife", params.borrowed_lifetimes.de_lifetime()},
       {"visit_map", std::move(visit_map)}});
}

}  // namespace

// Gathers the pieces and sets them into one block: the identifier and its list, the seed, the
// visitor, then the call that starts reading. The identifier enum and the seed's arms come from
// the same variants through the same numbering, so each arm names an identifier that exists.
Fragment deserialize(const Parameters& params, const std::vector<Variant>& variants,
                     const internals::attr::Container& container_attrs, const std::string& tag,
                     const std::string& content) {
  auto [variants_item, variant_visitor] = enum_::prepare_enum_variant_enum(variants);
  std::vector<enum_::DeserializedVariant> deserialized = enum_::deserialized_variants(variants);
  // Built ahead of the seed type because the map code must know whether there are arms at all.
  // That test has to run before the arms are moved into seed_type further down.
  std::vector<syntax::TokenStream> arms = seed_arms(params, deserialized, container_attrs);
  std::string expecting =
      expecting_text(syntax::format("adjacently tagged enum {}", params.type_name()), container_attrs);
  Keys keys{syntax::Literal::string(tag), syntax::Literal::string(content)};
  MapReads reads = map_reads(params, keys, container_attrs.deny_unknown_fields());
  syntax::TokenStream visit_map =
      visit_map_body(reads, keys, missing_content(params, deserialized, container_attrs, keys.content),
                     finish_content_then_tag(reads, !arms.empty()));
  // The items are declared inside the function body, so their fixed names do not clash between
  // derives. The last line has no semicolon and is the block's value. The enum is presented to the
  // format as a struct with two fields, the tag and the content.
  static const syntax::Template body(R"(
      #variant_visitor
      #variants_item
      #seed_type
      #visitor_struct
      #visitor_impl
      #[doc(hidden)]
      const FIELDS: &'static [&'static str] = &[#tag, #content];
      _kavro::Deserializer::deserialize_struct(__deserializer, #name, FIELDS, #visitor_value,))");
  // The identifier block is inserted as statements, so that its items share a scope with the seed
  // and the visitor, which both refer to __Field. The arms, the map code and the identifier block
  // are moved here and must not be used afterwards.
  return Fragment{Fragment::Block,
                  body.expand({{"variant_visitor", fragment::Stmts{std::move(variant_visitor)}},
                               {"variants_item", variants_item},
                               {"seed_type", seed_type(params, std::move(arms))},
                               {"visitor_struct", visitor_struct(params)},
                               {"visitor_impl",
                                visitor_impl(params, expecting, visitor_methods(params, std::move(visit_map)))},
                               {"tag", keys.tag},
                               {"content", keys.content},
                               {"name", container_attrs.name().deserialize_name()},
                               {"visitor_value", visitor_value(params)}})};
}

}  // namespace de::enum_adjacently
