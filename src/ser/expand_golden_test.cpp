// Golden expansions of #[derive(Serialize)]: each item of the table is
// expanded and compared with src/ser/testdata/<name>.golden. KAVRO_BLESS=1
// rewrites the files, so that a change shows as a diff for review. Tokens
// that do not carry the call-site span are followed by `@⟨text⟩`, the source
// text their span covers, which keeps spans part of every comparison.
#include <gtest/gtest.h>

#include <string>

#include "ser.h"
#include "testing/golden_test_support.h"

namespace {

struct Case {
  const char* name;
  const char* source;
};

const Case cases[] = {
    {"unit_struct", "struct Unit;"},
    {"newtype_struct", "struct N(u8);"},
    {"newtype_struct_remote", "#[kavro(remote = \"a::N\")] struct NDef(#[kavro(skip_serializing)] u8);"},
    {"tuple_struct_skips",
     "struct T(u8, #[kavro(skip_serializing)] u8, #[kavro(skip_serializing_if = \"p\")] u8);"},
    {"tuple_struct_empty", "struct T();"},
    {"braced_struct_empty", "struct E {}"},
    {"braced_struct_all_skipped", "struct E { #[kavro(skip_serializing)] a: u8 }"},
    {"braced_struct_fields",
     "#[kavro(rename = \"s\")]\nstruct S<'b, T: Clone = u8> {\n    a: u8,\n"
     "    #[kavro(skip_serializing_if = \"p\", serialize_with = \"f\")]\n    x: &'b T,\n    t: T,\n}"},
    {"braced_struct_flatten",
     "struct F { a: u8, #[kavro(flatten)] rest: M, #[kavro(skip_serializing_if = \"p\")] b: u8 }"},
    {"braced_struct_flatten_skipped", "struct F { a: u8, #[kavro(flatten, skip_serializing)] rest: M }"},
    {"braced_struct_internally_tagged", "#[kavro(tag = \"kind\")] struct S { a: u8 }"},
    {"braced_struct_packed", "#[repr(C, packed)] struct P { a: u8 }"},
    {"remote_struct_getter",
     "#[kavro(remote = \"other::Point\")]\npub(crate) struct PointDef {\n    x: i32,\n"
     "    #[kavro(getter = \"other::Point::y\")]\n    y: i32,\n}"},
    {"transparent", "#[kavro(transparent)] struct W(Inner);"},
    {"transparent_with", "#[kavro(transparent)] struct W { #[kavro(serialize_with = \"f\")] inner: Inner }"},
    {"into", "#[kavro(into = \"Wire\")] struct C(u8);"},
    {"bounds_and_deprecation",
     "#[deprecated]\n#[kavro(bound = \"T: MyTrait\")]\nstruct B<T> { t: T }"},
    {"field_bound_and_crate",
     "#[kavro(crate = \"::my::path\")]\nstruct B<T, U> { #[kavro(bound = \"T: Tr\")] t: T, u: U::Output }"},
    {"enum_externally_tagged",
     "enum E {\n    A,\n    B(u8),\n    C(u8, #[kavro(skip_serializing)] u8, #[kavro(skip_serializing_if = \"p\")] u8),\n"
     "    D { x: u8, #[kavro(serialize_with = \"f\")] y: u8 },\n    #[kavro(skip_serializing)]\n    S(u8),\n"
     "    #[kavro(skip_serializing)]\n    T {},\n    #[kavro(skip)]\n    U,\n"
     "    #[kavro(rename = \"n\")]\n    N(#[kavro(skip_serializing)] u8),\n"
     "    #[kavro(serialize_with = \"g\")]\n    W(u8, u8),\n    #[kavro(untagged)]\n    X(u8),\n}"},
    {"enum_internally_tagged",
     "#[kavro(tag = \"type\")]\nenum E {\n    A,\n    #[kavro(rename = \"b\")]\n    B(Inner),\n    C { x: u8 },\n"
     "    D { #[kavro(skip_serializing)] y: u8 },\n    #[kavro(serialize_with = \"f\")]\n    W { a: u8 },\n}"},
    {"enum_adjacently_tagged",
     "#[kavro(tag = \"t\", content = \"c\")]\nenum E<'a, T> {\n    A,\n    B(u8),\n    C(u8, &'a T),\n"
     "    D { x: T },\n    #[kavro(serialize_with = \"f\")]\n    U,\n    N(#[kavro(skip_serializing)] u8),\n}"},
    {"enum_untagged",
     "#[kavro(untagged)]\nenum U {\n    A,\n    B(u8),\n    C(u8, u8),\n    D { x: u8 },\n"
     "    #[kavro(serialize_with = \"f\")]\n    W(u8),\n    E(),\n}"},
    {"enum_flattened_variants",
     "enum E<T> {\n    V { a: u8, #[kavro(flatten)] rest: T },\n    #[kavro(untagged)]\n"
     "    U { #[kavro(flatten, skip_serializing)] rest: T },\n}"},
    {"enum_flattened_internally_tagged",
     "#[kavro(tag = \"t\")]\nenum E { V { #[kavro(flatten, skip_serializing)] rest: M } }"},
    {"enum_remote_non_exhaustive",
     "#[non_exhaustive]\n#[kavro(remote = \"other::Shape\")]\nenum ShapeDef { Dot, Line(i32) }"},
    {"enum_empty", "enum Never {}"},
    {"field_identifier", "#[kavro(field_identifier)] enum F { A }"},
    // Run-time texts name identifiers as written, `r#` included; names drop it.
    {"enum_raw_identifiers",
     "#[kavro(tag = \"t\")] enum r#E { #[kavro(skip_serializing)] r#type(u8), r#loop(u8) }"},
};

TEST(SerializeExpansion, MatchesGoldenFiles) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    generation::golden::expect_golden(generation::golden::directory_of(__FILE__), c.name,
                                      generation::golden::expansion_text(c.source, ser::expand_derive_serialize));
  }
}

}  // namespace
