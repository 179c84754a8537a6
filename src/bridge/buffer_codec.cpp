// The token buffer codec. Decoding trusts nothing in the buffer; encoding
// checks the engine's own output, so that a defect here is reported as an
// internal error instead of confusing the compiler.
#include "bridge/buffer_codec.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/wire_format.h"
#include "syntax/panic.h"
#include "syntax/unicode.h"

namespace bridge {

namespace {

using wire::IntegerSuffix;
using wire::RecordKind;

constexpr std::string_view kPunctChars = "=<>!~+-*/%^&|@.,;:#$?'";

[[noreturn]] void malformed(const std::string& what) { syntax::panic("malformed token buffer: " + what); }

[[noreturn]] void unencodable(const std::string& what) {
  syntax::panic("internal error: the engine produced a token the compiler cannot take: " + what);
}

bool is_utf8(std::string_view text) { return syntax::unicode::find_invalid_utf8(text) == std::string_view::npos; }

bool is_decimal(std::string_view digits) {
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void write_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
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

// ---- decoding ----

struct Record {
  RecordKind kind;
  uint8_t a;
  uint8_t b;
  uint32_t x;
  uint32_t y;
  uint32_t span;
};

class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  DecodedBuffer run() {
    read_header();
    // Each open group is a frame; the bottom frame is the whole stream.
    struct Frame {
      syntax::Group group;
      size_t open_record;
    };
    std::vector<Frame> open;
    syntax::TokenStream top;
    std::optional<syntax::Error> too_deep;
    // Groups past the nesting limit are still validated, but not built.
    size_t skipped_depth = 0;
    auto current = [&]() -> syntax::TokenStream& { return open.empty() ? top : open.back().group.stream; };

    for (size_t i = 0; i < record_count_; ++i) {
      Record r = record(i);
      switch (r.kind) {
        case RecordKind::GroupOpen: {
          if (r.a > uint8_t(syntax::Delimiter::None)) malformed(at(i) + "unknown delimiter " + std::to_string(r.a));
          if (r.b != 0) malformed(at(i) + "reserved field is not zero");
          syntax::Group group;
          group.delimiter = syntax::Delimiter(r.a);
          group.span = span(i, r.span);
          group.open_span = span(i, r.x);
          group.close_span = span(i, r.y);
          if (skipped_depth > 0 || open.size() == kMaxGroupNesting) {
            if (!too_deep) too_deep = too_deep_error(group);
            ++skipped_depth;
            break;
          }
          open.push_back(Frame{std::move(group), i});
          break;
        }
        case RecordKind::GroupClose: {
          if (r.a != 0 || r.b != 0 || r.x != 0 || r.y != 0 || r.span != 0) {
            malformed(at(i) + "reserved field is not zero");
          }
          if (skipped_depth > 0) {
            --skipped_depth;
            break;
          }
          if (open.empty()) malformed(at(i) + "group close without an open group");
          syntax::Group group = std::move(open.back().group);
          open.pop_back();
          current().push(std::move(group));
          break;
        }
        case RecordKind::Ident:
        case RecordKind::Punct:
        case RecordKind::Literal:
          if (skipped_depth > 0) {
            token(i, r);
          } else {
            current().push(token(i, r));
          }
          break;
        default:
          malformed(at(i) + "unknown record kind " + std::to_string(uint8_t(r.kind)));
      }
    }
    if (!open.empty()) malformed("group opened at record " + std::to_string(open.back().open_record) + " is never closed");
    if (skipped_depth > 0) malformed("a group is never closed");
    return DecodedBuffer{std::move(top), span_count_, std::move(too_deep)};
  }

 private:
  static syntax::Error too_deep_error(const syntax::Group& group) {
    return syntax::Error(group.open_span, group.close_span,
                         "item nested too deeply: more than " + std::to_string(kMaxGroupNesting) +
                             " levels of delimited groups");
  }

  syntax::TokenTree token(size_t i, const Record& r) const {
    switch (r.kind) {
      case RecordKind::Ident: {
        if (r.a > 1 || r.b != 0) malformed(at(i) + "bad identifier flags");
        std::string_view text = pool_text(i, r);
        if (text.empty()) malformed(at(i) + "empty identifier");
        if (!is_utf8(text)) malformed(at(i) + "identifier is not UTF-8");
        if (text.starts_with("r#")) malformed(at(i) + "identifier text carries the raw prefix");
        syntax::Span s = span(i, r.span);
        if (r.a) return syntax::Ident::make_raw(text, s);
        return syntax::Ident{std::string(text), false, s};
      }
      case RecordKind::Punct: {
        if (r.a == 0 || kPunctChars.find(char(r.a)) == std::string_view::npos) {
          malformed(at(i) + "unsupported punctuation character " + std::to_string(r.a));
        }
        if (r.b > 1 || r.x != 0 || r.y != 0) malformed(at(i) + "bad punctuation fields");
        return syntax::Punct{char(r.a), r.b ? syntax::Spacing::Joint : syntax::Spacing::Alone, span(i, r.span)};
      }
      default:
        return literal(i, r);
    }
  }

  void read_header() {
    if (bytes_.size() < wire::kHeaderSize) malformed("shorter than its header");
    if (std::memcmp(bytes_.data(), wire::kMagic, sizeof wire::kMagic) != 0) malformed("bad magic number");
    uint32_t version = read_u32(bytes_.data() + 4);
    if (version != wire::kVersion) {
      malformed("version " + std::to_string(version) + ", expected " + std::to_string(wire::kVersion));
    }
    span_count_ = read_u32(bytes_.data() + 8);
    record_count_ = read_u32(bytes_.data() + 12);
    uint64_t pool_len = read_u32(bytes_.data() + 16);
    if (span_count_ == 0) malformed("span table is empty (handle 0 is the call site)");
    uint64_t expected = wire::kHeaderSize + uint64_t(record_count_) * wire::kRecordSize + pool_len;
    if (expected != bytes_.size()) {
      malformed("length " + std::to_string(bytes_.size()) + " does not match its header (" + std::to_string(expected) +
                ")");
    }
    pool_ = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + (bytes_.size() - pool_len), pool_len);
  }

  Record record(size_t i) const {
    const uint8_t* p = bytes_.data() + wire::kHeaderSize + i * wire::kRecordSize;
    if (p[3] != 0) malformed(at(i) + "reserved byte is not zero");
    return Record{RecordKind(p[0]), p[1], p[2], read_u32(p + 4), read_u32(p + 8), read_u32(p + 12)};
  }

  std::string at(size_t i) const { return "record " + std::to_string(i) + ": "; }

  syntax::Span span(size_t i, uint32_t handle) const {
    if (handle >= span_count_) {
      malformed(at(i) + "span handle " + std::to_string(handle) + " out of range (" + std::to_string(span_count_) +
                " spans)");
    }
    return syntax::Span{handle};
  }

  std::string_view pool_text(size_t i, const Record& r) const {
    if (uint64_t(r.x) + r.y > pool_.size()) malformed(at(i) + "text lies outside the string pool");
    return pool_.substr(r.x, r.y);
  }

  syntax::Literal literal(size_t i, const Record& r) const {
    std::string_view text = pool_text(i, r);
    syntax::Span s = span(i, r.span);
    auto origin = syntax::LiteralOrigin(r.a);
    if (origin != syntax::LiteralOrigin::Integer && r.b != 0) malformed(at(i) + "suffix on a non-integer literal");
    switch (origin) {
      case syntax::LiteralOrigin::Source:
        if (text.empty() || !is_utf8(text)) malformed(at(i) + "literal text is empty or not UTF-8");
        return syntax::Literal::from_source(std::string(text), s);
      case syntax::LiteralOrigin::String:
        if (!is_utf8(text)) malformed(at(i) + "string literal value is not UTF-8");
        return syntax::Literal::string(text, s);
      case syntax::LiteralOrigin::ByteString:
        return syntax::Literal::byte_string(text, s);
      case syntax::LiteralOrigin::Integer: {
        if (r.b > uint8_t(IntegerSuffix::Usize)) malformed(at(i) + "unknown integer suffix " + std::to_string(r.b));
        uint64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!is_decimal(text) || ec != std::errc() || end != text.data() + text.size()) {
          malformed(at(i) + "integer literal is not a decimal u64");
        }
        return syntax::Literal::integer(value, suffix_text(IntegerSuffix(r.b)), s);
      }
    }
    malformed(at(i) + "unknown literal origin " + std::to_string(r.a));
  }

  std::span<const uint8_t> bytes_;
  std::string_view pool_;
  uint32_t span_count_ = 0;
  uint32_t record_count_ = 0;
};

// ---- encoding ----

class Encoder {
 public:
  explicit Encoder(uint32_t span_count) : span_count_(span_count) {}

  std::vector<uint8_t> run(const syntax::TokenStream& tokens) {
    // Explicit stack of (stream, next index): generated code may nest deeply.
    std::vector<std::pair<const syntax::TokenStream*, size_t>> stack{{&tokens, 0}};
    while (!stack.empty()) {
      auto& [stream, index] = stack.back();
      if (index == stream->size()) {
        stack.pop_back();
        if (!stack.empty()) add(RecordKind::GroupClose, 0, 0, 0, 0, 0);
        continue;
      }
      const syntax::TokenTree& tree = (*stream)[index++];
      if (auto g = tree.group()) {
        add(RecordKind::GroupOpen, uint8_t(g->delimiter), 0, handle(g->open_span), handle(g->close_span),
            handle(g->span));
        stack.emplace_back(&g->stream, 0);
      } else if (auto id = tree.ident()) {
        if (id->text.empty() || !is_utf8(id->text) || id->text.starts_with("r#")) {
          unencodable("identifier '" + id->text + "'");
        }
        auto [offset, length] = intern(id->text);
        add(RecordKind::Ident, id->raw ? 1 : 0, 0, offset, length, handle(id->span));
      } else if (auto p = tree.punct()) {
        if (p->ch == 0 || kPunctChars.find(p->ch) == std::string_view::npos) {
          unencodable("punctuation character " + std::to_string(int(static_cast<unsigned char>(p->ch))));
        }
        add(RecordKind::Punct, uint8_t(p->ch), p->is_joint() ? 1 : 0, 0, 0, handle(p->span));
      } else if (auto lit = tree.literal()) {
        add_literal(*lit);
      }
    }
    return finish();
  }

 private:
  void add_literal(const syntax::Literal& lit) {
    uint8_t suffix = 0;
    std::string_view text;
    switch (lit.origin) {
      case syntax::LiteralOrigin::Source:
        text = lit.text;
        if (text.empty() || !is_utf8(text)) unencodable("empty or non-UTF-8 literal text");
        break;
      case syntax::LiteralOrigin::String:
        text = lit.value;
        if (!is_utf8(text)) unencodable("string literal value is not UTF-8");
        break;
      case syntax::LiteralOrigin::ByteString:
        text = lit.value;
        break;
      case syntax::LiteralOrigin::Integer:
        text = lit.value;
        if (!is_decimal(text)) unencodable("integer literal value '" + lit.value + "' is not decimal");
        suffix = integer_suffix(lit.integer_suffix);
        break;
    }
    auto [offset, length] = intern(text);
    add(RecordKind::Literal, uint8_t(lit.origin), suffix, offset, length, handle(lit.span));
  }

  uint8_t integer_suffix(std::string_view suffix) const {
    for (auto s : {IntegerSuffix::None, IntegerSuffix::U32, IntegerSuffix::U64, IntegerSuffix::Usize}) {
      if (suffix_text(s) == suffix) return uint8_t(s);
    }
    unencodable("integer suffix '" + std::string(suffix) + "'");
  }

  uint32_t handle(syntax::Span span) const {
    if (span.handle >= span_count_) {
      unencodable("span handle " + std::to_string(span.handle) + " was not handed out by the compiler (" +
                  std::to_string(span_count_) + " spans)");
    }
    return span.handle;
  }

  std::pair<uint32_t, uint32_t> intern(std::string_view text) {
    if (pool_.size() + text.size() > UINT32_MAX) unencodable("string pool exceeds 4 GiB");
    auto offset = uint32_t(pool_.size());
    pool_.append(text);
    return {offset, uint32_t(text.size())};
  }

  void add(RecordKind kind, uint8_t a, uint8_t b, uint32_t x, uint32_t y, uint32_t span) {
    if (record_count_ == UINT32_MAX) unencodable("more than 2^32 tokens");
    records_.push_back(uint8_t(kind));
    records_.push_back(a);
    records_.push_back(b);
    records_.push_back(0);
    write_u32(records_, x);
    write_u32(records_, y);
    write_u32(records_, span);
    ++record_count_;
  }

  std::vector<uint8_t> finish() {
    std::vector<uint8_t> out(wire::kHeaderSize + records_.size() + pool_.size());
    uint8_t* p = out.data();
    std::memcpy(p, wire::kMagic, sizeof wire::kMagic);
    put_u32(p + 4, wire::kVersion);
    put_u32(p + 8, span_count_);
    put_u32(p + 12, record_count_);
    put_u32(p + 16, uint32_t(pool_.size()));
    p += wire::kHeaderSize;
    if (!records_.empty()) std::memcpy(p, records_.data(), records_.size());
    p += records_.size();
    if (!pool_.empty()) std::memcpy(p, pool_.data(), pool_.size());
    return out;
  }

  uint32_t span_count_;
  uint32_t record_count_ = 0;
  std::vector<uint8_t> records_;
  std::string pool_;
};

}  // namespace

DecodedBuffer decode_token_buffer(std::span<const uint8_t> bytes) { return Decoder(bytes).run(); }

std::vector<uint8_t> encode_token_buffer(const syntax::TokenStream& tokens, uint32_t span_count) {
  return Encoder(span_count).run(tokens);
}

}  // namespace bridge
