// The token buffer codec. Decoding trusts nothing in the buffer; encoding
// checks the engine's own output, so that a defect here is reported as an
// internal error instead of confusing the compiler.
#include "bridge/buffer_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/sent_texts.h"
#include "bridge/text_runs.h"
#include "bridge/wire_format.h"
#include "syntax/lexer.h"
#include "syntax/optional.h"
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

// The buffer is little-endian, as nearly every host is: there a value is
// one load or store.
uint32_t read_u32(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_u32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, 4);
    return;
  }
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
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

// The buffer's records become the stream's nearly as they are, and its
// string pool becomes the stream's pool: texts keep their offsets.
class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  DecodedBuffer run() {
    read_header();
    syntax::RecordArray out;
    out.reserve(record_count_);
    // The open groups: where each open record went, and the span its close
    // record will carry.
    struct Open {
      uint32_t record;
      uint32_t close_span;
      size_t wire_record;
    };
    std::vector<Open> open;
    // The buffer's pool, and after it the texts of lexed runs.
    syntax::TextPool pool(pool_);
    syntax::Optional<syntax::Error> too_deep;
    // Groups past the nesting limit are still validated, but not built.
    size_t skipped_depth = 0;
    // The Text records so far, by number, and whether later records may
    // still repeat each.
    struct Text {
      std::string_view text;
      bool kept;
    };
    std::vector<Text> texts;

    for (size_t i = 0; i < record_count_; ++i) {
      Record r = record(i);
      switch (r.kind) {
        case RecordKind::GroupOpen: {
          if (r.a > uint8_t(syntax::Delimiter::None)) malformed(at(i) + "unknown delimiter " + std::to_string(r.a));
          if (r.b != 0) malformed(at(i) + "reserved field is not zero");
          syntax::Span whole = span(i, r.span), open_span = span(i, r.x), close_span = span(i, r.y);
          if (skipped_depth > 0 || open.size() == kMaxGroupNesting) {
            if (!too_deep) too_deep = too_deep_error(open_span, close_span);
            ++skipped_depth;
            break;
          }
          open.push_back(Open{uint32_t(out.size()), close_span.handle, i});
          out.push_back(syntax::TokenRecord{syntax::RecordKind::Open, r.a, 0, 0, 0, open_span.handle, whole});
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
          Open o = open.back();
          open.pop_back();
          auto distance = uint32_t(out.size()) - o.record;
          out[o.record].x = distance;
          out.push_back(syntax::TokenRecord{syntax::RecordKind::Close, out[o.record].a, 0, 0, distance, o.close_span,
                                            syntax::Span()});
          break;
        }
        case RecordKind::Ident:
        case RecordKind::Punct:
        case RecordKind::Literal: {
          syntax::TokenRecord token = this->token(i, r);
          if (skipped_depth == 0) out.push_back(token);
          break;
        }
        // What the engine writes for the compiler: here, for tests and tools
        // that read the engine's answers, the text is lexed as the compiler
        // parses it, and lexed again where a record repeats it.
        case RecordKind::Text: {
          if (r.a > 1 || r.b != 0 || r.span != 0) malformed(at(i) + "reserved field is not zero");
          texts.push_back(Text{pool_text(i, r), r.a == 1});
          append_lexed(i, texts.back().text, skipped_depth > 0, out, pool);
          break;
        }
        case RecordKind::TextAgain: {
          if (r.a > 1 || r.b != 0 || r.y != 0 || r.span != 0) malformed(at(i) + "reserved field is not zero");
          if (r.x >= texts.size() || !texts[r.x].kept) {
            malformed(at(i) + "repeats text " + std::to_string(r.x) + ", which is not kept");
          }
          // After its last repeat, a text is no longer kept.
          if (r.a == 1) texts[r.x].kept = false;
          append_lexed(i, texts[r.x].text, skipped_depth > 0, out, pool);
          break;
        }
        default:
          malformed(at(i) + "unknown record kind " + std::to_string(uint8_t(r.kind)));
      }
    }
    if (!open.empty()) malformed("group opened at record " + std::to_string(open.back().wire_record) + " is never closed");
    if (skipped_depth > 0) malformed("a group is never closed");
    auto tokens = syntax::TokenStream::from_records(std::move(out), std::move(pool));
    return DecodedBuffer{std::move(tokens), span_count_, std::move(too_deep)};
  }

 private:
  static syntax::Error too_deep_error(syntax::Span open_span, syntax::Span close_span) {
    return syntax::Error(open_span, close_span,
                         "item nested too deeply: more than " + std::to_string(kMaxGroupNesting) +
                             " levels of delimited groups");
  }

  // Appends the tokens `text` lexes to (unless `skipped`), their texts after
  // the pool's.
  void append_lexed(size_t i, std::string_view text, bool skipped, syntax::RecordArray& out,
                     syntax::TextPool& pool) const {
    auto lexed = syntax::lex(text);
    if (!lexed.ok()) malformed(at(i) + "text does not lex: " + lexed.error().message());
    if (skipped) return;
    auto shift = static_cast<uint32_t>(pool.size());
    pool.append(lexed->pool());
    for (syntax::TokenRecord token : lexed->records()) {
      if (syntax::has_text(token.kind)) token.x += shift;
      out.push_back(token);
    }
  }

  syntax::TokenRecord token(size_t i, const Record& r) const {
    switch (r.kind) {
      case RecordKind::Ident: {
        if (r.a > 1 || r.b != 0) malformed(at(i) + "bad identifier flags");
        std::string_view text = pool_text(i, r);
        if (text.empty()) malformed(at(i) + "empty identifier");
        if (!is_utf8(text)) malformed(at(i) + "identifier is not UTF-8");
        if (text.starts_with("r#")) malformed(at(i) + "identifier text carries the raw prefix");
        return syntax::TokenRecord{syntax::RecordKind::Ident, r.a, 0, 0, r.x, r.y, span(i, r.span)};
      }
      case RecordKind::Punct: {
        if (r.a == 0 || kPunctChars.find(char(r.a)) == std::string_view::npos) {
          malformed(at(i) + "unsupported punctuation character " + std::to_string(r.a));
        }
        if (r.b > 1 || r.x != 0 || r.y != 0) malformed(at(i) + "bad punctuation fields");
        return syntax::TokenRecord{syntax::RecordKind::Punct, r.a, r.b, 0, 0, 0, span(i, r.span)};
      }
      default:
        check_literal(i, r);
        return syntax::TokenRecord{syntax::RecordKind::Literal, r.a, r.b, 0, r.x, r.y, span(i, r.span)};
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

  void check_literal(size_t i, const Record& r) const {
    std::string_view text = pool_text(i, r);
    auto origin = syntax::LiteralOrigin(r.a);
    if (origin != syntax::LiteralOrigin::Integer && r.b != 0) malformed(at(i) + "suffix on a non-integer literal");
    switch (origin) {
      case syntax::LiteralOrigin::Source:
        if (text.empty() || !is_utf8(text)) malformed(at(i) + "literal text is empty or not UTF-8");
        return;
      case syntax::LiteralOrigin::String:
        if (!is_utf8(text)) malformed(at(i) + "string literal value is not UTF-8");
        return;
      case syntax::LiteralOrigin::ByteString:
        return;
      case syntax::LiteralOrigin::Integer: {
        if (r.b > uint8_t(IntegerSuffix::Usize)) malformed(at(i) + "unknown integer suffix " + std::to_string(r.b));
        uint64_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!is_decimal(text) || ec != std::errc() || end != text.data() + text.size()) {
          malformed(at(i) + "integer literal is not a decimal u64");
        }
        return;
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

// The checks of the engine's own records that cost little, made on each as
// the plan's walk reaches it (TextRuns hands them over by kind); a record
// that fails one is looked at again, out of the walk, to say what is wrong
// with it.
class RecordChecks {
 public:
  RecordChecks(const syntax::TokenStream& tokens, uint32_t span_count)
      : tokens_(tokens), pool_(tokens.pool().data()), span_count_(span_count), pool_is_utf8_(checked_pool(tokens)) {}

  void ident(const syntax::TokenRecord& r) const {
    const char* text = pool_ + r.x;
    if (r.span.handle >= span_count_) refuse(r);
    if (r.y == 0) refuse(r);
    // The raw prefix travels as a flag, never in the text.
    if (text[0] == 'r' && r.y >= 2 && text[1] == '#') refuse(r);
    if (!pool_is_utf8_ && !is_utf8({text, r.y})) refuse(r);
  }
  void punct(const syntax::TokenRecord& r) const {
    if (r.span.handle >= span_count_) refuse(r);
    if (!kPunct[r.a]) refuse(r);
  }
  void literal(const syntax::TokenRecord& r) const {
    if (r.span.handle >= span_count_) refuse(r);
    if (!literal_is_fine(r)) refuse(r);
  }
  void open(const syntax::TokenRecord& r) const {
    // The whole group's span, the open delimiter's and the close one's.
    if (r.span.handle >= span_count_) refuse(r);
    if (r.y >= span_count_) refuse(r);
    if ((&r)[r.x].y >= span_count_) refuse(r);
  }
  [[noreturn]] void unknown(const syntax::TokenRecord& r) const { refuse(r); }

 private:
  // The sizes the buffer's header can hold, and whether the pool is UTF-8:
  // most pools are text throughout, and one check of the whole then stands
  // for the check of each identifier and string in it.
  static bool checked_pool(const syntax::TokenStream& tokens) {
    if (tokens.records().size() >= UINT32_MAX) unencodable("more than 2^32 tokens");
    if (tokens.pool().size() > UINT32_MAX / 2) unencodable("string pool exceeds 2 GiB");
    return is_utf8(tokens.pool());
  }

  // The characters the compiler takes as punctuation.
  static constexpr std::array<bool, 256> kPunct = [] {
    std::array<bool, 256> table{};
    for (char c : kPunctChars) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();

  bool literal_is_fine(const syntax::TokenRecord& r) const {
    std::string_view text = tokens_.text_of(r);
    switch (syntax::LiteralOrigin(r.a)) {
      case syntax::LiteralOrigin::Source: return !text.empty() && (pool_is_utf8_ || is_utf8(text));
      case syntax::LiteralOrigin::String: return pool_is_utf8_ || is_utf8(text);
      case syntax::LiteralOrigin::ByteString: return true;
      case syntax::LiteralOrigin::Integer: return is_decimal(text) && r.b <= uint8_t(IntegerSuffix::Usize);
    }
    return false;
  }

  // What is wrong with record `r`, as an internal error.
  [[noreturn, gnu::noinline, gnu::cold]] void refuse(const syntax::TokenRecord& r) const {
    std::span<const syntax::TokenRecord> records = tokens_.records();
    const size_t i = size_t(&r - records.data());
    std::string_view text = syntax::has_text(r.kind) ? tokens_.text_of(r) : std::string_view();
    for (uint32_t span : {r.span.handle, r.kind == syntax::RecordKind::Open ? r.y : 0u,
                          r.kind == syntax::RecordKind::Open ? records[i + r.x].y : 0u}) {
      if (r.kind != syntax::RecordKind::Close && span >= span_count_) {
        unencodable("span handle " + std::to_string(span) + " was not handed out by the compiler (" +
                    std::to_string(span_count_) + " spans)");
      }
    }
    switch (r.kind) {
      case syntax::RecordKind::Ident: unencodable("identifier '" + std::string(text) + "'");
      case syntax::RecordKind::Punct: unencodable("punctuation character " + std::to_string(int(r.a)));
      case syntax::RecordKind::Literal:
        switch (syntax::LiteralOrigin(r.a)) {
          case syntax::LiteralOrigin::Source: unencodable("empty or non-UTF-8 literal text");
          case syntax::LiteralOrigin::String: unencodable("string literal value is not UTF-8");
          case syntax::LiteralOrigin::ByteString: break;
          case syntax::LiteralOrigin::Integer:
            if (!is_decimal(text)) unencodable("integer literal value '" + std::string(text) + "' is not decimal");
            unencodable("integer suffix " + std::to_string(int(r.b)));
        }
        unencodable("literal origin " + std::to_string(int(r.a)));
      default: unencodable("an unknown token record");
    }
  }

  const syntax::TokenStream& tokens_;
  const char* pool_;
  uint32_t span_count_;
  bool pool_is_utf8_;
};

// The stream's records are written out one for one, or a run of them as one
// text record (or as a record that repeats an earlier run of the same text),
// and the texts they carry after them, in the forms the buffer carries: only
// the texts the written records use, then each run's text, once.
class Encoder {
 public:
  Encoder(const syntax::TokenStream& tokens, uint32_t span_count, bool text_runs)
      : tokens_(tokens),
        span_count_(span_count),
        runs_(tokens, text_runs ? TextRuns::kMinRun : TextRuns::kNoRuns, RecordChecks(tokens, span_count)) {
    if (runs_.pool_bound() > UINT32_MAX) unencodable("string pool exceeds 4 GiB");
  }

  // At least the size of the buffer, and room for the copies of texts that
  // may write past them; run() says how much of it it used.
  size_t size_bound() const {
    return wire::kHeaderSize + runs_.plan().size() * wire::kRecordSize + runs_.pool_bound() + TextRuns::kCopySlack;
  }

  // The planned records, then their texts, each where its record points,
  // written straight into `out` (size_bound() bytes); returns the size used.
  size_t run(uint8_t* out) const {
    std::span<const syntax::TokenRecord> records = tokens_.records();
    std::span<const TextRuns::Item> plan = runs_.plan();
    uint8_t* p = out;
    std::memcpy(p, wire::kMagic, sizeof wire::kMagic);
    put_u32(p + 4, wire::kVersion);
    put_u32(p + 8, span_count_);
    put_u32(p + 12, uint32_t(plan.size()));
    p += wire::kHeaderSize;
    uint8_t* const pool = p + plan.size() * wire::kRecordSize;
    uint8_t* text = pool;
    SentTexts sent(runs_.run_count());
    uint32_t texts = 0;
    for (const TextRuns::Item& item : plan) {
      if (item.run_end > 0) {
        char* end = runs_.render(item.record, item.run_end, reinterpret_cast<char*>(text));
        std::string_view rendered(reinterpret_cast<const char*>(text), size_t(end - reinterpret_cast<char*>(text)));
        if (SentTexts::Sent* earlier = sent.find_or_add(rendered, texts, p)) {
          // The rendered copy is written over by what comes next.
          repeat(*earlier, p);
        } else {
          put(p, RecordKind::Text, 0, 0, uint32_t(text - pool), uint32_t(rendered.size()), 0);
          text = reinterpret_cast<uint8_t*>(end);
          ++texts;
        }
      } else {
        text = write(records, item.record, p, text, pool);
      }
      p += wire::kRecordSize;
    }
    put_u32(out + 16, uint32_t(text - pool));
    return size_t(text - out);
  }

 private:
  // A record at `p` that stands for the text sent earlier: that text is
  // kept for it, and it is the last to repeat the text until another does.
  static void repeat(SentTexts::Sent& earlier, uint8_t* p) {
    earlier.record[1] = 1;
    if (earlier.last_repeat != nullptr) earlier.last_repeat[1] = 0;
    put(p, RecordKind::TextAgain, 1, 0, earlier.number, 0, 0);
    earlier.last_repeat = p;
  }

  // Record `i` at `p`, and its text, if it has one, at `text` of the
  // buffer's `pool`; returns where the next text goes.
  uint8_t* write(std::span<const syntax::TokenRecord> records, uint32_t i, uint8_t* p, uint8_t* text,
                 const uint8_t* pool) const {
    const syntax::TokenRecord& r = records[i];
    // Puncts and identifiers, the most of them, first.
    if (r.kind == syntax::RecordKind::Punct) {
      put(p, RecordKind::Punct, r.a, r.b, 0, 0, r.span.handle);
      return text;
    }
    if (r.kind == syntax::RecordKind::Ident) {
      put(p, RecordKind::Ident, r.a, 0, uint32_t(text - pool), r.y, r.span.handle);
      return copy_text(text, r);
    }
    if (r.kind == syntax::RecordKind::Open) {
      put(p, RecordKind::GroupOpen, r.a, 0, r.y, records[i + r.x].y, r.span.handle);
      return text;
    }
    if (r.kind == syntax::RecordKind::Close) {
      put(p, RecordKind::GroupClose, 0, 0, 0, 0, 0);
      return text;
    }
    put(p, RecordKind::Literal, r.a, r.b, uint32_t(text - pool), r.y, r.span.handle);
    return copy_text(text, r);
  }

  uint8_t* copy_text(uint8_t* out, const syntax::TokenRecord& r) const {
    return reinterpret_cast<uint8_t*>(runs_.copy_text(reinterpret_cast<char*>(out), r));
  }

  static void put(uint8_t* p, RecordKind kind, uint8_t a, uint8_t b, uint32_t x, uint32_t y, uint32_t span) {
    p[0] = uint8_t(kind);
    p[1] = a;
    p[2] = b;
    p[3] = 0;
    put_u32(p + 4, x);
    put_u32(p + 8, y);
    put_u32(p + 12, span);
  }

  const syntax::TokenStream& tokens_;
  uint32_t span_count_;
  // The plan; its runs are rendered as they are written.
  TextRuns runs_;
};

}  // namespace

DecodedBuffer decode_token_buffer(std::span<const uint8_t> bytes) { return Decoder(bytes).run(); }

MallocBuffer::MallocBuffer(size_t len) : data_(static_cast<uint8_t*>(std::malloc(len + 1))), len_(len) {
  // One spare byte: malloc(0) may give null, which means no memory here.
  if (data_ == nullptr) throw std::bad_alloc();
}

void MallocBuffer::shrink_to(size_t len) {
  if (len >= len_) return;
  // Shrinking in place cannot fail in practice; if it does, the larger
  // block serves as well.
  if (auto* shrunk = static_cast<uint8_t*>(std::realloc(data_, len + 1))) data_ = shrunk;
  len_ = len;
}

MallocBuffer MallocBuffer::copy_of(std::span<const uint8_t> bytes) {
  MallocBuffer buffer(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer.data(), bytes.data(), bytes.size());
  return buffer;
}

MallocBuffer::MallocBuffer(MallocBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), len_(other.len_) {}

MallocBuffer::~MallocBuffer() { std::free(data_); }

MallocBuffer encode_for_compiler(const syntax::TokenStream& tokens, uint32_t span_count, bool text_runs) {
  Encoder encoder(tokens, span_count, text_runs);
  MallocBuffer buffer(encoder.size_bound());
  buffer.shrink_to(encoder.run(buffer.data()));
  return buffer;
}

// A vector would zero all of the size bound first; a copy of the bytes the
// buffer holds costs less.
std::vector<uint8_t> encode_token_buffer(const syntax::TokenStream& tokens, uint32_t span_count) {
  MallocBuffer buffer = encode_for_compiler(tokens, span_count);
  return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

}  // namespace bridge
