// Token streams: the common currency between the bridge, the lexer, the
// parser, the quasi-quoter and the generators. The shapes follow the
// compiler's token model: identifiers, single-character punctuation with
// spacing, literals, and delimited groups.
//
// A stream is stored flat, the way the bridge's buffer carries it: one
// 16-byte record per token, a group as an open record, its contents and a
// close record, and the texts of identifiers and literals in one string pool.
// Appending a stream to another is then a copy of records and bytes, with no
// allocation per token and no walk of nested groups; that is what keeps the
// generators, which build thousands of tokens per item from templates and
// pieces, cheap.
//
// Reading goes through views: TokenView is a range of trees of a stream
// (a whole stream, or a group's contents), TokenTree one tree of it, and
// IdentRef, LiteralRef and GroupRef borrow what a tree holds. A view is
// valid while its stream is alive and unchanged. The owning values Ident,
// Punct, Literal and Group are what the syntax tree keeps and what is pushed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/span.h"

namespace syntax {

enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : uint8_t { Alone, Joint };

// How a literal is handed to the compiler. Literals the engine makes are sent
// as typed values so that the compiler builds them itself; literals that came
// from user input or from our own lexer keep their source text.
enum class LiteralOrigin : uint8_t { Source, String, ByteString, Integer };
// The suffix of an integer the engine makes.
enum class IntegerSuffix : uint8_t { None, U32, U64, Usize };

struct Ident {
  std::string text;  // without any `r#` prefix
  bool raw = false;
  Span span;

  // Accepts `r#name` and makes a raw identifier of it, as the compiler
  // hands raw identifiers over as that text.
  static Ident make(std::string_view text, Span span = Span::call_site());
  static Ident make_raw(std::string_view text, Span span = Span::call_site());

  // The identifier as written: `r#type` for a raw one.
  std::string to_string() const { return raw ? "r#" + text : text; }
  // Compares with the written form, so `r#type` differs from `type`.
  bool operator==(std::string_view written) const;
  friend bool operator==(const Ident& a, const Ident& b) { return a.raw == b.raw && a.text == b.text; }
};

struct Punct {
  char ch = 0;
  Spacing spacing = Spacing::Alone;
  Span span;

  bool is_joint() const { return spacing == Spacing::Joint; }
};

struct Literal {
  LiteralOrigin origin = LiteralOrigin::Source;
  IntegerSuffix suffix = IntegerSuffix::None;  // Integer only
  // Source: the literal as Rust source, always well formed. String and
  // ByteString: the contents, unescaped. Integer: the decimal digits.
  std::string stored;
  Span span;

  static Literal from_source(std::string text, Span span = Span::call_site());
  // Defined with the literal codec (syntax/literal.cpp).
  static Literal string(std::string_view value, Span span = Span::call_site());
  static Literal byte_string(std::string_view bytes, Span span = Span::call_site());
  // `suffix` is "", "u32", "u64" or "usize".
  static Literal integer(uint64_t value, std::string_view suffix = "", Span span = Span::call_site());

  // The literal as Rust source; rendered for the literals the engine makes.
  std::string text() const;
};

// The text of an integer suffix: "", "u32", "u64" or "usize".
std::string_view suffix_text(IntegerSuffix suffix);

// A literal's text as Rust source (Literal::text()), appended to `out`:
// the printer writes every literal of an expansion so, with no string of
// its own for each. Defined with the literal codec.
void append_literal_text(std::string& out, LiteralOrigin origin, IntegerSuffix suffix, std::string_view stored);

class TokenStream;
class TokenView;
class TokenTree;

// A value, or nothing: what a tree is asked for when it may be another kind
// (`if (auto id = tree.ident()) use(id->text);`).
template <class T>
class Maybe {
 public:
  Maybe() = default;
  Maybe(T value) : value_(value), has_(true) {}
  explicit operator bool() const { return has_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
  bool has_ = false;
};

// An identifier of a stream.
struct IdentRef {
  std::string_view text;  // without any `r#` prefix
  bool raw = false;
  Span span;

  Ident owned() const { return Ident{std::string(text), raw, span}; }
  operator Ident() const { return owned(); }  // NOLINT: a borrowed identifier is one
  std::string to_string() const { return owned().to_string(); }
  bool operator==(std::string_view written) const;
};

// A literal of a stream.
struct LiteralRef {
  LiteralOrigin origin = LiteralOrigin::Source;
  IntegerSuffix suffix = IntegerSuffix::None;
  std::string_view stored;  // as Literal::stored
  Span span;

  Literal owned() const { return Literal{origin, suffix, std::string(stored), span}; }
  operator Literal() const { return owned(); }  // NOLINT: a borrowed literal is one
  std::string text() const {
    std::string out;
    append_literal_text(out, origin, suffix, stored);
    return out;
  }
};

// The records a stream is made of. Texts live in the stream's pool; the
// kinds that have one, and only those, are odd.
enum class RecordKind : uint8_t { Ident = 1, Punct = 2, Literal = 3, Open = 4, Close = 6 };
inline bool has_text(RecordKind kind) { return (uint8_t(kind) & 1) != 0; }

struct TokenRecord {
  RecordKind kind;
  // Ident: raw (0/1). Punct: the character. Literal: origin. Open: delimiter.
  uint8_t a = 0;
  // Punct: spacing. Literal: integer suffix.
  uint8_t b = 0;
  uint8_t reserved = 0;
  // Ident, Literal: pool offset. Open: records to its close record. Close:
  // records back to its open record.
  uint32_t x = 0;
  // Ident, Literal: text length. Open: the opening delimiter's span. Close:
  // the closing delimiter's span.
  uint32_t y = 0;
  // The token's span; an open record's is the whole group's.
  Span span;
};
static_assert(sizeof(TokenRecord) == 16);

namespace token_detail {

// Copies records and moves their texts' offsets by `shift`, in one pass:
// most copies are of a few records, for which a call to memcpy costs more
// than the copy. A record goes as two words, which the compiler does not
// make of its fields by itself; in the first, the kind is the low byte and
// the offset the high half.
[[gnu::always_inline]] inline void copy_shifted(TokenRecord* target, const TokenRecord* source, uint32_t count,
                                               uint32_t shift) {
  static_assert(offsetof(TokenRecord, kind) == 0 && offsetof(TokenRecord, x) == 4);
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t shift_offset = uint64_t(shift) << 32;
    for (uint32_t i = 0; i < count; ++i) {
      uint64_t words[2];
      std::memcpy(words, source + i, sizeof words);
      if (words[0] & 1) words[0] += shift_offset;  // has_text(kind)
      std::memcpy(target + i, words, sizeof words);
    }
  } else {
    std::memcpy(target, source, count * sizeof(TokenRecord));
    for (uint32_t i = 0; i < count; ++i) {
      if (has_text(target[i].kind)) target[i].x += shift;
    }
  }
}

}  // namespace token_detail

// A growable array of trivially copyable items that copies them with
// memcpy and grows with realloc, which std::vector does not do for a record
// (its span is not trivially made). `kFirstCapacity` items at first.
template <class T, uint32_t kFirstCapacity>
class GrowingArray {
 public:
  GrowingArray() = default;
  GrowingArray(const GrowingArray& other) { append(other.data_, other.size_); }
  GrowingArray(GrowingArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  GrowingArray& operator=(const GrowingArray& other) {
    if (this != &other) {
      clear();
      append(other.data_, other.size_);
    }
    return *this;
  }
  GrowingArray& operator=(GrowingArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  ~GrowingArray() { std::free(data_); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  void push_back(const T& item) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = item;
  }
  void append(const T* items, size_t count) {
    if (count != 0) std::memcpy(append_uninitialized(count), items, count * sizeof(T));
  }
  // Makes room for `count` more items at the end and returns where they go.
  T* append_uninitialized(size_t count) {
    if (size_ + count > capacity_) grow(size_ + count);
    T* target = data_ + size_;
    size_ += static_cast<uint32_t>(count);
    return target;
  }
  // Makes room for `count` more items in front of the ones already here and
  // returns where they go.
  T* prepend_uninitialized(size_t count) {
    if (size_ + count > capacity_) {
      grow_front(count);
    } else {
      std::memmove(data_ + count, data_, size_ * sizeof(T));
    }
    size_ += static_cast<uint32_t>(count);
    return data_;
  }
  void reserve(size_t count) {
    if (count > capacity_) grow(count);
  }
  void clear() { size_ = 0; }

 private:
  // Defined with the streams, for the two arrays they are made of.
  void grow(size_t at_least);
  // Grows to hold `count` more items in front of these, moving these once.
  void grow_front(size_t count);
  size_t grown_capacity(size_t at_least) const;

  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

// The records of a stream.
using RecordArray = GrowingArray<TokenRecord, 16>;

// The texts of a stream's identifiers and literals, end to end: a byte
// array, as std::string is, whose append stays inline, for most copies of a
// template's run of tokens add a few bytes of names.
class TextPool : public GrowingArray<char, 64> {
 public:
  TextPool() = default;
  explicit TextPool(std::string_view text) { append(text); }

  using GrowingArray::append;
  void append(std::string_view text) { append(text.data(), text.size()); }
  std::string_view view() const { return std::string_view(data(), size()); }
  operator std::string_view() const { return view(); }  // NOLINT: the pool is its text
};

// A range of trees of one stream: a whole stream or a group's contents.
class TokenView {
 public:
  TokenView() = default;
  TokenView(const TokenStream* stream, uint32_t begin, uint32_t end) : stream_(stream), begin_(begin), end_(end) {}

  class Iterator;
  Iterator begin() const;
  Iterator end() const;
  bool empty() const { return begin_ == end_; }
  // The number of trees; walks the range.
  size_t size() const;
  // The tree at `index`; walks from the front.
  TokenTree operator[](size_t index) const;
  TokenTree front() const;
  TokenTree back() const;

  const TokenStream* stream() const { return stream_; }
  uint32_t first_record() const { return begin_; }
  uint32_t end_record() const { return end_; }

 private:
  const TokenStream* stream_ = nullptr;
  uint32_t begin_ = 0;
  uint32_t end_ = 0;
};

// A group of a stream.
struct GroupRef {
  Delimiter delimiter = Delimiter::None;
  Span span;        // the whole group
  Span open_span;   // the opening delimiter
  Span close_span;  // the closing delimiter
  TokenView stream;

  // The same for the same group of the same unchanged stream.
  uintptr_t identity() const;
};

// One tree of a stream: a token, or a group with its contents.
class TokenTree {
 public:
  TokenTree() = default;
  TokenTree(const TokenStream* stream, uint32_t record) : stream_(stream), record_(record) {}

  bool is_group() const { return kind() == RecordKind::Open; }
  bool is_ident() const { return kind() == RecordKind::Ident; }
  bool is_punct() const { return kind() == RecordKind::Punct; }
  bool is_literal() const { return kind() == RecordKind::Literal; }

  Maybe<GroupRef> group() const;
  Maybe<IdentRef> ident() const;
  Maybe<Punct> punct() const;
  Maybe<LiteralRef> literal() const;

  bool is_punct(char ch) const;
  bool is_ident(std::string_view written) const;

  // The whole span: a group's is from its open to its close delimiter.
  Span span() const;

  const TokenStream* stream() const { return stream_; }
  uint32_t first_record() const { return record_; }
  // One past the tree's last record.
  uint32_t end_record() const;

 private:
  RecordKind kind() const;

  const TokenStream* stream_ = nullptr;
  uint32_t record_ = 0;
};

class TokenView::Iterator {
 public:
  using value_type = TokenTree;
  using difference_type = std::ptrdiff_t;

  Iterator() = default;
  Iterator(const TokenStream* stream, uint32_t record) : stream_(stream), record_(record) {}
  TokenTree operator*() const { return TokenTree(stream_, record_); }
  Iterator& operator++() {
    record_ = TokenTree(stream_, record_).end_record();
    return *this;
  }
  Iterator operator++(int) {
    Iterator copy = *this;
    ++*this;
    return copy;
  }
  friend bool operator==(const Iterator& a, const Iterator& b) { return a.record_ == b.record_; }

 private:
  const TokenStream* stream_ = nullptr;
  uint32_t record_ = 0;
};

struct Group;

// A stream that a larger one is appended to takes that one's records for
// its own and keeps its tokens apart, as the tokens in front of them, until
// the stream is read: a generator's large stream is wrapped by template
// after template, each putting a few tokens in front of it, and moving its
// records for each would copy them as many times. Reading puts them
// together once, so reading a stream changes its memory though not its
// tokens: a stream still being built belongs to one thread, and one shared
// between threads, such as a template's, is read once before it is shared.
class TokenStream {
 public:
  TokenStream() = default;
  // A copy of the trees of `view`.
  explicit TokenStream(TokenView view) { extend(view); }
  TokenStream(const TokenStream& other);
  TokenStream(TokenStream&& other) noexcept
      : records_(std::move(other.records_)),
        pool_(std::move(other.pool_)),
        front_(std::exchange(other.front_, nullptr)),
        front_count_(std::exchange(other.front_count_, 0)) {}
  TokenStream& operator=(const TokenStream& other);
  TokenStream& operator=(TokenStream&& other) noexcept {
    records_ = std::move(other.records_);
    pool_ = std::move(other.pool_);
    std::swap(front_, other.front_);
    std::swap(front_count_, other.front_count_);
    return *this;
  }
  ~TokenStream() {
    if (front_ != nullptr) drop_front();
  }

  // ---- Building ----
  // Inline, as pushing an identifier or a punct is most of what printing a
  // syntax node does.
  void push(const Ident& ident) {
    uint32_t offset = add_text(ident.text);
    records_.push_back(TokenRecord{RecordKind::Ident, uint8_t(ident.raw), 0, 0, offset,
                                   static_cast<uint32_t>(ident.text.size()), ident.span});
  }
  void push(const Punct& punct) {
    records_.push_back(
        TokenRecord{RecordKind::Punct, uint8_t(punct.ch), uint8_t(punct.spacing), 0, 0, 0, punct.span});
  }
  void push(const Literal& literal) {
    uint32_t offset = add_text(literal.stored);
    records_.push_back(TokenRecord{RecordKind::Literal, uint8_t(literal.origin), uint8_t(literal.suffix), 0, offset,
                                   static_cast<uint32_t>(literal.stored.size()), literal.span});
  }
  void push(const Group& group);
  // Copies one tree (a group with all it holds), from any stream.
  void push(TokenTree tree) { copy_records(tree.stream(), tree.first_record(), tree.end_record()); }
  void extend(TokenView other) { copy_records(other.stream(), other.first_record(), other.end_record()); }
  void extend(const TokenStream& other) { extend(other.view()); }
  // Where in the pool the texts of records [begin, end) lie: the piece of
  // it that a copy of those records takes along.
  struct TextRange {
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  TextRange text_range(uint32_t begin, uint32_t end) const;
  // extend(other) where `texts` is already known to be its text range and
  // `other` is of another stream: the quasi-quoter copies the same runs of a
  // template's tokens again and again, and this copy, inline there, is most
  // of what it does. The texts of a range of records lie in one range of the
  // pool, which moves in one piece, the records' offsets with it.
  void extend(TokenView other, TextRange texts) {
    const TokenStream& from = *other.stream();
    from.put_together();
    uint32_t count = other.end_record() - other.first_record();
    auto shift = static_cast<uint32_t>(pool_.size() - texts.begin);
    pool_.append(from.pool_.data() + texts.begin, texts.end - texts.begin);
    TokenRecord* target = records_.append_uninitialized(count);
    token_detail::copy_shifted(target, from.records_.data() + other.first_record(), count, shift);
  }
  // Takes the other stream's memory where that saves copying it: all of it
  // when this stream is empty, and when the other is the larger one, its
  // buffers, with this stream's tokens kept in front.
  void extend(TokenStream&& other);
  // A group written in place: open it, push its contents, close it.
  // open_group gives the position that close_group takes.
  uint32_t open_group(Delimiter delimiter, Span span, Span open_span) {
    auto open = record_count();
    records_.push_back(TokenRecord{RecordKind::Open, uint8_t(delimiter), 0, 0, 0, open_span.handle, span});
    return open;
  }
  void close_group(uint32_t open, Span close_span) {
    auto close = record_count();
    TokenRecord& opening = record_at(open);
    opening.x = close - open;
    records_.push_back(TokenRecord{RecordKind::Close, opening.a, 0, 0, close - open, close_span.handle, Span()});
  }
  // The same, with the whole group's span known only at its end.
  void close_group(uint32_t open, Span close_span, Span whole_span);
  void reserve(size_t records, size_t pool_bytes);
  void clear();

  // ---- Reading ----
  TokenView view() const { return TokenView(this, 0, record_count()); }
  operator TokenView() const { return view(); }  // NOLINT: a stream is the view of itself
  TokenView::Iterator begin() const { return view().begin(); }
  TokenView::Iterator end() const { return view().end(); }
  bool empty() const { return record_count() == 0; }
  // The number of top-level trees; walks the stream.
  size_t size() const { return view().size(); }
  // The tree at `index`; walks from the front.
  TokenTree operator[](size_t index) const { return view()[index]; }
  TokenTree front() const { return view().front(); }
  TokenTree back() const { return view().back(); }

  // ---- Edits in place ----
  // Every token and delimiter of the stream, at any depth, at `span`.
  void set_all_spans(Span span) { set_spans_from(0, span); }
  // The same for the records from `first` on.
  void set_spans_from(uint32_t first, Span span);
  // The record at `record`, if it is a punct, made alone.
  void make_alone(uint32_t record) {
    TokenRecord& r = record_at(record);
    if (r.kind == RecordKind::Punct) r.b = uint8_t(Spacing::Alone);
  }

  // ---- The flat form, for the bridge and the parser ----
  std::span<const TokenRecord> records() const {
    put_together();
    return {records_.data(), records_.size()};
  }
  std::string_view pool() const {
    put_together();
    return pool_.view();
  }
  uint32_t record_count() const { return front_count_ + records_.size(); }
  std::string_view text_of(const TokenRecord& record) const {
    return std::string_view(pool().data() + record.x, record.y);
  }
  // Takes records whose texts already lie in `pool` and whose groups are
  // balanced, as the bridge's decoder checks them.
  static TokenStream from_records(RecordArray records, TextPool pool);

 private:
  uint32_t add_text(std::string_view text) {
    uint32_t offset = pool_.size();
    pool_.append(text);
    return offset;
  }
  void copy_records(const TokenStream* from, uint32_t begin, uint32_t end);
  void copy_records(const TokenStream* from, uint32_t begin, uint32_t end, TextRange texts);
  void copy_own_records(uint32_t begin, uint32_t end);
  // The record at a position of the whole stream, tokens kept in front included.
  TokenRecord& record_at(uint32_t record) {
    if (record >= front_count_) return records_[record - front_count_];
    return record_in_front(record);
  }
  TokenRecord& record_in_front(uint32_t record);
  void put_together() const {
    if (front_ != nullptr) [[unlikely]]
      put_front_in_place();
  }
  void put_front_in_place() const;
  void drop_front();

  // Mutable for put_together(), which changes where the tokens lie, not
  // which they are.
  mutable RecordArray records_;
  mutable TextPool pool_;
  // The streams kept in front of records_, the first foremost, each taken
  // whole from a stream that this one was appended to; null when none.
  struct FrontPiece;
  mutable FrontPiece* front_ = nullptr;
  mutable uint32_t front_count_ = 0;  // their records
};

// Copies the texts of a stream's records out of its pool: a short one by
// one fixed 16-byte copy where the pool has 16 bytes from it on, which costs
// far less than a call to copy its exact size. The pool ends at its last
// text, and nothing after it is read. `out` has room for the text and 16
// bytes; copy() returns the end of the text.
class TextCopier {
 public:
  explicit TextCopier(const TokenStream& stream)
      : pool_(stream.pool().data()), wide_copy_end_(stream.pool().size() >= 16 ? stream.pool().size() - 15 : 0) {}

  char* copy(char* out, const TokenRecord& r) const {
    if (r.y <= 16 && r.x < wide_copy_end_) {
      std::memcpy(out, pool_ + r.x, 16);
    } else {
      std::memcpy(out, pool_ + r.x, r.y);
    }
    return out + r.y;
  }
  static constexpr size_t kSlack = 16;

 private:
  const char* pool_;
  // The offsets below this have 16 bytes of the pool from them on.
  size_t wide_copy_end_;
};

// Writes record `r` at `p` as source text that the compiler's parser reads
// back as the same token: a space first unless `glue` (at the start, after
// an open delimiter or a joint punct), then the token, or a delimiter for a
// group's records. `p` has room for the text, TextCopier::kSlack bytes and
// kTokenRoom more. A string or byte string literal is left to the caller,
// with its space written: its text may need escapes. Returns false for one.
// Shared by the printer and the text runs sent to the compiler, which print
// the same tokens the same way, the one into a string that grows and the
// other into a buffer sized ahead.
inline constexpr size_t kTokenRoom = 6;  // a space, then `r#` or a suffix such as `usize`
inline bool write_source(char*& p, bool& glue, const TokenRecord& r, const TextCopier& texts) {
  static constexpr char kOpen[] = {'(', '{', '['};
  static constexpr char kClose[] = {')', '}', ']'};
  // Puncts and identifiers, most of any expansion, first; the space is
  // written at every token and kept where one belongs.
  if (r.kind == RecordKind::Punct) {
    *p = ' ';
    p += !glue;
    *p++ = char(r.a);
    glue = Spacing(r.b) == Spacing::Joint;
    return true;
  }
  if (r.kind == RecordKind::Ident) {
    *p = ' ';
    p += !glue;
    if (r.a) {
      *p++ = 'r';
      *p++ = '#';
    }
    p = texts.copy(p, r);
    glue = false;
    return true;
  }
  if (r.kind == RecordKind::Close) {
    if (r.a < 3) *p++ = kClose[r.a];  // an invisible group has no delimiters
    glue = false;
    return true;
  }
  *p = ' ';
  p += !glue;
  if (r.kind == RecordKind::Open) {
    if (r.a < 3) *p++ = kOpen[r.a];
    glue = true;
    return true;
  }
  glue = false;
  if (r.kind != RecordKind::Literal) return true;
  switch (LiteralOrigin(r.a)) {
    case LiteralOrigin::Source: p = texts.copy(p, r); return true;
    case LiteralOrigin::Integer: {
      p = texts.copy(p, r);
      std::string_view suffix = suffix_text(IntegerSuffix(r.b));
      std::memcpy(p, suffix.data(), suffix.size());
      p += suffix.size();
      return true;
    }
    default: return false;
  }
}

struct Group {
  Delimiter delimiter = Delimiter::None;
  TokenStream stream;
  Span span;        // the whole group
  Span open_span;   // the opening delimiter
  Span close_span;  // the closing delimiter

  // A group whose three spans are all `span`, as the compiler makes them when
  // a group's span is set.
  static Group make(Delimiter delimiter, TokenStream stream, Span span = Span::call_site());
  void set_span(Span s) { span = open_span = close_span = s; }
};

inline TokenView::Iterator TokenView::begin() const { return Iterator(stream_, begin_); }
inline TokenView::Iterator TokenView::end() const { return Iterator(stream_, end_); }

inline uintptr_t GroupRef::identity() const {
  return reinterpret_cast<uintptr_t>(stream.stream()->records().data() + stream.first_record());
}

inline RecordKind TokenTree::kind() const { return stream_->records()[record_].kind; }
inline uint32_t TokenTree::end_record() const {
  const TokenRecord& r = stream_->records()[record_];
  return r.kind == RecordKind::Open ? record_ + r.x + 1 : record_ + 1;
}

// Renders tokens as text with one space between tokens and joint punctuation
// written together (`a :: b`, `'a`, `=>`). Used by tests and kavro-expand.
std::string to_string(TokenView tokens);
std::string to_string(TokenTree tree);

// The first and last span of a stream's top-level tokens; call site when empty.
Span first_span(TokenView tokens);
Span last_span(TokenView tokens);

}  // namespace syntax
