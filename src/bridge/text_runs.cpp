#include "bridge/text_runs.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "syntax/panic.h"

namespace bridge {

namespace {

// A string the compiler writes back exactly as it is: printable ASCII with
// nothing its escaping would touch.
bool plain_string(std::string_view value) {
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> table{};
    for (int c = 0x20; c <= 0x7E; ++c) table[c] = c != '"' && c != '\\' && c != '\'';
    return table;
  }();
  for (char c : value) {
    if (!kPlain[static_cast<unsigned char>(c)]) return false;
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

// The plan alone: no record is refused.
struct NoChecks {
  void ident(const syntax::TokenRecord&) {}
  void punct(const syntax::TokenRecord&) {}
  void literal(const syntax::TokenRecord&) {}
  void open(const syntax::TokenRecord&) {}
  [[noreturn]] void unknown(const syntax::TokenRecord&) { syntax::panic("internal error: an unknown token record"); }
};

}  // namespace

TextRuns::TextRuns(const syntax::TokenStream& tokens, uint32_t min_run) : TextRuns(tokens, min_run, NoChecks()) {}

TextRuns::Planner::Planner(TextRuns& runs, uint32_t min_run)
    : runs_(runs),
      records_(runs.tokens_.records().data()),
      end_(records_ + runs.tokens_.record_count()),
      pool_(runs.tokens_.pool().data()),
      min_run_(min_run),
      chain_end_(records_),
      chain_textable_(records_) {
  const uint32_t n = runs.tokens_.record_count();
  // A record each at most, and not zero-filled: each is written once.
  runs.plan_ = std::make_unique_for_overwrite<Item[]>(n);
  out_ = runs.plan_.get();
  // A group takes two records.
  levels_ = std::make_unique_for_overwrite<Level[]>(n / 2 + 1);
  top_ = levels_.get();
  *top_ = Level{0, false, 0};
}

void TextRuns::Planner::literal(const syntax::TokenRecord& r) {
  if (!at_call_site(r.span.handle) || !literal_ok(r, std::string_view(pool_ + r.x, r.y))) not_text(r);
}

void TextRuns::Planner::open_not_text(const syntax::TokenRecord& r) {
  not_text(r);
  uint32_t i = index(r);
  *++top_ = Level{i, false, i + 1};
}

// A group that is not text ends with its stretch and its close record, and
// the stretch around it begins again after it.
void TextRuns::Planner::close_not_text(const syntax::TokenRecord& r) {
  uint32_t i = index(r);
  end_stretch(*top_, i);
  send(i);
  --top_;
  top_->from = i + 1;
}

void TextRuns::Planner::finish(size_t text_bytes) {
  end_stretch(*top_, static_cast<uint32_t>(end_ - records_));
  runs_.plan_size_ = static_cast<uint32_t>(out_ - runs_.plan_.get());
  // Each record of a run adds a space, a character and a suffix at most.
  runs_.pool_bound_ = text_bytes + 8 * run_records_;
}

// Before record `i`, which is not text: the groups around it that may still
// be text are not, and go from their open records on, each after the
// stretch before it; the stretch before `i` ends.
void TextRuns::Planner::settle(uint32_t i) {
  Level* settled = top_ + 1;
  while (settled[-1].textable) --settled;
  for (Level* group = settled; group <= top_; ++group) {
    end_stretch(group[-1], group->open);
    send(group->open);
    group->textable = false;
  }
  end_stretch(*top_, i);
}

// Plans the textable trees of the level up to record `end`: as a run, or
// record by record when they are too few.
void TextRuns::Planner::end_stretch(const Level& level, uint32_t end) {
  if (end - level.from >= min_run_) {
    *out_++ = Item{level.from, end};
    run_records_ += end - level.from;
    ++runs_.run_count_;
  } else {
    for (uint32_t r = level.from; r < end; ++r) send(r);
  }
}

// The joint puncts from `first` on, more than one: from the back, each is
// text while the record after it is and it joins that record.
void TextRuns::Planner::read_chain(const syntax::TokenRecord& first) {
  const syntax::TokenRecord* end = &first;
  while (end != end_ && is_joint_punct(*end)) ++end;
  const syntax::TokenRecord* textable = end;
  bool next_textable = end != end_ && follows_textably(*end);
  while (next_textable && textable > &first) {
    const syntax::TokenRecord& punct = textable[-1];
    next_textable = at_call_site(punct.span.handle) && joins(char(punct.a), *textable);
    if (next_textable) --textable;
  }
  chain_end_ = end;
  chain_textable_ = textable;
}

char* TextRuns::render(uint32_t begin, uint32_t end, char* p) const {
  const syntax::TokenRecord* r = tokens_.records().data() + begin;
  const syntax::TokenRecord* const last = tokens_.records().data() + end;
  bool glue = true;
  for (; r != last; ++r) {
    if (syntax::write_source(p, glue, *r, texts_)) continue;
    // A string of a run needs no escape: its value in quotes.
    *p++ = '"';
    p = copy_text(p, *r);
    *p++ = '"';
  }
  return p;
}

}  // namespace bridge
