// kavro-expand: runs the derives of a Rust source file the way the compiler
// would and prints each expansion, each error with its span, or each panic.
//
//   kavro-expand [--derive Serialize|Deserialize] FILE    (FILE `-` reads stdin)
//   kavro-expand --as-source FILE
//
// --as-source prints the whole file instead, as one line of tokens that
// compiles without the derives: each item with our derives and their helper
// attributes taken out and its expansions after it, in its module. Errors and
// panics then go to stderr.
//
// Exit status: 0 when every derive succeeded, 1 when any reported errors, 101
// when any panicked.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "item_finder.h"
#include "lib.h"
#include "syntax/lexer.h"
#include "syntax/optional.h"
#include "syntax/source_map.h"

namespace {

constexpr int kExitErrors = 1;
constexpr int kExitPanic = 101;
constexpr const char* kUsage =
    "usage: kavro-expand [--derive Serialize|Deserialize] FILE\n"
    "       kavro-expand --as-source FILE\n";

const std::vector<std::string> kOurDerives = {"Serialize", "Deserialize"};
constexpr std::string_view kHelperAttribute = "kavro";

syntax::Optional<internals::DeriveKind> derive_named(const std::string& name) {
  if (name == "Serialize") return internals::DeriveKind::Serialize;
  if (name == "Deserialize") return internals::DeriveKind::Deserialize;
  return std::nullopt;
}

syntax::Optional<std::string> read_input(const std::string& path) {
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

void print_error(std::ostream& out, const syntax::Error& error, const syntax::SourceMap& map,
                 const std::string& file) {
  for (const auto& m : error.messages()) {
    out << "error: " << m.message << "\n";
    out << "  --> " << file << ":" << map.describe(m.start) << ": " << map.describe_end(m.end) << "\n";
  }
}

struct Outcome {
  int status = 0;
  syntax::Optional<syntax::TokenStream> expansion;
};

// Runs one derive; its errors or panic go to `diagnostics`.
Outcome run_derive(internals::DeriveKind kind, const kavro_expand::FoundItem& item, const syntax::SourceMap& map,
                   const std::string& file, std::ostream& diagnostics) {
  syntax::Optional<syntax::Result<syntax::TokenStream>> result;
  try {
    result.emplace(expand_derive(kind, item.tokens));
  } catch (const std::exception& e) {
    diagnostics << "panic: " << e.what() << "\n";
    return {kExitPanic, std::nullopt};
  }
  if (!result->ok()) {
    print_error(diagnostics, result->error(), map, file);
    return {kExitErrors, std::nullopt};
  }
  return {0, std::move(result->value())};
}

// The derives to run on an item: the one forced, or ours among those it names.
std::vector<std::pair<std::string, internals::DeriveKind>> derives_of(const kavro_expand::FoundItem& item,
                                                                      const syntax::Optional<std::string>& forced) {
  std::vector<std::pair<std::string, internals::DeriveKind>> out;
  for (const auto& name : forced ? std::vector<std::string>{*forced} : item.derives) {
    if (auto kind = derive_named(name)) out.emplace_back(name, *kind);
  }
  return out;
}

int print_expansions(const syntax::TokenStream& tokens, const syntax::Optional<std::string>& forced,
                     const syntax::SourceMap& map, const std::string& file) {
  int status = 0;
  for (const auto& item : kavro_expand::find_items(tokens)) {
    for (const auto& [name, kind] : derives_of(item, forced)) {
      Outcome outcome = run_derive(kind, item, map, file, std::cout);
      status = std::max(status, outcome.status);
      if (outcome.expansion) {
        std::cout << "// derive(" << name << ") for " << item.ident << "\n"
                  << syntax::to_string(*outcome.expansion) << "\n";
      }
    }
  }
  return status;
}

int print_as_source(const syntax::TokenStream& tokens, const syntax::SourceMap& map, const std::string& file) {
  int status = 0;
  auto written_out = kavro_expand::replace_items(
      tokens, [&](const kavro_expand::FoundItem& item, const syntax::TokenStream& as_written) {
        syntax::TokenStream out = kavro_expand::without_derives(as_written, kOurDerives, kHelperAttribute);
        for (const auto& [name, kind] : derives_of(item, std::nullopt)) {
          Outcome outcome = run_derive(kind, item, map, file, std::cerr);
          status = std::max(status, outcome.status);
          if (outcome.expansion) out.extend(std::move(*outcome.expansion));
        }
        return out;
      });
  std::cout << syntax::to_string(written_out) << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  syntax::Optional<std::string> forced;
  bool as_source = false;
  std::string path;
  bool usage_error = false;
  for (int i = 1; i < argc && !usage_error; ++i) {
    std::string arg = argv[i];
    if (arg == "--derive") {
      usage_error = i + 1 == argc;
      if (!usage_error) forced = argv[++i];
    } else if (arg == "--as-source") {
      as_source = true;
    } else {
      usage_error = !path.empty();
      path = arg;
    }
  }
  if (usage_error || path.empty() || (forced && !derive_named(*forced)) || (forced && as_source)) {
    std::cerr << kUsage;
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
    print_error(as_source ? std::cerr : std::cout, tokens.error(), map, shown);
    return kExitErrors;
  }
  return as_source ? print_as_source(tokens.value(), map, shown) : print_expansions(tokens.value(), forced, map, shown);
}
