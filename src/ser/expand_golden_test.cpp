// Golden expansions of #[derive(Serialize)]: each item of the table is
// expanded and compared with src/ser/testdata/<name>.golden. KAVRO_BLESS=1
// rewrites the files, so that a change shows as a diff for review. Tokens
// that do not carry the call-site span are followed by `@⟨text⟩`, the source
// text their span covers, which keeps spans part of every comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "internals/model_test_support.h"
#include "ser.h"

namespace {

using internals::testing::SourceItem;

class Printer {
 public:
  explicit Printer(const SourceItem& source) : source_(source) {}

  std::string print(const syntax::TokenStream& tokens) {
    write(tokens, 0);
    trim();
    out_ += '\n';
    return out_;
  }

 private:
  void trim() {
    while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\n')) out_.pop_back();
  }

  void newline(int depth) {
    trim();
    out_ += '\n';
    out_.append(static_cast<size_t>(depth) * 4, ' ');
    fresh_line_ = true;
  }

  void space() {
    if (!fresh_line_ && !glue_) out_ += ' ';
    fresh_line_ = false;
    glue_ = false;
  }

  std::string where(syntax::Span span) const { return "@⟨" + source_.covered(span, span) + "⟩"; }

  // A block with statements or nested blocks gets lines of its own.
  static bool multiline(const syntax::Group& group) {
    if (group.delimiter != syntax::Delimiter::Brace) return false;
    for (const syntax::TokenTree& tree : group.stream) {
      if (tree.is_punct(';')) return true;
      if (const syntax::Group* inner = tree.group()) {
        if (inner->delimiter == syntax::Delimiter::Brace) return true;
      }
    }
    return false;
  }

  void write(const syntax::TokenStream& tokens, int depth) {
    for (size_t i = 0; i < tokens.size(); ++i) {
      const syntax::TokenTree& tree = tokens[i];
      if (const syntax::Group* group = tree.group()) {
        static const char* open[] = {"(", "{", "[", "⟦"};
        static const char* close[] = {")", "}", "]", "⟧"};
        auto d = static_cast<size_t>(group->delimiter);
        space();
        out_ += open[d];
        if (multiline(*group)) {
          newline(depth + 1);
          write(group->stream, depth + 1);
          newline(depth);
        } else {
          glue_ = true;
          write(group->stream, depth);
          glue_ = false;
        }
        out_ += close[d];
        if (!group->span.is_call_site()) out_ += where(group->span);
        if (multiline(*group)) newline(depth);
        continue;
      }
      // A run of leaf tokens at one user span is marked once.
      size_t run_end = i + 1;
      syntax::Span span = tree.span();
      if (!span.is_call_site()) {
        while (run_end < tokens.size() && !tokens[run_end].is_group() && tokens[run_end].span() == span) ++run_end;
      }
      space();
      bool run = run_end > i + 1;
      if (run) out_ += "⟪";
      for (size_t j = i; j < run_end; ++j) {
        if (j > i && !glue_) out_ += ' ';
        glue_ = false;
        leaf(tokens[j]);
      }
      if (run) out_ += "⟫";
      if (!span.is_call_site()) out_ += where(span);
      const syntax::Punct* punct = tokens[run_end - 1].punct();
      i = run_end - 1;
      if (punct && (punct->is_joint() || punct->ch == '&' || punct->ch == '#' || punct->ch == '!')) glue_ = true;
      if (punct && punct->ch == ';') newline(depth);
    }
  }

  void leaf(const syntax::TokenTree& tree) {
    out_ += syntax::to_string(tree);
    const syntax::Punct* punct = tree.punct();
    if (punct && punct->is_joint()) glue_ = true;
  }

  const SourceItem& source_;
  std::string out_;
  bool fresh_line_ = true;
  bool glue_ = false;
};

std::string expansion_text(const std::string& text) {
  SourceItem source(text);
  if (!source.ok()) return "does not parse\n";
  auto result = ser::expand_derive_serialize(source.item());
  if (!result.ok()) {
    std::string out;
    for (const std::string& message : source.describe(result.error())) out += "error: " + message + "\n";
    return out;
  }
  return Printer(source).print(*result);
}

std::string golden_path(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/testdata/" + name + ".golden";
}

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
};

TEST(SerializeExpansion, MatchesGoldenFiles) {
  bool bless = std::getenv("KAVRO_BLESS") != nullptr && std::string(std::getenv("KAVRO_BLESS")) == "1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string actual = expansion_text(c.source);
    std::string expected_file = golden_path(c.name);
    if (bless) {
      std::ofstream(expected_file, std::ios::binary) << "// " << c.name << "\n" << actual;
      continue;
    }
    std::ifstream in(expected_file, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << expected_file << " (run with KAVRO_BLESS=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), "// " + std::string(c.name) + "\n" + actual);
  }
}

}  // namespace
