#include "syntax/token.h"

#include <cstring>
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

// ---- TokenStream ----

uint32_t TokenStream::add_text(std::string_view text) {
  auto offset = static_cast<uint32_t>(pool_.size());
  pool_.append(text);
  return offset;
}

void TokenStream::push(const Ident& ident) {
  uint32_t offset = add_text(ident.text);
  records_.push_back(TokenRecord{RecordKind::Ident, uint8_t(ident.raw), 0, 0, offset,
                                 static_cast<uint32_t>(ident.text.size()), ident.span});
}

void TokenStream::push(const Punct& punct) {
  records_.push_back(TokenRecord{RecordKind::Punct, uint8_t(punct.ch), uint8_t(punct.spacing), 0, 0, 0, punct.span});
}

void TokenStream::push(const Literal& literal) {
  uint32_t offset = add_text(literal.stored);
  records_.push_back(TokenRecord{RecordKind::Literal, uint8_t(literal.origin), uint8_t(literal.suffix), 0, offset,
                                 static_cast<uint32_t>(literal.stored.size()), literal.span});
}

void TokenStream::push(const Group& group) {
  uint32_t open = open_group(group.delimiter, group.span, group.open_span);
  extend(group.stream);
  close_group(open, group.close_span);
}

uint32_t TokenStream::open_group(Delimiter delimiter, Span span, Span open_span) {
  auto open = record_count();
  records_.push_back(TokenRecord{RecordKind::Open, uint8_t(delimiter), 0, 0, 0, open_span.handle, span});
  return open;
}

void TokenStream::close_group(uint32_t open, Span close_span) {
  auto close = record_count();
  records_[open].x = close - open;
  records_.push_back(TokenRecord{RecordKind::Close, records_[open].a, 0, 0, close - open, close_span.handle, Span()});
}

void TokenStream::close_group(uint32_t open, Span close_span, Span whole_span) {
  records_[open].span = whole_span;
  close_group(open, close_span);
}

void TokenStream::extend(TokenStream&& other) {
  if (records_.empty()) {
    records_ = std::move(other.records_);
    pool_ = std::move(other.pool_);
    return;
  }
  extend(other.view());
}

void TokenStream::copy_records(const TokenStream* from, uint32_t begin, uint32_t end) {
  if (begin == end) return;
  if (from == this) {
    // The records would move under the copy as the vector grows.
    TokenStream copy(TokenView(this, begin, end));
    extend(std::move(copy));
    return;
  }
  const TokenRecord* source = from->records_.data();
  size_t first = records_.size();
  records_.insert(records_.end(), source + begin, source + end);
  // A whole stream's pool holds exactly its texts, in record order: it moves
  // in one piece. A part of one has its texts picked out one by one.
  bool whole = begin == 0 && end == from->records_.size();
  if (whole) {
    auto base = static_cast<uint32_t>(pool_.size());
    pool_.append(from->pool_);
    if (base == 0) return;
    for (size_t i = first; i < records_.size(); ++i) {
      TokenRecord& r = records_[i];
      if (r.kind == RecordKind::Ident || r.kind == RecordKind::Literal) r.x += base;
    }
    return;
  }
  for (size_t i = first; i < records_.size(); ++i) {
    TokenRecord& r = records_[i];
    if (r.kind == RecordKind::Ident || r.kind == RecordKind::Literal) r.x = add_text(from->text_of(r));
  }
}

void TokenStream::reserve(size_t records, size_t pool_bytes) {
  records_.reserve(records);
  pool_.reserve(pool_bytes);
}

void TokenStream::clear() {
  records_.clear();
  pool_.clear();
}

void TokenStream::set_spans_from(uint32_t first, Span span) {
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

TokenStream TokenStream::from_records(std::vector<TokenRecord> records, std::string pool) {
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

void append(std::string& out, TokenView tokens);

void append_tree(std::string& out, TokenTree tree) {
  if (auto g = tree.group()) {
    static constexpr const char* open[] = {"(", "{", "[", ""};
    static constexpr const char* close[] = {")", "}", "]", ""};
    auto d = static_cast<size_t>(g->delimiter);
    out += open[d];
    append(out, g->stream);
    out += close[d];
  } else if (auto i = tree.ident()) {
    if (i->raw) out += "r#";
    out += i->text;
  } else if (auto p = tree.punct()) {
    out += p->ch;
  } else if (auto l = tree.literal()) {
    out += l->text();
  }
}

void append(std::string& out, TokenView tokens) {
  bool glue = true;  // no space before the first token
  for (TokenTree tree : tokens) {
    if (!glue) out += ' ';
    append_tree(out, tree);
    auto p = tree.punct();
    glue = p && p->is_joint();
  }
}

}  // namespace

std::string to_string(TokenView tokens) {
  std::string out;
  append(out, tokens);
  return out;
}

std::string to_string(TokenTree tree) {
  std::string out;
  append_tree(out, tree);
  return out;
}

Span first_span(TokenView tokens) { return tokens.empty() ? Span::call_site() : tokens.front().span(); }

Span last_span(TokenView tokens) { return tokens.empty() ? Span::call_site() : tokens.back().span(); }

}  // namespace syntax
