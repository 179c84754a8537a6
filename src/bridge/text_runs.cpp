#include "bridge/text_runs.h"

#include <cstring>

namespace bridge {

namespace {

bool at_call_site(uint32_t handle) { return handle == 0; }

// A string the compiler writes back exactly as it is: printable ASCII with
// nothing its escaping would touch.
bool plain_string(std::string_view value) {
  for (char c : value) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\' || c == '\'') return false;
  }
  return true;
}

bool literal_ok(const syntax::TokenRecord& r, std::string_view stored) {
  switch (syntax::LiteralOrigin(r.a)) {
    case syntax::LiteralOrigin::Source: return true;
    case syntax::LiteralOrigin::Integer: return true;
    case syntax::LiteralOrigin::String: return plain_string(stored);
    case syntax::LiteralOrigin::ByteString: return false;
  }
  return false;
}

// A joint punct followed by `next`, with `next` textable: whether the parser
// joins them the same way.
bool joins(char ch, const syntax::TokenRecord& next) {
  if (ch == '\'') return next.kind == syntax::RecordKind::Ident && next.a == 0;
  if (next.kind != syntax::RecordKind::Punct) return false;
  char after = char(next.a);
  return !(ch == '/' && (after == '/' || after == '*'));
}

}  // namespace

TextRuns::TextRuns(const syntax::TokenStream& tokens) : tokens_(tokens), textable_(tokens.record_count(), 0) {
  std::span<const syntax::TokenRecord> records = tokens.records();
  const auto n = static_cast<uint32_t>(records.size());
  // Tokens, from the back: a joint punct depends on the token after it.
  for (uint32_t i = n; i-- > 0;) {
    const syntax::TokenRecord& r = records[i];
    bool ok = at_call_site(r.span.handle);
    switch (r.kind) {
      case syntax::RecordKind::Ident:
        ok = ok && tokens.pool()[r.x] != '$';
        break;
      case syntax::RecordKind::Literal:
        ok = ok && literal_ok(r, tokens.text_of(r));
        break;
      case syntax::RecordKind::Punct:
        if (syntax::Spacing(r.b) == syntax::Spacing::Joint) {
          ok = ok && i + 1 < n && textable_[i + 1] && joins(char(r.a), records[i + 1]);
        } else {
          ok = ok && char(r.a) != '\'';
        }
        break;
      default:
        ok = false;  // groups below
    }
    textable_[i] = ok;
  }
  // Groups, from the front: one is textable when all it holds is.
  struct Open {
    uint32_t record;
    bool ok;
  };
  std::vector<Open> open;
  for (uint32_t i = 0; i < n; ++i) {
    const syntax::TokenRecord& r = records[i];
    if (r.kind == syntax::RecordKind::Open) {
      bool delimited = syntax::Delimiter(r.a) != syntax::Delimiter::None;
      open.push_back({i, delimited && at_call_site(r.span.handle) && at_call_site(r.y)});
    } else if (r.kind == syntax::RecordKind::Close) {
      Open group = open.back();
      open.pop_back();
      bool ok = group.ok && at_call_site(r.y);
      textable_[group.record] = ok;
      if (!open.empty()) open.back().ok = open.back().ok && ok;
    } else if (!open.empty()) {
      open.back().ok = open.back().ok && textable_[i];
    }
  }
}

size_t TextRuns::bound(uint32_t begin, uint32_t end) const {
  std::span<const syntax::TokenRecord> records = tokens_.records();
  // A text with its quotes or `r#`, and at most a space, a character and a
  // suffix more for each record.
  size_t bound = 0;
  for (uint32_t i = begin; i < end; ++i) bound += (syntax::has_text(records[i].kind) ? records[i].y + 2 : 0) + 8;
  return bound;
}

char* TextRuns::render(uint32_t begin, uint32_t end, char* p) const {
  static constexpr char kOpen[] = {'(', '{', '['};
  static constexpr char kClose[] = {')', '}', ']'};
  std::span<const syntax::TokenRecord> records = tokens_.records();
  const char* pool = tokens_.pool().data();
  bool glue = true;  // no space before the first token, nor after a joint punct
  for (uint32_t i = begin; i < end; ++i) {
    const syntax::TokenRecord& r = records[i];
    if (r.kind == syntax::RecordKind::Close) {
      *p++ = kClose[r.a];
      glue = false;
      continue;
    }
    if (!glue) *p++ = ' ';
    glue = false;
    switch (r.kind) {
      case syntax::RecordKind::Ident:
        if (r.a) {
          *p++ = 'r';
          *p++ = '#';
        }
        std::memcpy(p, pool + r.x, r.y);
        p += r.y;
        break;
      case syntax::RecordKind::Punct:
        *p++ = char(r.a);
        glue = syntax::Spacing(r.b) == syntax::Spacing::Joint;
        break;
      case syntax::RecordKind::Literal: {
        bool quoted = syntax::LiteralOrigin(r.a) == syntax::LiteralOrigin::String;
        if (quoted) *p++ = '"';
        std::memcpy(p, pool + r.x, r.y);
        p += r.y;
        if (quoted) *p++ = '"';
        if (syntax::LiteralOrigin(r.a) == syntax::LiteralOrigin::Integer) {
          std::string_view suffix = syntax::suffix_text(syntax::IntegerSuffix(r.b));
          std::memcpy(p, suffix.data(), suffix.size());
          p += suffix.size();
        }
        break;
      }
      case syntax::RecordKind::Open:
        *p++ = kOpen[r.a];
        glue = true;
        break;
      default:
        break;
    }
  }
  return p;
}

}  // namespace bridge
