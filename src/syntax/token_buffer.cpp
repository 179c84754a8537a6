#include "syntax/token_buffer.h"

#include <utility>

namespace syntax {

TokenBuffer::TokenBuffer(const TokenStream& stream) {
  // Built with an explicit stack: the input may nest deeply.
  struct Frame {
    const TokenStream* stream;
    size_t next;
    uint32_t group;
  };
  std::vector<Frame> stack{Frame{&stream, 0, kNoGroup}};
  entries_.reserve(stream.size() + 1);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.stream->size()) {
      auto end = static_cast<uint32_t>(entries_.size());
      const TokenTree* group = frame.group == kNoGroup ? nullptr : entries_[frame.group].tree;
      entries_.push_back(Entry{Kind::End, frame.group, group});
      if (frame.group != kNoGroup) entries_[frame.group].link = end;
      stack.pop_back();
      continue;
    }
    const TokenTree& tree = (*frame.stream)[frame.next++];
    if (const Group* g = tree.group()) {
      auto index = static_cast<uint32_t>(entries_.size());
      entries_.push_back(Entry{Kind::Group, 0, &tree});
      stack.push_back(Frame{&g->stream, 0, index});
    } else if (tree.is_ident()) {
      entries_.push_back(Entry{Kind::Ident, 0, &tree});
    } else if (tree.is_punct()) {
      entries_.push_back(Entry{Kind::Punct, 0, &tree});
    } else {
      entries_.push_back(Entry{Kind::Literal, 0, &tree});
    }
  }
}

Cursor TokenBuffer::begin() const { return Cursor(this, 0, static_cast<uint32_t>(entries_.size() - 1)); }

Cursor::Cursor(const TokenBuffer* buf, uint32_t pos, uint32_t end) : buf_(buf), pos_(pos), end_(end) {
  // Leave none-delimited groups that were stepped into and have ended. The
  // end of any other group is a scope end: a cursor is never inside such a
  // group without being scoped to it.
  while (pos_ != end_ && entry().kind == TokenBuffer::Kind::End) {
    const TokenTree* group = entry().tree;
    if (group == nullptr || group->group()->delimiter != Delimiter::None) {
      pos_ = end_;
      break;
    }
    ++pos_;
  }
}

Cursor Cursor::ignore_none() const {
  Cursor c = *this;
  while (!c.eof() && c.entry().kind == TokenBuffer::Kind::Group &&
         c.entry().tree->group()->delimiter == Delimiter::None) {
    c = Cursor(buf_, c.pos_ + 1, end_);
  }
  return c;
}

Cursor Cursor::skip() const {
  if (eof()) return *this;
  if (entry().kind == TokenBuffer::Kind::Group) return Cursor(buf_, entry().link + 1, end_);
  return Cursor(buf_, pos_ + 1, end_);
}

const TokenTree* Cursor::tree() const {
  if (eof()) return nullptr;
  return entry().tree;
}

const Ident* Cursor::ident(Cursor* after) const {
  Cursor c = ignore_none();
  if (c.eof() || c.entry().kind != TokenBuffer::Kind::Ident) return nullptr;
  if (after) *after = c.skip();
  return c.entry().tree->ident();
}

const Punct* Cursor::punct(Cursor* after) const {
  Cursor c = ignore_none();
  if (c.eof() || c.entry().kind != TokenBuffer::Kind::Punct) return nullptr;
  if (after) *after = c.skip();
  return c.entry().tree->punct();
}

const Literal* Cursor::literal(Cursor* after) const {
  Cursor c = ignore_none();
  if (c.eof() || c.entry().kind != TokenBuffer::Kind::Literal) return nullptr;
  if (after) *after = c.skip();
  return c.entry().tree->literal();
}

bool Cursor::lifetime(const Punct** apostrophe, const Ident** name, Cursor* after) const {
  Cursor c = ignore_none();
  if (c.eof() || c.entry().kind != TokenBuffer::Kind::Punct) return false;
  const Punct* p = c.entry().tree->punct();
  if (p->ch != '\'' || !p->is_joint()) return false;
  uint32_t next = c.pos_ + 1;
  if (next == end_ || buf_->entries_[next].kind != TokenBuffer::Kind::Ident) return false;
  if (apostrophe) *apostrophe = p;
  if (name) *name = buf_->entries_[next].tree->ident();
  if (after) *after = Cursor(buf_, next + 1, end_);
  return true;
}

const Group* Cursor::group(Delimiter delimiter, Cursor* inside, Cursor* after) const {
  Cursor c = delimiter == Delimiter::None ? *this : ignore_none();
  if (c.eof() || c.entry().kind != TokenBuffer::Kind::Group) return nullptr;
  const Group* g = c.entry().tree->group();
  if (g->delimiter != delimiter) return nullptr;
  if (inside) *inside = Cursor(buf_, c.pos_ + 1, c.entry().link);
  if (after) *after = c.skip();
  return g;
}

bool Cursor::punct_chain(std::string_view text, Cursor* after) const {
  Cursor c = ignore_none();
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the first character may be reached through a group boundary:
    // spacing is never trusted across one.
    if (c.eof() || c.entry().kind != TokenBuffer::Kind::Punct) return false;
    const Punct* p = c.entry().tree->punct();
    if (p->ch != text[i]) return false;
    bool last = i + 1 == text.size();
    if (!last) {
      if (!p->is_joint()) return false;
      uint32_t next = c.pos_ + 1;
      if (next == end_ || buf_->entries_[next].kind != TokenBuffer::Kind::Punct) return false;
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
    const TokenTree* group = buf_->entries_[pos_].tree;
    return group ? group->group()->close_span : Span::call_site();
  }
  const TokenTree* tree = entry().tree;
  return tree->span();
}

Span Cursor::prev_span() const {
  if (pos_ == 0) return Span::call_site();
  const TokenBuffer::Entry& prev = buf_->entries_[pos_ - 1];
  switch (prev.kind) {
    case TokenBuffer::Kind::End:
      return prev.tree ? prev.tree->group()->close_span : Span::call_site();
    case TokenBuffer::Kind::Group:
      return prev.tree->group()->open_span;
    default:
      return prev.tree->span();
  }
}

TokenStream Cursor::tokens_until(Cursor end) const {
  TokenStream out;
  uint32_t pos = pos_;
  while (pos < end.pos_) {
    const TokenBuffer::Entry& e = buf_->entries_[pos];
    switch (e.kind) {
      case TokenBuffer::Kind::Group:
        out.push(*e.tree);
        pos = e.link + 1;
        break;
      case TokenBuffer::Kind::End:
        // The end of a none-delimited group that parsing stepped into.
        ++pos;
        break;
      default:
        out.push(*e.tree);
        ++pos;
        break;
    }
  }
  return out;
}

}  // namespace syntax
