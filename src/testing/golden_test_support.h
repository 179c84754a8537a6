// Golden expansion tests (header-only, included by *_test.cpp): each
// testdata/<name>.rs input's expansion, printed by golden_printer.h, compared
// with the <name>.golden beside it, which KAVRO_BLESS=1 rewrites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "testing/golden_printer.h"
#include "testing/model_test_support.h"

namespace generation::golden {

using internals::testing::SourceItem;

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
