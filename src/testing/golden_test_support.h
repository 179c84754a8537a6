// Helpers for golden expansion tests (header-only, included by *_test.cpp):
// a printer that lays generated tokens out one statement a line, marks every
// token that does not carry the call-site span with `@⟨text⟩` (the source its
// span covers), and the comparison of each testdata/<name>.rs input's
// expansion with the <name>.golden beside it, which KAVRO_BLESS=1 rewrites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "testing/model_test_support.h"

namespace generation::golden {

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

// The expansion of one source item printed for a golden file, or its errors
// one a line.
template <class Expand>
std::string expansion_text(const std::string& text, Expand&& expand) {
  SourceItem source(text);
  if (!source.ok()) return "does not parse\n";
  auto result = expand(source.item());
  if (!result.ok()) {
    std::string out;
    for (const std::string& message : source.describe(result.error())) out += "error: " + message + "\n";
    return out;
  }
  return Printer(source).print(*result);
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << file;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Expands every input `testdata/<name>.rs` beside `test_file` (pass
// __FILE__) and compares the result with `testdata/<name>.golden`, or
// rewrites that file under KAVRO_BLESS=1. A golden left without its input
// fails, so that a removed case takes its expectation with it.
template <class Expand>
void expect_goldens(const std::string& test_file, Expand&& expand) {
  const std::filesystem::path folder = std::filesystem::path(test_file).parent_path() / "testdata";
  const char* bless = std::getenv("KAVRO_BLESS");
  const bool blessing = bless && std::string(bless) == "1";
  std::set<std::filesystem::path> inputs, goldens;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".rs") inputs.insert(entry.path());
    if (entry.path().extension() == ".golden") goldens.insert(entry.path());
  }
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << folder;
  for (const std::filesystem::path& input : inputs) {
    const std::string name = input.stem().string();
    SCOPED_TRACE(name);
    std::filesystem::path golden = input;
    golden.replace_extension(".golden");
    goldens.erase(golden);
    std::string text = "// " + name + "\n" + expansion_text(read_file(input), expand);
    if (blessing) {
      std::ofstream(golden, std::ios::binary) << text;
    } else if (!std::filesystem::exists(golden)) {
      ADD_FAILURE() << "missing " << golden << " (run with KAVRO_BLESS=1)";
    } else {
      EXPECT_EQ(read_file(golden), text);
    }
  }
  for (const std::filesystem::path& orphan : goldens) ADD_FAILURE() << orphan << " has no input beside it";
}

}  // namespace generation::golden
