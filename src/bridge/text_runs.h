// Runs of generated tokens that may cross to the compiler as source text.
//
// Most of an expansion is template tokens at the call site. Built one by one
// on the compiler side, each costs a round trip into the compiler; a run of
// them written out as text costs one parse for the whole run, and the
// compiler's parser gives every token of it the call-site span. That is
// only allowed where the parse gives back exactly the tokens the engine made:
// the same kinds, texts, delimiters, spacing and literal forms. A token or
// group is textable when
//   - it and everything in it is at the call site;
//   - an identifier is written as itself (not `$crate`);
//   - a literal's text is what the compiler would make of its value: source
//     text and integers as they are, strings only of printable ASCII that
//     needs no escape, no byte strings;
//   - a group is delimited (an invisible group has no text);
//   - a joint punct is followed, within the run, by what the parser joins it
//     to: another punct (never `/` with `/` or `*`, which would open a
//     comment), or, for the `'` of a lifetime, an identifier. An alone `'` has
//     no text of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "syntax/token.h"

namespace bridge {

class TextRuns {
 public:
  explicit TextRuns(const syntax::TokenStream& tokens);

  // Whether the tree whose first record is `record` may be part of a run.
  bool textable(uint32_t record) const { return textable_[record] != 0; }
  // At least as many bytes as render writes for records [begin, end).
  size_t bound(uint32_t begin, uint32_t end) const;
  // Writes the source text of the trees of records [begin, end), all
  // textable, as the compiler's parser reads them back, to `out`, which has
  // room for bound(begin, end) bytes; returns the end of what it wrote.
  char* render(uint32_t begin, uint32_t end, char* out) const;

  // Runs shorter than this many records are sent token by token: a parse
  // costs more than building a token or two.
  static constexpr uint32_t kMinRun = 3;

 private:
  const syntax::TokenStream& tokens_;
  std::vector<uint8_t> textable_;
};

}  // namespace bridge
