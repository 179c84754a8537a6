// The parser's view of a token stream: the stream's flat records, whose
// groups already carry the offsets of their matching delimiters, and a cheap
// cursor (an index) that moves through them. Identifier, punctuation,
// literal and lifetime lookups see through none-delimited groups (macro
// fragments such as `$v:vis`); a cursor leaves such a group by itself at its
// end, while the end of any other group, or of the whole range, is the end
// of the cursor's scope.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/token.h"

namespace syntax {

class Cursor;

// The range a parse reads, which must outlive the buffer and its cursors.
class TokenBuffer {
 public:
  explicit TokenBuffer(TokenView range) : range_(range) {}
  TokenBuffer(const TokenBuffer&) = delete;
  TokenBuffer& operator=(const TokenBuffer&) = delete;

  // The first token of the whole range.
  Cursor begin() const;

 private:
  TokenView range_;
};

class Cursor {
 public:
  Cursor() = default;

  // At the end of this cursor's scope.
  bool eof() const { return pos_ == end_; }
  // The same place, stepped into any none-delimited groups that start here.
  // Inline for the usual answer, the same place: the parser asks before
  // nearly every token it looks at.
  Cursor ignore_none() const { return at_none_group() ? enter_none_groups() : *this; }
  // Past one token tree (a group counts as one); itself at the end.
  Cursor skip() const;
  // Past one token, looking through none-delimited groups first.
  Cursor next_token() const { return ignore_none().skip(); }

  // The token here (through none-delimited groups), with the cursor after it.
  Maybe<IdentRef> ident(Cursor* after = nullptr) const;
  Maybe<Punct> punct(Cursor* after = nullptr) const;
  Maybe<LiteralRef> literal(Cursor* after = nullptr) const;
  // A lifetime: a joint `'` directly followed by an identifier.
  bool lifetime(Punct* apostrophe, IdentRef* name, Cursor* after) const;
  // A group with this delimiter. For any delimiter but None, looks through
  // none-delimited groups first. `inside` gets a cursor over its contents,
  // scoped to the group.
  Maybe<GroupRef> group(Delimiter delimiter, Cursor* inside = nullptr, Cursor* after = nullptr) const;
  // The tree here, without looking through anything; at the end, nothing.
  Maybe<TokenTree> tree() const;

  // Punctuation `text` written as one operator: every character but the
  // last joint to the next, all in the same group.
  // Inline for the usual answer, no: most peeks fail at the first character.
  bool punct_chain(std::string_view text, Cursor* after = nullptr) const {
    Cursor c = ignore_none();
    if (!text.empty() && (!c.at(RecordKind::Punct) || char(c.record().a) != text[0])) return false;
    return c.punct_chain_here(text, after);
  }

  // Where an error at this cursor points: the token's span, a group's whole
  // span, and at the end of a group its closing delimiter (the call site at
  // the end of the whole range).
  Span span() const;
  // The span of the last token before this cursor; right after a group its
  // closing delimiter, right inside one its opening delimiter.
  Span prev_span() const;

  // The token trees from this cursor up to `end` (a later cursor of the
  // same scope). Groups are copied whole.
  TokenStream tokens_until(Cursor end) const;

  // Positions compare within one range.
  friend bool operator==(const Cursor& a, const Cursor& b) { return a.pos_ == b.pos_ && a.stream_ == b.stream_; }
  bool before(const Cursor& other) const { return pos_ < other.pos_; }

 private:
  friend class TokenBuffer;
  Cursor(const TokenStream* stream, uint32_t first, uint32_t last, uint32_t pos, uint32_t end);
  Cursor at_pos(uint32_t pos, uint32_t end) const { return Cursor(stream_, first_, last_, pos, end); }

  const TokenRecord& record() const { return stream_->records()[pos_]; }
  const TokenRecord& record_at(uint32_t pos) const { return stream_->records()[pos]; }
  bool at(RecordKind kind) const { return !eof() && record().kind == kind; }
  bool at_none_group() const { return at(RecordKind::Open) && Delimiter(record().a) == Delimiter::None; }
  Cursor enter_none_groups() const;
  // punct_chain from here, where invisible groups are already stepped into.
  bool punct_chain_here(std::string_view text, Cursor* after) const;

  const TokenStream* stream_ = nullptr;
  // The whole range's first record and its end: nothing lies beyond them.
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  uint32_t pos_ = 0;
  uint32_t end_ = 0;
};

}  // namespace syntax
