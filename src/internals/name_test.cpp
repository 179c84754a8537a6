// Names and attribute keys: name order, multi-names built from the rename and
// alias cells, names printed as literals, and identifiers compared with keys.
#include "internals/name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internals/attr/cells.h"
#include "internals/ctxt.h"
#include "internals/symbol.h"

namespace internals::name {
namespace {

using syntax::Span;

// A name's text with its span handle. `Name` equality ignores spans, so comparing names directly
// would let a wrong span pass; these tests compare this pair instead.
struct Spelled {
  std::string text;
  uint32_t span;
  friend bool operator==(const Spelled&, const Spelled&) = default;
};

// Lets a failed expectation print a readable value, such as `b@2`.
std::ostream& operator<<(std::ostream& os, const Spelled& s) { return os << s.text << "@" << s.span; }

// Flattens the set in its iteration order, so comparing the result checks order and spans as well
// as content.
std::vector<Spelled> spelled(const std::set<Name>& names) {
  std::vector<Spelled> out;
  for (const Name& n : names) out.push_back({n.value(), n.span().handle});
  return out;
}

// Builds a multi-name from cells filled the way the attribute readers fill
// them; `aliases` are in recording order, and absent for a container.
MultiName make(ctxt::Ctxt& cx, syntax::Optional<Name> ser, syntax::Optional<Name> de,
               syntax::Optional<std::vector<Name>> aliases) {
  // Span 100 is used for no name in these tests, so a name that wrongly took its key's span would
  // show up in a comparison.
  auto key = syntax::Ident::make("rename", Span{100});
  auto ser_cell = attr::Attr<Name>::none(cx, symbol::RENAME);
  auto de_cell = attr::Attr<Name>::none(cx, symbol::RENAME);
  ser_cell.set_opt(key, ser);
  de_cell.set_opt(key, de);
  syntax::Optional<attr::VecAttr<Name>> alias_cell;
  // A present but empty list still makes a cell, unlike an absent one; either way the alias set
  // ends up empty.
  if (aliases) {
    alias_cell = attr::VecAttr<Name>::none(cx, symbol::RENAME);
    for (Name& a : *aliases) alias_cell->insert(key, a);
  }
  // The source name has its own text and span 1, so a side that fell back to it is recognisable as
  // `source@1`.
  return MultiName::from_attrs(Name("source", Span{1}), std::move(ser_cell), std::move(de_cell),
                               std::move(alias_cell));
}

// In the last case `x` is recorded at spans 2 and 4; the second insertion finds equal text and is
// dropped, leaving `x@2` before `y@3`.
TEST(MultiName, AliasesIterateInByteOrderAndKeepTheFirstSpan) {
  struct Case {
    std::vector<Name> recorded;
    std::vector<Spelled> iterated;
  };
  const Case cases[] = {
      {{Name("b", Span{2}), Name("B", Span{3}), Name("a", Span{4})}, {{"B", 3}, {"a", 4}, {"b", 2}}},
      // é is two bytes above every ASCII byte.
      {{Name("é", Span{2}), Name("z", Span{3})}, {{"z", 3}, {"é", 2}}},
      {{Name("x", Span{2}), Name("y", Span{3}), Name("x", Span{4})}, {{"x", 2}, {"y", 3}}},
  };
  for (const Case& c : cases) {
    // Each case gets its own context, since `check` consumes it and errors must not carry over
    // from one case to the next.
    ctxt::Ctxt cx;
    MultiName name = make(cx, std::nullopt, std::nullopt, c.recorded);
    EXPECT_EQ(spelled(name.deserialize_aliases()), c.iterated);
    EXPECT_TRUE(std::move(cx).check().ok()) << "aliases are never duplicates of each other";
  }
}

// Covers the four combinations of present and absent renames. A rename on one side must leave the
// other at `source@1` with its flag false.
TEST(MultiName, RenamesReplaceOnlyTheirOwnSide) {
  struct Case {
    syntax::Optional<Name> ser, de;
    Spelled serialize, deserialize;
    bool serialize_renamed, deserialize_renamed;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {"source", 1}, {"source", 1}, false, false},
      {Name("x", Span{7}), std::nullopt, {"x", 7}, {"source", 1}, true, false},
      {std::nullopt, Name("y", Span{8}), {"source", 1}, {"y", 8}, false, true},
      {Name("x", Span{7}), Name("y", Span{8}), {"x", 7}, {"y", 8}, true, true},
  };
  for (const Case& c : cases) {
    ctxt::Ctxt cx;
    MultiName name = make(cx, c.ser, c.de, std::nullopt);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside `Spelled{...}` would otherwise split the macro's arguments.
    EXPECT_EQ((Spelled{name.serialize_name().value(), name.serialize_name().span().handle}), c.serialize);
    EXPECT_EQ((Spelled{name.deserialize_name().value(), name.deserialize_name().span().handle}), c.deserialize);
    EXPECT_EQ(name.serialize_renamed(), c.serialize_renamed);
    EXPECT_EQ(name.deserialize_renamed(), c.deserialize_renamed);
    EXPECT_TRUE(name.deserialize_aliases().empty()) << "the deserialize name is added by the renaming pass";
    EXPECT_TRUE(std::move(cx).check().ok());
  }
}

// The alias `foo_bar` is recorded at span 5, while the deserialize name becomes `foo_bar` at the
// source's span 1. Inserting that name finds equal text, so the set still holds one entry,
// `foo_bar@5`.
TEST(MultiName, RenamingKeepsSpansAndAddsTheFinalNameOnce) {
  ctxt::Ctxt cx;
  MultiName name = make(cx, std::nullopt, std::nullopt, std::vector<Name>{Name("foo_bar", Span{5})});
  name.set_serialize_text("fooBar");
  name.set_deserialize_text("foo_bar");
  // Must come after `set_deserialize_text`; inserted earlier, the name would add `source` as an
  // alias instead of the final text.
  name.insert_alias(name.deserialize_name());
  EXPECT_EQ((Spelled{name.serialize_name().value(), name.serialize_name().span().handle}), (Spelled{"fooBar", 1}));
  EXPECT_EQ(spelled(name.deserialize_aliases()), (std::vector<Spelled>{{"foo_bar", 5}}));
  EXPECT_TRUE(std::move(cx).check().ok());
}

// `Z` is byte 0x5A and `a` is 0x61, so upper case sorts first; a prefix sorts before the longer
// text.
TEST(Name, ComparesByTextOnly) {
  EXPECT_EQ(Name("a", Span{1}), Name("a", Span{2}));
  EXPECT_LT(Name("Z", Span{1}), Name("a", Span{1}));
  EXPECT_LT(Name("a", Span{1}), Name("ab", Span{1}));
  EXPECT_LT(Name("z", Span{1}), Name("é", Span{1}));
  EXPECT_EQ(Name::from_ident(syntax::Ident::make("r#type", Span{3})).value(), "type");
}

// `stored` must equal the decoded value, while `text()` is the quoted source form: a value with
// one backslash prints with two.
TEST(Name, PrintsAsOneEscapedStringLiteralAtItsSpan) {
  struct Case {
    std::string value;
    std::string literal_text;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"é", R"("é")"},
  };
  for (const Case& c : cases) {
    syntax::TokenStream out = syntax::to_token_stream(Name(c.value, Span{9}));
    // Asserted rather than expected, because the next line indexes the first token.
    ASSERT_EQ(out.size(), 1u);
    auto lit = out[0].literal();
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->text(), c.literal_text);
    EXPECT_EQ(lit->stored, c.value);
    EXPECT_EQ(lit->origin, syntax::LiteralOrigin::String);
    EXPECT_EQ(lit->span, Span{9});
  }
}

// A raw `r#rename` must not match the key, although `Name::from_ident` drops the prefix from a
// name; the comparison therefore cannot rest on that text alone. Case matters too.
TEST(Symbol, OnlyThePlainIdentifierNamesAKey) {
  using syntax::Ident;
  EXPECT_TRUE(Ident::make("rename") == symbol::RENAME);
  EXPECT_FALSE(Ident::make("r#rename") == symbol::RENAME);
  EXPECT_FALSE(Ident::make("Rename") == symbol::RENAME);
  EXPECT_EQ(to_string(symbol::SKIP_SERIALIZING_IF), "skip_serializing_if");
}

}  // namespace
}  // namespace internals::name
