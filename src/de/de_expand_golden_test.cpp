// Golden expansions of #[derive(Deserialize)]: each item of the table is
// expanded and compared with src/de/testdata/<name>.golden; KAVRO_BLESS=1
// rewrites the files so that a change shows as a diff for review.
#include <gtest/gtest.h>

#include <string>

#include "de.h"
#include "testing/golden_test_support.h"

namespace {

struct Case {
  const char* name;
  const char* source;
};

const Case cases[] = {
    // Braced structs.
    {"struct_two_fields", "struct S { a: u8, b: u8 }"},
    {"struct_empty", "struct S {}"},
    {"struct_alias_rename_skip",
     "#[kavro(rename = \"s\")]\nstruct S {\n    a: u8,\n    #[kavro(skip_deserializing)]\n    m: u8,\n"
     "    #[kavro(rename = \"bee\", alias = \"x\")]\n    b: u8,\n}"},
    {"struct_deny_unknown", "#[kavro(deny_unknown_fields)] struct S { a: u8 }"},
    {"struct_deny_all_skipped", "#[kavro(deny_unknown_fields)] struct S { #[kavro(skip_deserializing)] a: u8 }"},
    {"struct_all_skipped", "struct S { #[kavro(skip_deserializing)] a: u8 }"},
    {"struct_defaults",
     "#[kavro(default = \"make\")]\nstruct S {\n    a: u8,\n    #[kavro(default)]\n    b: u8,\n"
     "    #[kavro(default = \"zero\")]\n    c: u8,\n}"},
    {"struct_container_default", "#[kavro(default)] struct S<T> { t: T }"},
    {"struct_deserialize_with", "struct S<T> { #[kavro(deserialize_with = \"f\")] a: T }"},
    {"struct_flatten", "struct S { a: u8, #[kavro(flatten)] rest: M }"},
    {"struct_flatten_deny", "#[kavro(deny_unknown_fields)] struct S { #[kavro(flatten)] rest: M }"},
    {"struct_flatten_skipped", "struct S { a: u8, #[kavro(flatten, skip_deserializing)] rest: M }"},
    {"struct_borrowed", "struct S<'a, 'b: 'a, T> { s: &'a str, #[kavro(borrow)] c: Cow<'b, str>, t: T }"},
    {"struct_static_borrow", "struct S { s: &'static str }"},
    {"struct_expecting", "#[kavro(expecting = \"a thing\")] struct S { a: u8 }"},
    {"struct_remote_getter",
     "#[kavro(remote = \"other::Point\")]\npub struct PointDef {\n    #[kavro(getter = \"other::Point::x\")]\n"
     "    x: i32,\n    y: i32,\n}"},
    // Tuple, newtype and unit structs.
    {"unit_struct", "struct S;"},
    {"tuple_empty", "struct S();"},
    {"newtype", "struct S(u8);"},
    {"newtype_skipped", "struct S(#[kavro(skip_deserializing)] u8);"},
    {"newtype_with", "struct S(#[kavro(deserialize_with = \"f\")] u8);"},
    {"tuple_skips", "struct S(u8, #[kavro(skip_deserializing)] u16, u32);"},
    {"tuple_expecting_default", "#[kavro(expecting = \"a pair\", default)] struct S(u8, #[kavro(default)] u8);"},
    {"tuple_with", "struct S(u8, #[kavro(deserialize_with = \"f\")] u8);"},
    // Driver bodies and frame.
    {"transparent", "#[kavro(transparent)] struct W<T> { inner: Inner, marker: PhantomData<T> }"},
    {"transparent_tuple_with", "#[kavro(transparent)] struct W(#[kavro(deserialize_with = \"f\")] Inner);"},
    {"from", "#[kavro(from = \"Raw\")] struct C(u8);"},
    {"try_from", "#[kavro(try_from = \"Raw\")] struct C(u8);"},
    {"remote_tuple", "#[kavro(remote = \"other::Pair\")] pub struct PairDef(u8, u8);"},
    {"bounds_and_deprecation",
     "#[deprecated]\n#[kavro(bound = \"T: MyTrait\", crate = \"::my::path\")]\n"
     "struct B<T, U> { #[kavro(bound(deserialize = \"U: Tr\"))] u: U, t: T }"},
    // Identifier enums.
    {"field_identifier", "#[kavro(field_identifier, rename_all = \"lowercase\")] enum F { A, #[kavro(alias = \"bb\")] B }"},
    {"field_identifier_empty", "#[kavro(field_identifier)] enum F {}"},
    {"field_identifier_other", "#[kavro(field_identifier)] enum F { A, B, #[kavro(other)] Other }"},
    {"field_identifier_newtype", "#[kavro(field_identifier)] enum F { A, Other(String) }"},
    {"variant_identifier_expecting", "#[kavro(variant_identifier, expecting = \"a color\")] enum C { Red, Green }"},
    // Run-time texts name identifiers as written, `r#` included; names drop it.
    {"enum_raw_identifiers", "#[kavro(untagged)] enum r#E { r#type, r#loop(u8) }"},
    // Errors before generation.
    {"error_de_lifetime", "struct S<'de> { x: u8 }"},
    {"error_unsized", "struct S { len: usize, data: [u8] }"},
    // Externally tagged enums.
    {"enum_external",
     "#[kavro(rename = \"e\")]\nenum E {\n    A,\n    B(u8),\n    #[kavro(skip_deserializing)]\n    Skipped,\n"
     "    #[kavro(rename = \"b\", alias = \"a\")]\n    C(u8, u16),\n    D { x: u8 },\n}"},
    {"enum_external_empty", "enum E {}"},
    {"enum_external_all_skipped", "#[kavro(expecting = \"an e\")] enum E { #[kavro(skip_deserializing)] A }"},
    {"enum_external_with",
     "enum E<T> {\n    #[kavro(deserialize_with = \"f\")]\n    A,\n    B(#[kavro(deserialize_with = \"g\")] T),\n"
     "    C(#[kavro(skip_deserializing)] u8),\n    #[kavro(other)]\n    Other,\n}"},
    // Internally tagged enums.
    {"enum_internal",
     "#[kavro(tag = \"type\")]\nenum E {\n    #[kavro(rename = \"a\")]\n    A,\n    B { x: u8 },\n    C(Inner),\n"
     "    D(#[kavro(skip_deserializing)] u8),\n    #[kavro(deserialize_with = \"f\")]\n    V { a: A, b: B },\n}"},
    {"enum_internal_all_skipped", "#[kavro(tag = \"t\")] enum E { #[kavro(skip_deserializing)] A }"},
    // Untagged enums.
    {"enum_untagged",
     "#[kavro(untagged)]\nenum E {\n    A,\n    B(u8),\n    C(u8, u8),\n    D { x: u8 },\n"
     "    E(#[kavro(deserialize_with = \"f\")] T),\n    F(#[kavro(skip_deserializing)] u8),\n}"},
    {"enum_untagged_expecting", "#[kavro(untagged, expecting = \"something\")] enum E { #[kavro(skip_deserializing)] A }"},
    // Adjacently tagged enums.
    {"enum_adjacent", "#[kavro(tag = \"t\", content = \"c\")] enum E { A, B(u8), C { x: u8 } }"},
    {"enum_adjacent_deny_units",
     "#[kavro(tag = \"t\", content = \"c\", deny_unknown_fields, rename = \"e\")] enum E<T> { A, B, X(T) }"},
    {"enum_adjacent_all_skipped", "#[kavro(tag = \"t\", content = \"c\")] enum E { #[kavro(skip_deserializing)] A(u8) }"},
    // Enums mixing tagged and trailing untagged variants.
    {"enum_mixed", "enum E { A, #[kavro(untagged)] B(u8) }"},
    {"enum_mixed_all_untagged", "enum E { #[kavro(untagged)] A(u8) }"},
    {"enum_mixed_untagged_container", "#[kavro(untagged)] enum E { A(u8), #[kavro(untagged)] B(u16) }"},
};

TEST(DeserializeExpansion, MatchesGoldenFiles) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generation::golden::expect_golden(generation::golden::directory_of(__FILE__), c.name,
                                      generation::golden::expansion_text(c.source, de::expand_derive_deserialize));
  }
}

}  // namespace
