// The parser's view of a token stream: the trees flattened once into an
// array with matched-delimiter offsets, and a cheap cursor (an index) that
// moves through it. Identifier, punctuation, literal and lifetime lookups
// see through none-delimited groups (macro fragments such as `$v:vis`); a
// cursor leaves such a group by itself at its end, while the end of any
// other group, or of the whole stream, is the end of the cursor's scope.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "syntax/token.h"

namespace syntax {

class Cursor;

// Holds pointers into the stream it was built from, which must outlive it.
class TokenBuffer {
 public:
  explicit TokenBuffer(const TokenStream& stream);
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;

  // The first token of the whole stream.
  Cursor begin() const;

 private:
  friend class Cursor;
  enum class Kind : uint8_t { Group, Ident, Punct, Literal, End };
  struct Entry {
    Kind kind;
    // Group: the index of its End. End: the index of its Group (kNoGroup for
    // the end of the whole stream).
    uint32_t link;
    // The token or group; for an End, its group (null at the end of stream).
    const TokenTree* tree;
  };
  static constexpr uint32_t kNoGroup = UINT32_MAX;

  std::vector<Entry> entries_;
};

class Cursor {
 public:
  Cursor() = default;

  // At the end of this cursor's scope.
  bool eof() const { return pos_ == end_; }

  // The same place, stepped into any none-delimited groups that start here.
  Cursor ignore_none() const;
  // Past one token tree (a group counts as one); itself at the end.
  Cursor skip() const;
  // Past one token, looking through none-delimited groups first.
  Cursor next_token() const { return ignore_none().skip(); }

  // The token here (through none-delimited groups), with the cursor after it.
  const Ident* ident(Cursor* after = nullptr) const;
  const Punct* punct(Cursor* after = nullptr) const;
  const Literal* literal(Cursor* after = nullptr) const;
  // A lifetime: a joint `'` directly followed by an identifier.
  bool lifetime(const Punct** apostrophe, const Ident** name, Cursor* after) const;
  // A group with this delimiter. For any delimiter but None, looks through
  // none-delimited groups first. `inside` gets a cursor over its contents,
  // scoped to the group.
  const Group* group(Delimiter delimiter, Cursor* inside = nullptr, Cursor* after = nullptr) const;
  // The tree here, without looking through anything.
  const TokenTree* tree() const;

  // Punctuation `text` written as one operator: every character but the
  // last joint to the next, all in the same group.
  bool punct_chain(std::string_view text, Cursor* after = nullptr) const;

  // Where an error at this cursor points: the token's span, a group's whole
  // span, and at the end of a group its closing delimiter (the call site at
  // the end of the whole stream).
  Span span() const;
  // The span of the last token before this cursor; right after a group its
  // closing delimiter, right inside one its opening delimiter.
  Span prev_span() const;

  // The token trees from this cursor up to `end` (a later cursor of the
  // same scope). Groups are copied whole.
  TokenStream tokens_until(Cursor end) const;

  // Positions compare within one buffer.
  friend bool operator==(const Cursor& a, const Cursor& b) { return a.pos_ == b.pos_ && a.buf_ == b.buf_; }
  bool before(const Cursor& other) const { return pos_ < other.pos_; }

 private:
  friend class TokenBuffer;
  Cursor(const TokenBuffer* buf, uint32_t pos, uint32_t end);
  const TokenBuffer::Entry& entry() const { return buf_->entries_[pos_]; }

  const TokenBuffer* buf_ = nullptr;
  uint32_t pos_ = 0;
  uint32_t end_ = 0;
};

}  // namespace syntax
