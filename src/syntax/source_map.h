// Outside the compiler, spans name places in source text. A SourceMap hands out
// span handles for byte ranges of registered files and turns them back into
// `line:col` positions for tests, diagnostics and kavro-expand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/optional.h"
#include "syntax/span.h"

namespace syntax {

// 1-based line, 1-based column counted in characters (as rustc reports them).
struct LineColumn {
  uint32_t line = 0;
  uint32_t column = 0;
  friend bool operator==(const LineColumn&, const LineColumn&) = default;
};

struct SourceRange {
  uint32_t file = 0;
  LineColumn start;
  LineColumn end;  // one past the last character
};

class SourceMap {
 public:
  // Registers a file and returns its id. The text is kept for line lookups.
  uint32_t add_file(std::string name, std::string text);

  // A fresh span for bytes [begin, end) of `file`.
  Span make_span(uint32_t file, uint32_t begin, uint32_t end);

  const std::string& file_name(uint32_t file) const { return files_[file].name; }
  const std::string& file_text(uint32_t file) const { return files_[file].text; }

  // nullopt for the call site and for handles this map did not make.
  Optional<SourceRange> lookup(Span span) const;

  // "line:col" of the span's start, or "call_site".
  std::string describe(Span span) const;
  // "line:col" of the span's end.
  std::string describe_end(Span span) const;

 private:
  struct File {
    std::string name;
    std::string text;
    std::vector<uint32_t> line_starts;
  };
  struct Entry {
    uint32_t file;
    uint32_t begin;
    uint32_t end;
  };
  LineColumn position(const File& file, uint32_t offset) const;

  std::vector<File> files_;
  std::vector<Entry> spans_{Entry{0, 0, 0}};  // slot 0 is the call site
};

}  // namespace syntax
