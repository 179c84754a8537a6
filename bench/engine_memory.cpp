// kavro-engine-memory: runs each derive of a Rust source file the way the
// derive macro runs it, expansion then the buffer handed back to the
// compiler, and prints what the expansion returns, so that the benchmark can
// set the engine's peak memory (taken by /usr/bin/time) against it:
//
//   tokens N records M MB   pool P MB   in all T MB   buffer B MB
//
// `in all` is the returned token stream as the engine holds it (its records
// and their texts), `buffer` the bytes it hands the compiler side. Not a
// test and not a tool: bench/expansion-cost builds and runs it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bridge/buffer_codec.h"
#include "item_finder.h"
#include "lib.h"
#include "syntax/lexer.h"
#include "syntax/source_map.h"

namespace {

double megabytes(size_t bytes) { return double(bytes) / (1024 * 1024); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kavro-engine-memory FILE\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "kavro-engine-memory: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();

  syntax::SourceMap map;
  syntax::FileSpanSource spans(map, map.add_file(argv[1], text.str()));
  auto tokens = syntax::lex(text.str(), spans);
  if (!tokens.ok()) {
    std::cerr << "kavro-engine-memory: " << tokens.error().message() << "\n";
    return 1;
  }
  for (const auto& item : kavro_expand::find_items(tokens.value())) {
    for (const auto& name : item.derives) {
      if (name != "Serialize" && name != "Deserialize") continue;
      auto kind = name == "Serialize" ? internals::DeriveKind::Serialize : internals::DeriveKind::Deserialize;
      auto expansion = expand_derive(kind, item.tokens);
      if (!expansion.ok()) {
        std::cerr << "kavro-engine-memory: the derive failed: " << expansion.error().message() << "\n";
        return 1;
      }
      const syntax::TokenStream& out = expansion.value();
      size_t records = out.record_count() * sizeof(syntax::TokenRecord);
      // Every span the lexer handed out is one the compiler side would know.
      auto buffer = bridge::encode_for_compiler(out, UINT32_MAX);
      std::printf("tokens %u records %.1f MB   pool %.1f MB   in all %.1f MB   buffer %.1f MB\n", out.record_count(),
                  megabytes(records), megabytes(out.pool().size()), megabytes(records + out.pool().size()),
                  megabytes(buffer.size()));
    }
  }
  return 0;
}
