/*
 * Cursors are small values that move over a flat array of records, and each step builds a new
 * cursor through the constructor, which moves it out of any none-delimited group that has just
 * ended. Lookups first step into such groups, then test the record's kind, and fill their output
 * arguments only on a match, so a failed attempt leaves the caller's position usable. A group's
 * open record holds the distance to its close, which lets skipping and scoping work without a
 * scan.
 */
#include "syntax/token_buffer.h"

namespace syntax {

Cursor TokenBuffer::begin() const {
  return Cursor(range_.stream(), range_.first_record(), range_.end_record(), range_.first_record(),
                range_.end_record());
}

Cursor::Cursor(const TokenStream* stream, uint32_t first, uint32_t last, uint32_t pos, uint32_t end)
    : stream_(stream), first_(first), last_(last), pos_(pos), end_(end) {
  // Leave none-delimited groups that were stepped into and have ended. The
  // end of any other group is a scope end: a cursor is never inside such a
  // group without being scoped to it.
  while (pos_ != end_ && record().kind == RecordKind::Close) {
    if (Delimiter(record().a) != Delimiter::None) {
      pos_ = end_;
      break;
    }
    ++pos_;
  }
}

Cursor Cursor::enter_none_groups() const {
  Cursor c = *this;
  while (c.at_none_group()) c = c.at_pos(c.pos_ + 1, end_);
  return c;
}

Cursor Cursor::skip() const {
  if (eof()) return *this;
  // For `(a b)` with Open at 4, x is 3: Close is at 7 and the cursor lands on 8.
  if (record().kind == RecordKind::Open) return at_pos(pos_ + record().x + 1, end_);
  return at_pos(pos_ + 1, end_);
}

Maybe<TokenTree> Cursor::tree() const {
  if (eof()) return {};
  return TokenTree(stream_, pos_);
}

Maybe<IdentRef> Cursor::ident(Cursor* after) const {
  Cursor c = ignore_none();
  if (!c.at(RecordKind::Ident)) return {};
  if (after) *after = c.skip();
  return TokenTree(stream_, c.pos_).ident();
}

Maybe<Punct> Cursor::punct(Cursor* after) const {
  Cursor c = ignore_none();
  if (!c.at(RecordKind::Punct)) return {};
  if (after) *after = c.skip();
  return TokenTree(stream_, c.pos_).punct();
}

Maybe<LiteralRef> Cursor::literal(Cursor* after) const {
  Cursor c = ignore_none();
  if (!c.at(RecordKind::Literal)) return {};
  if (after) *after = c.skip();
  return TokenTree(stream_, c.pos_).literal();
}

bool Cursor::lifetime(Punct* apostrophe, IdentRef* name, Cursor* after) const {
  Cursor c = ignore_none();
  if (!c.at(RecordKind::Punct)) return false;
  Punct p = *TokenTree(stream_, c.pos_).punct();
  if (p.ch != '\'' || !p.is_joint()) return false;
  // Step by index, since skip() would leave a none-delimited group and could join the quote to an
  // identifier outside it.
  uint32_t next = c.pos_ + 1;
  if (next == end_ || record_at(next).kind != RecordKind::Ident) return false;
  if (apostrophe) *apostrophe = p;
  if (name) *name = *TokenTree(stream_, next).ident();
  if (after) *after = at_pos(next + 1, end_);
  return true;
}

Maybe<GroupRef> Cursor::group(Delimiter delimiter, Cursor* inside, Cursor* after) const {
  // A None group must be matched itself, so it can't be looked through.
  Cursor c = delimiter == Delimiter::None ? *this : ignore_none();
  if (!c.at(RecordKind::Open) || Delimiter(c.record().a) != delimiter) return {};
  // The scope ends on the Close record, so an empty group (x is 1) gives a cursor already at eof.
  if (inside) *inside = c.at_pos(c.pos_ + 1, c.pos_ + c.record().x);
  if (after) *after = c.skip();
  return TokenTree(stream_, c.pos_).group();
}

bool Cursor::punct_chain_here(std::string_view text, Cursor* after) const {
  Cursor c = *this;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the first character may be reached through a group boundary:
    // spacing is never trusted across one.
    if (!c.at(RecordKind::Punct)) return false;
    const TokenRecord& p = c.record();
    if (char(p.a) != text[i]) return false;
    // The last character's spacing isn't checked: `<` also matches the start of `<<`.
    bool last = i + 1 == text.size();
    if (!last) {
      if (Spacing(p.b) != Spacing::Joint) return false;
      uint32_t next = c.pos_ + 1;
      if (next == end_ || record_at(next).kind != RecordKind::Punct) return false;
      c.pos_ = next;
    } else {
      c = c.skip();
    }
  }
  if (after) *after = c;
  return true;
}

Span Cursor::span() const {
  if (eof()) {
    // The end of a group's contents is its closing delimiter.
    if (pos_ < last_ && record().kind == RecordKind::Close) return Span{record().y};
    return Span::call_site();
  }
  return record().span;
}

Span Cursor::prev_span() const {
  // Compares with the whole range's start, so a cursor just inside a group can still read its Open
  // record.
  if (pos_ == first_) return Span::call_site();
  const TokenRecord& prev = record_at(pos_ - 1);
  switch (prev.kind) {
    case RecordKind::Close: return Span{prev.y};
    case RecordKind::Open: return Span{prev.y};
    default: return prev.span;
  }
}

TokenStream Cursor::tokens_until(Cursor end) const {
  TokenStream out;
  uint32_t pos = pos_;
  while (pos < end.pos_) {
    const TokenRecord& r = record_at(pos);
    if (r.kind == RecordKind::Close) {
      // The end of a none-delimited group that parsing stepped into.
      ++pos;
      continue;
    }
    TokenTree tree(stream_, pos);
    out.push(tree);
    pos = tree.end_record();
  }
  return out;
}

}  // namespace syntax
