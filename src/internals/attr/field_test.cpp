// The field attribute reader: its messages with their spans, and what it
// derives beyond the keys (implicit borrows, the default of a skipped field,
// the borrowing functions of `Cow` fields), and the renaming by rules.
#include "internals/attr/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internals/ast.h"
#include "testing/model_test_support.h"

namespace internals::attr {
namespace {

using internals::testing::BuiltModel;
using internals::testing::SourceItem;

// The fields of a struct read one by one, without the renaming pass.
struct ReadFields {
  // Reads each field as a struct's, with no enclosing variant and no container default. All fields
  // share one context, so `errors` gathers the messages of the whole struct, and it stays empty
  // when the check succeeds.
  explicit ReadFields(std::string text) : source(std::move(text)) {
    ctxt::Ctxt cx;
    const syntax::FieldList& list = *source.item().as_struct()->fields.list();
    size_t index = 0;
    for (const syntax::Field& field : list) {
      // The index counts every field, skipped ones included, because unnamed fields take their
      // names from it.
      fields.push_back(Field::from_ast(cx, index++, field, nullptr, Default::none(), private_::ident()));
    }
    syntax::Status status = std::move(cx).check();
    if (!status.ok()) errors = source.describe(status.error());
  }

  // Kept next to the fields so that a test can still look up the text a span covers after reading
  // is done.
  SourceItem source;
  std::vector<Field> fields;
  std::vector<std::string> errors;
};

// Follows the set's order, not the source's: a type that mentions `'b` before `'a` still lists
// `'a` first.
std::vector<std::string> lifetimes(const Field& field) {
  std::vector<std::string> out;
  for (const syntax::Lifetime& lifetime : field.borrowed_lifetimes()) out.push_back(lifetime.to_string());
  return out;
}

// Tokens are printed with spaces between them, hence `m :: serialize` in the expectations. A null
// path becomes "(none)", so presence and content are checked by one comparison.
std::string text(const syntax::ExprPath* path) {
  return path ? syntax::to_string(syntax::to_token_stream(*path)) : "(none)";
}

// The result refers into `built`, which must outlive it.
const ast::Field& struct_field(const BuiltModel& built, size_t i) {
  return built.model->data.as_struct()->fields.at(i);
}

// Each expected string is a message, then ` @ `, then the source text its span covers. A `#2`
// suffix marks the second occurrence of that text. The whole list is compared, so an extra,
// missing or reordered error fails the case.
TEST(FieldAttributes, MessagesAndTheirSpans) {
  struct Case {
    const char* source;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"(struct S { #[kavro(skip, skip_deserializing)] a: u8 })",
       {"duplicate kavro attribute `skip_deserializing` @ skip_deserializing"}},
      {R"(struct S { #[kavro(with = "m", deserialize_with = "d")] a: u8 })",
       {"duplicate kavro attribute `deserialize_with` @ deserialize_with"}},
      {R"(struct S { #[kavro(skip_serializing, nope = "x", flatten)] a: u8 })",
       {"unknown kavro field attribute `nope` @ nope"}},
      // Spanned by the whole field, attributes and visibility included.
      {R"(struct S<'a> { #[kavro(borrow = "'a + 'b + 'c")] pub text: &'a str })",
       {"field `text` does not have lifetime 'b @ #[kavro(borrow = \"'a + 'b + 'c\")] pub text: &'a str",
        "field `text` does not have lifetime 'c @ #[kavro(borrow = \"'a + 'b + 'c\")] pub text: &'a str"}},
      {R"(struct S { #[kavro(borrow)] r#type: String })",
       {"field `type` has no lifetimes to borrow @ #[kavro(borrow)] r#type: String"}},
      // The variant's borrow is the field's own, so a second one repeats it.
      {R"(enum E<'a> { #[kavro(borrow)] V(#[kavro(borrow)] &'a str) })",
       {"duplicate kavro attribute `borrow` @ borrow#2"}},
      {R"(enum E<'a> { #[kavro(borrow = "'a + 'b")] V(&'a str) })",
       {"field `0` does not have lifetime 'b @ &'a str"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The model is built for Serialize, yet the deserializing keys are still read and their errors
    // reported.
    EXPECT_EQ(BuiltModel(c.source, DeriveKind::Serialize).errors, c.expected);
  }
}

// The name's text drops the `r#` prefix while its span still covers `r#type`. For an unnamed field
// the position is the name, and the span is the call site.
TEST(FieldAttributes, SourceNamesOfNamedAndUnnamedFields) {
  ReadFields named(R"(struct S { r#type: u8 })");
  const name::Name& name = named.fields[0].name().serialize_name();
  EXPECT_EQ(name.value(), "type");
  EXPECT_EQ(named.source.covered(name.span(), name.span()), "r#type");

  ReadFields unnamed(R"(struct S(u8, u8, #[kavro(skip)] u8);)");
  // The third field is named "2" because positions count from 0, and `skip` does not take away its
  // name.
  const name::Name& third = unnamed.fields[2].name().deserialize_name();
  EXPECT_EQ(third.value(), "2");
  EXPECT_TRUE(third.span().is_call_site());
}

TEST(FieldAttributes, ASkippedFieldGetsADefaultUnlessTheContainerHasOne) {
  // Field `a` has no default of its own and gets the type's. Field `b` already names `make`, which
  // the derived default must not replace.
  BuiltModel plain(R"(struct S { #[kavro(skip_deserializing)] a: u8, #[kavro(skip_deserializing, default = "make")] b: u8 })");
  EXPECT_EQ(struct_field(plain, 0).attrs.default_().kind(), Default::Kind::Default);
  ASSERT_EQ(struct_field(plain, 1).attrs.default_().kind(), Default::Kind::Path);
  EXPECT_EQ(text(struct_field(plain, 1).attrs.default_().path()), "make");

  BuiltModel with_container_default(R"(#[kavro(default)] struct S { #[kavro(skip_deserializing)] a: u8 })");
  // The container's default already supplies the value, so the field itself records none.
  EXPECT_TRUE(struct_field(with_container_default, 0).attrs.default_().is_none());
}

TEST(FieldAttributes, BorrowedLifetimesAndBorrowingFunctions) {
  struct Case {
    const char* field;
    std::vector<std::string> lifetimes;
    std::string deserialize_with;
  };
  // The first four cases set no `borrow` and test what is implicit: shared references borrow,
  // while an owned or `mut` one does not. The rest test the borrowing functions, which need an
  // explicit `borrow` and a field that is directly a `Cow` of `str` or `[u8]`.
  const Case cases[] = {
      {"text: &'a str", {"'a"}, "(none)"},
      {"bytes: Option<&'a [u8]>", {"'a"}, "(none)"},
      {"owned: String", {}, "(none)"},
      {"mutable: &'a mut str", {}, "(none)"},
      {"#[kavro(borrow)] c: Cow<'a, str>", {"'a"}, "_kavro :: __private228 :: de :: borrow_cow_str"},
      {"#[kavro(borrow)] c: std::borrow::Cow<'a, [u8]>", {"'a"}, "_kavro :: __private228 :: de :: borrow_cow_bytes"},
      {"#[kavro(borrow, deserialize_with = \"f\")] c: Cow<'a, str>", {"'a"}, "f"},
      {"c: Cow<'a, str>", {}, "(none)"},
      {"#[kavro(borrow = \"'b\")] c: Cow<'a, str>", {"'b"}, "_kavro :: __private228 :: de :: borrow_cow_str"},
      {"#[kavro(borrow)] pair: (&'b str, Cow<'a, str>)", {"'a", "'b"}, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Both lifetimes are declared on every struct, so a case can ask for `'b` where the type has
    // only `'a`. That case still stores `'b` and gets its function; the error it causes is not
    // compared here.
    ReadFields read(std::string("struct S<'a, 'b> { ") + c.field + " }");
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(lifetimes(read.fields[0]), c.lifetimes);
    EXPECT_EQ(text(read.fields[0].deserialize_with()), c.deserialize_with);
  }
}

TEST(FieldAttributes, TheVariantBorrowAppliesToItsField) {
  BuiltModel built(R"(enum E<'a> { #[kavro(borrow)] V(Cow<'a, str>) })");
  // Stops the test before `model` is dereferenced if building reported errors.
  ASSERT_TRUE(built.errors.empty());
  const ast::Field& field = built.model->data.as_enum()->variants[0].fields[0];
  // The field has no attribute of its own; both the lifetime and the function come from the
  // variant's `borrow`.
  EXPECT_EQ(lifetimes(field.attrs), std::vector<std::string>{"'a"});
  EXPECT_EQ(text(field.attrs.deserialize_with()), "_kavro :: __private228 :: de :: borrow_cow_str");
}

TEST(FieldAttributes, ReadsEveryOtherKey) {
  // The keys are split over two attributes to show that both feed the same field.
  ReadFields read(R"(struct S {
    #[kavro(rename(serialize = "out"), alias = "x", alias = "a", default, skip_serializing_if = "is_zero")]
    #[kavro(with = "m", bound = "T: Clone", getter = "get_x", flatten)]
    f: u8,
  })");
  ASSERT_TRUE(read.errors.empty());
  const Field& f = read.fields[0];
  EXPECT_EQ(f.name().serialize_name().value(), "out");
  // Only the serialize name was given, so the deserialize name remains the field's own.
  EXPECT_EQ(f.name().deserialize_name().value(), "f");
  ASSERT_EQ(f.aliases().size(), 2u);
  // Aliases are kept sorted, so `a` comes first although `x` was written first. `f` is not among
  // them, as the renaming pass that adds the final name has not run.
  EXPECT_EQ(f.aliases().begin()->value(), "a");
  EXPECT_EQ(f.default_().kind(), Default::Kind::Default);
  EXPECT_EQ(text(f.skip_serializing_if()), "is_zero");
  EXPECT_EQ(text(f.serialize_with()), "m :: serialize");
  EXPECT_EQ(text(f.deserialize_with()), "m :: deserialize");
  // A plain `bound` applies to both directions, so both must be present.
  ASSERT_TRUE(f.ser_bound() && f.de_bound());
  EXPECT_EQ(f.ser_bound()->size(), 1u);
  EXPECT_EQ(text(f.getter()), "get_x");
  EXPECT_TRUE(f.flatten());
  EXPECT_FALSE(f.transparent() || f.skip_serializing() || f.skip_deserializing());
}

// The values few fields set live apart from the field. Splitting an enum's
// tagged from its untagged variants copies the model, and the copy must own
// its values once the original is gone.
TEST(FieldAttributes, ACopyOwnsTheValuesKeptApart) {
  // `f` sets several of the rare values and `g` sets none, so one copy has a box to duplicate and
  // the other has not.
  ReadFields read(R"(struct S<'a> { #[kavro(with = "m", default = "zero", borrow = "'a")] f: &'a str, g: u8 })");
  ASSERT_TRUE(read.errors.empty());
  std::vector<Field> copies = read.fields;
  // Destroys the originals before anything is read, so a copy that merely shared their values
  // would be left dangling.
  read.fields.clear();
  EXPECT_EQ(text(copies[0].serialize_with()), "m :: serialize");
  EXPECT_EQ(text(copies[0].default_().path()), "zero");
  EXPECT_EQ(lifetimes(copies[0]), std::vector<std::string>{"'a"});
  // Without a box, the copy of `g` answers from the shared empty values.
  EXPECT_EQ(text(copies[1].deserialize_with()), "(none)");
  EXPECT_TRUE(copies[1].default_().is_none() && copies[1].borrowed_lifetimes().empty());
}

// Covers a name the rule converts and one it must leave alone: `other_id` stays `uid`, not
// `otherId`, because `rename` gave it.
TEST(FieldAttributes, RenameByRules) {
  ReadFields read(R"(struct S { user_id: u8, #[kavro(rename = "uid")] other_id: u8 })");
  RenameAllRules camel{case_::RenameRule::CamelCase, case_::RenameRule::CamelCase};
  for (Field& field : read.fields) field.rename_by_rules(camel, DeriveKind::Deserialize);

  EXPECT_EQ(read.fields[0].name().serialize_name().value(), "userId");
  EXPECT_EQ(read.fields[0].name().deserialize_name().value(), "userId");
  // Deserialize adds the final name to the aliases, after conversion: the set holds `userId` and
  // not the earlier `user_id`.
  ASSERT_EQ(read.fields[0].aliases().size(), 1u);
  EXPECT_EQ(read.fields[0].aliases().begin()->value(), "userId");

  EXPECT_EQ(read.fields[1].name().serialize_name().value(), "uid");
  EXPECT_EQ(read.fields[1].name().deserialize_name().value(), "uid");
  ASSERT_EQ(read.fields[1].aliases().size(), 1u);
  EXPECT_EQ(read.fields[1].aliases().begin()->value(), "uid");
}

}  // namespace
}  // namespace internals::attr
