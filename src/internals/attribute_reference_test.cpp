// The attribute reference users read (derive/doc/attributes.md, the rustdoc
// of both derives) against the attribute readers: each place's table lists
// exactly the keys its reader accepts. Every symbol of symbol.h and every
// documented key is tried at every place, so a key added to a reader or to
// the reference alone fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "testing/model_test_support.h"

namespace internals {
namespace {

constexpr const char* kReference = "derive/doc/attributes.md";

std::string read_repository_file(const std::string& relative) {
  std::ifstream file(std::string(KAVRO_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << relative;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Place {
  const char* heading;  // the section of the reference, after "## "
  const char* noun;     // as the reader's unknown-key message names the place
  std::string (*item)(const std::string& key);
};

const Place kPlaces[] = {
    {"Container attributes", "container",
     [](const std::string& key) { return "#[kavro(" + key + ")] struct S { a: u8 }"; }},
    {"Variant attributes", "variant", [](const std::string& key) { return "enum E { #[kavro(" + key + ")] V(u8) }"; }},
    {"Field attributes", "field", [](const std::string& key) { return "struct S { #[kavro(" + key + ")] a: u8 }"; }},
};

// A key is accepted when the reader says anything about it but that it is
// unknown: keys that want a value complain about the missing value instead.
bool accepts(const Place& place, const std::string& key) {
  std::string unknown = std::string("unknown kavro ") + place.noun + " attribute `" + key + "`";
  for (const std::string& error : testing::BuiltModel(place.item(key)).errors) {
    if (error.rfind(unknown, 0) == 0) return false;
  }
  return true;
}

// The first cell of every table row under each "## ..." heading; a row whose
// first cell is not one key in backticks is reported, so that no key can hide
// in a cell this does not read.
std::map<std::string, std::set<std::string>> documented_keys(const std::string& markdown) {
  std::map<std::string, std::set<std::string>> keys;
  const std::regex key_cell(R"(\| *`([a-z_]+)` *\|.*)");
  std::string section;
  std::istringstream lines(markdown);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("## ", 0) == 0) {
      section = line.substr(3);
      continue;
    }
    if (line.rfind("|", 0) != 0 || line.rfind("| Key ", 0) == 0 || line.rfind("|---", 0) == 0) continue;
    std::smatch match;
    if (!std::regex_match(line, match, key_cell)) {
      if (section.find(" attributes") != std::string::npos) ADD_FAILURE() << "not a key row: " << line;
      continue;
    }
    if (!keys[section].insert(match[1]).second) ADD_FAILURE() << "`" << match[1] << "` listed twice under " << section;
  }
  return keys;
}

std::set<std::string> symbol_texts(const std::string& header) {
  std::set<std::string> texts;
  const std::regex symbol(R"re(Symbol [A-Z_]+\{"([^"]+)"\})re");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), symbol); it != std::sregex_iterator(); ++it) {
    texts.insert((*it)[1]);
  }
  return texts;
}

TEST(AttributeReference, EachPlaceListsExactlyTheKeysItsReaderAccepts) {
  auto documented = documented_keys(read_repository_file(kReference));
  std::set<std::string> candidates = symbol_texts(read_repository_file("src/internals/symbol.h"));
  ASSERT_TRUE(candidates.count("rename")) << "no symbols found in symbol.h";
  for (const auto& [section, keys] : documented) candidates.insert(keys.begin(), keys.end());

  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.heading);
    ASSERT_FALSE(accepts(place, "no_such_key")) << "the reader's unknown-key message is not the one looked for";
    const std::set<std::string>& listed = documented[place.heading];
    EXPECT_FALSE(listed.empty()) << "no key table under \"## " << place.heading << "\" in " << kReference;
    for (const std::string& key : candidates) {
      bool accepted = accepts(place, key);
      bool is_listed = listed.count(key) != 0;
      if (accepted && !is_listed) {
        ADD_FAILURE() << "the " << place.noun << " reader accepts `" << key << "`, which the table under \"## "
                      << place.heading << "\" in " << kReference << " does not list";
      }
      if (is_listed && !accepted) {
        ADD_FAILURE() << "the table under \"## " << place.heading << "\" in " << kReference << " lists `" << key
                      << "`, which the " << place.noun << " reader does not accept";
      }
    }
  }
}

}  // namespace
}  // namespace internals
