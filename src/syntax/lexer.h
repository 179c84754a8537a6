// The Rust lexer: source text to token trees with spans. Used for the
// contents of string literals in attributes, for quasi-quotation templates,
// for test inputs and for kavro-expand. Malformed text gives an Error with a
// span; the lexer never crashes and never recurses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "syntax/result.h"
#include "syntax/source_map.h"
#include "syntax/token.h"

namespace syntax {

// Where the lexer's tokens get their spans from.
class SpanSource {
 public:
  virtual ~SpanSource() = default;
  // The span of bytes [begin, end) of the lexed text.
  virtual Span span(uint32_t begin, uint32_t end) = 0;
};

// Every token gets one span: the call site for templates, a string literal's
// span when its contents are lexed.
class FixedSpanSource final : public SpanSource {
 public:
  explicit FixedSpanSource(Span span) : span_(span) {}
  Span span(uint32_t, uint32_t) override { return span_; }

 private:
  Span span_;
};

// Spans that name byte ranges of a file registered in a SourceMap.
class FileSpanSource final : public SpanSource {
 public:
  FileSpanSource(SourceMap& map, uint32_t file, uint32_t base_offset = 0)
      : map_(map), file_(file), base_(base_offset) {}
  Span span(uint32_t begin, uint32_t end) override { return map_.make_span(file_, base_ + begin, base_ + end); }

 private:
  SourceMap& map_;
  uint32_t file_;
  uint32_t base_;
};

// Groups nest at most this deep; deeper text is an error rather than a tree
// that later recursive walks could not handle.
inline constexpr size_t kMaxDelimiterDepth = 256;

// Lexes with the compiler's rules: lifetimes as a joint `'` and an
// identifier, multi-character operators as single-character puncts (joint
// when another punct follows at once), doc comments as `#[doc = "..."]`, raw
// identifiers with their raw flag, `$crate` as one identifier. A name directly
// followed by `#`, `"` or `'` lexes as the name and the next token, as in the
// 2015 and 2018 editions. The first error ends lexing.
Result<TokenStream> lex(std::string_view text, SpanSource& spans);

// Lexes with every token at `span`.
inline Result<TokenStream> lex(std::string_view text, Span span = Span::call_site()) {
  FixedSpanSource spans(span);
  return lex(text, spans);
}

}  // namespace syntax
