// kavro-expand: runs the derives of a Rust source file the way the compiler
// would and prints each expansion, each error with its span, or each panic.
//
//   kavro-expand [--derive Serialize|Deserialize] FILE    (FILE `-` reads stdin)
//
// Exit status: 0 when every derive succeeded, 1 when any reported errors, 101
// when any panicked.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "item_finder.h"
#include "lib.h"
#include "syntax/lexer.h"
#include "syntax/source_map.h"

namespace {

constexpr int kExitErrors = 1;
constexpr int kExitPanic = 101;

std::optional<internals::DeriveKind> derive_named(const std::string& name) {
  if (name == "Serialize") return internals::DeriveKind::Serialize;
  if (name == "Deserialize") return internals::DeriveKind::Deserialize;
  return std::nullopt;
}

std::optional<std::string> read_input(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
    return text.str();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  text << file.rdbuf();
  return text.str();
}

void print_error(const syntax::Error& error, const syntax::SourceMap& map, const std::string& file) {
  for (const auto& m : error.messages()) {
    std::cout << "error: " << m.message << "\n";
    std::cout << "  --> " << file << ":" << map.describe(m.start) << ": " << map.describe_end(m.end) << "\n";
  }
}

// Runs one derive and prints its outcome; returns the exit status it earns.
int run_derive(const std::string& derive, internals::DeriveKind kind, const kavro_expand::FoundItem& item,
               const syntax::SourceMap& map, const std::string& file) {
  std::optional<syntax::Result<syntax::TokenStream>> result;
  std::optional<std::string> panic_message;
  try {
    result.emplace(expand_derive(kind, item.tokens));
  } catch (const std::exception& e) {
    panic_message = e.what();
  }
  if (panic_message) {
    std::cout << "panic: " << *panic_message << "\n";
    return kExitPanic;
  }
  if (!result->ok()) {
    print_error(result->error(), map, file);
    return kExitErrors;
  }
  std::cout << "// derive(" << derive << ") for " << item.ident << "\n" << syntax::to_string(result->value()) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> forced;
  std::string path;
  bool usage_error = false;
  for (int i = 1; i < argc && !usage_error; ++i) {
    std::string arg = argv[i];
    if (arg == "--derive") {
      usage_error = i + 1 == argc;
      if (!usage_error) forced = argv[++i];
    } else {
      usage_error = !path.empty();
      path = arg;
    }
  }
  if (usage_error || path.empty() || (forced && !derive_named(*forced))) {
    std::cerr << "usage: kavro-expand [--derive Serialize|Deserialize] FILE\n";
    return 2;
  }
  auto text = read_input(path);
  if (!text) {
    std::cerr << "kavro-expand: cannot read " << path << "\n";
    return 2;
  }

  syntax::SourceMap map;
  std::string shown = path == "-" ? "<stdin>" : path;
  uint32_t file = map.add_file(shown, *text);
  syntax::FileSpanSource spans(map, file);
  auto tokens = syntax::lex(*text, spans);
  if (!tokens.ok()) {
    print_error(tokens.error(), map, shown);
    return kExitErrors;
  }

  int status = 0;
  for (const auto& item : kavro_expand::find_items(tokens.value())) {
    std::vector<std::string> derives = forced ? std::vector<std::string>{*forced} : item.derives;
    for (const auto& derive : derives) {
      auto kind = derive_named(derive);
      if (!kind) continue;
      status = std::max(status, run_derive(derive, *kind, item, map, shown));
    }
  }
  return status;
}
