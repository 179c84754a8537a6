/*
 * Resolves span handles to line and column positions. Adding a file records where its lines start;
 * making a span stores a byte range in a table and returns its slot. Lookup goes from slot to
 * file, then searches that file's line starts.
 */
#include "syntax/source_map.h"

#include <algorithm>

namespace syntax {

uint32_t SourceMap::add_file(std::string name, std::string text) {
  File file{std::move(name), std::move(text), {0}};
  for (uint32_t i = 0; i < file.text.size(); ++i) {
    if (file.text[i] == '\n') file.line_starts.push_back(i + 1);
  }
  files_.push_back(std::move(file));
  return static_cast<uint32_t>(files_.size() - 1);
}

Span SourceMap::make_span(uint32_t file, uint32_t begin, uint32_t end) {
  // Nothing is checked here: `file` must be an id from add_file before the span is looked up.
  spans_.push_back(Entry{file, begin, end});
  return Span{static_cast<uint32_t>(spans_.size() - 1)};
}

LineColumn SourceMap::position(const File& file, uint32_t offset) const {
  // The line is the one before the first start past `offset`; the initial 0 start guarantees one.
  // For "a\nbc", starts are {0, 2}, so offset 3 gives 2:2.
  auto it = std::upper_bound(file.line_starts.begin(), file.line_starts.end(), offset);
  uint32_t line_index = static_cast<uint32_t>(it - file.line_starts.begin()) - 1;
  uint32_t line_start = file.line_starts[line_index];
  // Columns count characters, so skip UTF-8 continuation bytes.
  uint32_t column = 1;
  // An offset past the text stops at its end.
  for (uint32_t i = line_start; i < offset && i < file.text.size(); ++i) {
    if ((static_cast<unsigned char>(file.text[i]) & 0xC0) != 0x80) ++column;
  }
  return LineColumn{line_index + 1, column};
}

Optional<SourceRange> SourceMap::lookup(Span span) const {
  if (span.is_call_site() || span.handle >= spans_.size()) return std::nullopt;
  const Entry& entry = spans_[span.handle];
  const File& file = files_[entry.file];
  return SourceRange{entry.file, position(file, entry.begin), position(file, entry.end)};
}

static std::string format_position(LineColumn pos) {
  return std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

std::string SourceMap::describe(Span span) const {
  auto range = lookup(span);
  return range ? format_position(range->start) : "call_site";
}

std::string SourceMap::describe_end(Span span) const {
  auto range = lookup(span);
  return range ? format_position(range->end) : "call_site";
}

}  // namespace syntax
