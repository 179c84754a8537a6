#include "syntax/token.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace syntax {

Ident Ident::make(std::string_view text, Span span) {
  if (text.size() > 2 && text[0] == 'r' && text[1] == '#') return make_raw(text.substr(2), span);
  return Ident{std::string(text), false, span};
}

Ident Ident::make_raw(std::string_view text, Span span) { return Ident{std::string(text), true, span}; }

namespace {

bool written_equals(std::string_view text, bool raw, std::string_view written) {
  if (!raw) return text == written;
  return written.size() == text.size() + 2 && written.substr(0, 2) == "r#" && written.substr(2) == text;
}

}  // namespace

bool Ident::operator==(std::string_view written) const { return written_equals(text, raw, written); }
bool IdentRef::operator==(std::string_view written) const { return written_equals(text, raw, written); }

Literal Literal::from_source(std::string text, Span span) {
  Literal lit;
  lit.stored = std::move(text);
  lit.span = span;
  return lit;
}

std::string_view suffix_text(IntegerSuffix suffix) {
  switch (suffix) {
    case IntegerSuffix::None: return "";
    case IntegerSuffix::U32: return "u32";
    case IntegerSuffix::U64: return "u64";
    case IntegerSuffix::Usize: return "usize";
  }
  return "";
}

Group Group::make(Delimiter delimiter, TokenStream stream, Span span) {
  return Group{delimiter, std::move(stream), span, span, span};
}

// ---- GrowingArray ----

// Inlined in both growths: the streams grow often, by little each time.
template <class T, uint32_t kFirstCapacity>
[[gnu::always_inline]] inline size_t GrowingArray<T, kFirstCapacity>::grown_capacity(size_t at_least) const {
  if (at_least > UINT32_MAX) throw std::length_error("more than 2^32 tokens or text bytes in one stream");
  // Half as much again as asked for: a template's output grows by whole
  // streams at a time, and one grown to the exact size is grown again by the
  // next token. Four times what it had: each growth copies all a stream
  // holds, and the streams that grow are written into run after run (a
  // field's arms, a visitor's methods) until they are many times their first
  // size; room never written is, in the large blocks, never touched either.
  size_t capacity = std::max<size_t>({at_least + at_least / 2, size_t(capacity_) * 4, kFirstCapacity});
  return std::min<size_t>(capacity, UINT32_MAX);
}

template <class T, uint32_t kFirstCapacity>
void GrowingArray<T, kFirstCapacity>::grow(size_t at_least) {
  size_t capacity = grown_capacity(at_least);
  auto* grown = static_cast<T*>(std::realloc(data_, capacity * sizeof(T)));
  if (grown == nullptr) throw std::bad_alloc();
  data_ = grown;
  capacity_ = static_cast<uint32_t>(capacity);
}

// A new block, with the items copied once to where they end up: growing in
// place and then moving them up would copy them twice.
template <class T, uint32_t kFirstCapacity>
void GrowingArray<T, kFirstCapacity>::grow_front(size_t count) {
  size_t capacity = grown_capacity(size_t(size_) + count);
  auto* grown = static_cast<T*>(std::malloc(capacity * sizeof(T)));
  if (grown == nullptr) throw std::bad_alloc();
  if (size_ != 0) std::memcpy(grown + count, data_, size_ * sizeof(T));
  std::free(data_);
  data_ = grown;
  capacity_ = static_cast<uint32_t>(capacity);
}

template class GrowingArray<TokenRecord, 16>;
template class GrowingArray<char, 64>;

// ---- TokenStream ----

void TokenStream::push(const Group& group) {
  uint32_t open = open_group(group.delimiter, group.span, group.open_span);
  extend(group.stream);
  close_group(open, group.close_span);
}

void TokenStream::close_group(uint32_t open, Span close_span, Span whole_span) {
  record_at(open).span = whole_span;
  close_group(open, close_span);
}

struct TokenStream::FrontPiece {
  TokenStream tokens;
  FrontPiece* next;
};

void TokenStream::extend(TokenStream&& given) {
  // Held here, so that its memory is freed on return whichever way it went:
  // a stream handed over is never needed again.
  TokenStream other = std::move(given);
  if (empty()) {
    *this = std::move(other);
    return;
  }
  if (other.record_count() <= record_count()) {
    extend(other.view());
    return;
  }
  // The larger stream's records stay where they are, and this stream's
  // tokens go in front of them, before any it keeps there already.
  other.front_ = new FrontPiece{std::move(*this), other.front_};
  other.front_count_ += other.front_->tokens.record_count();
  *this = std::move(other);
}

void TokenStream::put_front_in_place() const {
  FrontPiece* pieces = std::exchange(front_, nullptr);
  uint32_t count = std::exchange(front_count_, 0);
  size_t bytes = pool_.size();
  for (FrontPiece* piece = pieces; piece != nullptr; piece = piece->next) {
    piece->tokens.put_together();
    bytes += piece->tokens.pool_.size();
  }
  pool_.reserve(bytes);
  // One move of these records makes the room for all the pieces, whose
  // texts go after these texts.
  TokenRecord* target = records_.prepend_uninitialized(count);
  while (pieces != nullptr) {
    const TokenStream& tokens = pieces->tokens;
    auto shift = static_cast<uint32_t>(pool_.size());
    token_detail::copy_shifted(target, tokens.records_.data(), tokens.records_.size(), shift);
    target += tokens.records_.size();
    pool_.append(tokens.pool_);
    delete std::exchange(pieces, pieces->next);
  }
}

void TokenStream::drop_front() {
  while (front_ != nullptr) delete std::exchange(front_, front_->next);
  front_count_ = 0;
}

TokenRecord& TokenStream::record_in_front(uint32_t record) {
  FrontPiece* piece = front_;
  while (record >= piece->tokens.record_count()) {
    record -= piece->tokens.record_count();
    piece = piece->next;
  }
  return piece->tokens.record_at(record);
}

TokenStream::TokenStream(const TokenStream& other) {
  other.put_together();
  records_ = other.records_;
  pool_ = other.pool_;
}

TokenStream& TokenStream::operator=(const TokenStream& other) {
  if (this != &other) {
    other.put_together();
    drop_front();
    records_ = other.records_;
    pool_ = other.pool_;
  }
  return *this;
}

TokenStream::TextRange TokenStream::text_range(uint32_t begin, uint32_t end) const {
  put_together();
  // The whole pool for a whole stream, otherwise the bytes from the first to
  // the end of the last text the records point at.
  if (begin == 0 && end == records_.size()) return TextRange{0, static_cast<uint32_t>(pool_.size())};
  uint64_t text_begin = UINT64_MAX, text_end = 0;
  for (uint32_t i = begin; i < end; ++i) {
    const TokenRecord& r = records_[i];
    if (has_text(r.kind)) {
      text_begin = std::min<uint64_t>(text_begin, r.x);
      text_end = std::max<uint64_t>(text_end, uint64_t(r.x) + r.y);
    }
  }
  if (text_end <= text_begin) return TextRange{};
  return TextRange{static_cast<uint32_t>(text_begin), static_cast<uint32_t>(text_end)};
}

void TokenStream::copy_records(const TokenStream* from, uint32_t begin, uint32_t end) {
  if (begin == end) return;
  copy_records(from, begin, end, from->text_range(begin, end));
}

void TokenStream::copy_records(const TokenStream* from, uint32_t begin, uint32_t end, TextRange texts) {
  if (begin == end) return;
  if (from == this) {
    copy_own_records(begin, end);
    return;
  }
  extend(TokenView(from, begin, end), texts);
}

// Out of line: a stream copies from itself rarely, and the copy it needs
// would cost the common case its frame.
[[gnu::noinline]] void TokenStream::copy_own_records(uint32_t begin, uint32_t end) {
  // The records would move under the copy as the array grows.
  TokenStream copy(TokenView(this, begin, end));
  extend(std::move(copy));
}

void TokenStream::reserve(size_t records, size_t pool_bytes) {
  records_.reserve(records);
  pool_.reserve(pool_bytes);
}

void TokenStream::clear() {
  drop_front();
  records_.clear();
  pool_.clear();
}

void TokenStream::set_spans_from(uint32_t first, Span span) {
  put_together();
  for (size_t i = first; i < records_.size(); ++i) {
    TokenRecord& r = records_[i];
    switch (r.kind) {
      case RecordKind::Open:
        r.span = span;
        r.y = span.handle;
        break;
      case RecordKind::Close:
        r.y = span.handle;
        break;
      default:
        r.span = span;
        break;
    }
  }
}

TokenStream TokenStream::from_records(RecordArray records, TextPool pool) {
  TokenStream out;
  out.records_ = std::move(records);
  out.pool_ = std::move(pool);
  return out;
}

// ---- Views ----

size_t TokenView::size() const {
  size_t n = 0;
  for (auto it = begin(); it != end(); ++it) ++n;
  return n;
}

TokenTree TokenView::operator[](size_t index) const {
  auto it = begin();
  for (size_t i = 0; i < index; ++i) ++it;
  return *it;
}

TokenTree TokenView::front() const { return TokenTree(stream_, begin_); }

TokenTree TokenView::back() const {
  uint32_t last = end_ - 1;
  const TokenRecord& r = stream_->records()[last];
  return TokenTree(stream_, r.kind == RecordKind::Close ? last - r.x : last);
}

Maybe<GroupRef> TokenTree::group() const {
  const TokenRecord& r = stream_->records()[record_];
  if (r.kind != RecordKind::Open) return {};
  uint32_t close = record_ + r.x;
  return GroupRef{Delimiter(r.a), r.span, Span{r.y}, Span{stream_->records()[close].y},
                  TokenView(stream_, record_ + 1, close)};
}

Maybe<IdentRef> TokenTree::ident() const {
  const TokenRecord& r = stream_->records()[record_];
  if (r.kind != RecordKind::Ident) return {};
  return IdentRef{stream_->text_of(r), r.a != 0, r.span};
}

Maybe<Punct> TokenTree::punct() const {
  const TokenRecord& r = stream_->records()[record_];
  if (r.kind != RecordKind::Punct) return {};
  return Punct{char(r.a), Spacing(r.b), r.span};
}

Maybe<LiteralRef> TokenTree::literal() const {
  const TokenRecord& r = stream_->records()[record_];
  if (r.kind != RecordKind::Literal) return {};
  return LiteralRef{LiteralOrigin(r.a), IntegerSuffix(r.b), stream_->text_of(r), r.span};
}

bool TokenTree::is_punct(char ch) const {
  const TokenRecord& r = stream_->records()[record_];
  return r.kind == RecordKind::Punct && char(r.a) == ch;
}

bool TokenTree::is_ident(std::string_view written) const {
  const TokenRecord& r = stream_->records()[record_];
  return r.kind == RecordKind::Ident && written_equals(stream_->text_of(r), r.a != 0, written);
}

Span TokenTree::span() const { return stream_->records()[record_].span; }

// ---- Printing ----

namespace {

// Prints records [begin, end) into a buffer sized ahead, one pass over the
// records, which hold every group's contents between its open and close
// records: kavro-expand prints whole expansions, and a walk tree by tree,
// or an append call per token, cost more than the expansion itself.
class Printer {
 public:
  Printer(const TokenStream& stream, size_t size_hint) : stream_(stream), texts_(stream) {
    out_.resize(size_hint);
    p_ = out_.data();
    limit_ = p_ + out_.size();
  }

  std::string print(std::span<const TokenRecord> records) && {
    bool glue = true;
    for (const TokenRecord& r : records) {
      room_for(kTokenRoom + (has_text(r.kind) ? r.y + TextCopier::kSlack : 0));
      if (!write_source(p_, glue, r, texts_)) escaped_literal(r);
    }
    out_.resize(size_t(p_ - out_.data()));
    return std::move(out_);
  }

 private:
  // A string or byte string literal, whose escapes can make it longer than
  // its value: written through a string of its own.
  void escaped_literal(const TokenRecord& r) {
    std::string text;
    append_literal_text(text, LiteralOrigin(r.a), IntegerSuffix(r.b), stream_.text_of(r));
    room_for(text.size());
    std::memcpy(p_, text.data(), text.size());
    p_ += text.size();
  }

  void room_for(size_t bytes) {
    if (size_t(limit_ - p_) >= bytes) [[likely]]
      return;
    size_t used = size_t(p_ - out_.data());
    out_.resize(std::max(2 * out_.size(), used + bytes));
    p_ = out_.data() + used;
    limit_ = out_.data() + out_.size();
  }

  const TokenStream& stream_;
  TextCopier texts_;
  std::string out_;
  char* p_;
  char* limit_;
};

std::string printed(const TokenStream* stream, uint32_t begin, uint32_t end) {
  if (begin == end) return std::string();
  // The texts, and a space and a character for each record: about the size
  // of the print, which grows the buffer only near its end if at all.
  TokenStream::TextRange texts = stream->text_range(begin, end);
  size_t size_hint = size_t(texts.end - texts.begin) + 2 * size_t(end - begin) + 16;
  return Printer(*stream, size_hint).print(stream->records().subspan(begin, end - begin));
}

}  // namespace

std::string to_string(TokenView tokens) { return printed(tokens.stream(), tokens.first_record(), tokens.end_record()); }

std::string to_string(TokenTree tree) { return printed(tree.stream(), tree.first_record(), tree.end_record()); }

Span first_span(TokenView tokens) { return tokens.empty() ? Span::call_site() : tokens.front().span(); }

Span last_span(TokenView tokens) { return tokens.empty() ? Span::call_site() : tokens.back().span(); }

}  // namespace syntax
