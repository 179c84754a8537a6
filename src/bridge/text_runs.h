// Runs of generated tokens that may cross to the compiler as source text.
//
// Most of an expansion is template tokens at the call site. Built one by one
// on the compiler side, each costs a round trip into the compiler; a run of
// them written out as text costs one parse for the whole run, and the
// compiler's parser gives every token of it the call-site span. That is
// only allowed where the parse gives back exactly the tokens the engine made:
// the same kinds, texts, delimiters, spacing and literal forms. A token or
// group is textable when
//   - it and everything in it is at the call site;
//   - an identifier is written as itself (not `$crate`);
//   - a literal's text is what the compiler would make of its value: source
//     text and integers as they are, strings only of printable ASCII that
//     needs no escape, no byte strings;
//   - a group is delimited (an invisible group has no text);
//   - a joint punct is followed, within the run, by what the parser joins it
//     to: another punct (never `/` with `/` or `*`, which would open a
//     comment), or, for the `'` of a lifetime, an identifier. An alone `'` has
//     no text of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "syntax/token.h"

namespace bridge {

// How a stream goes to the compiler: each longest stretch of textable trees
// of one level (up to a close record, the end, or a tree that is not) as one
// run, everything else record by record, in record order.
class TextRuns {
 public:
  // A record sent as it is, or (with an end) the records up to that end as
  // one run of text.
  struct Item {
    uint32_t record;
    uint32_t run_end;
  };

  // Runs shorter than this many records are sent token by token: a parse
  // costs more than building a token or two.
  static constexpr uint32_t kMinRun = 3;
  // No stretch is this long: every record goes as it is.
  static constexpr uint32_t kNoRuns = UINT32_MAX;

  // Plans the stream in one walk of its records, which hands each record to
  // `check` on the way (check.ident(record) and so on, by kind), so that
  // the encoder's checks of every record cost no walk of their own. A check
  // that fails throws; an unknown kind goes to check.unknown, which must.
  template <class Check>
  TextRuns(const syntax::TokenStream& tokens, uint32_t min_run, Check&& check);
  // The plan alone.
  explicit TextRuns(const syntax::TokenStream& tokens, uint32_t min_run = kMinRun);

  std::span<const Item> plan() const { return {plan_.get(), plan_size_}; }
  uint32_t run_count() const { return run_count_; }
  // At least as many bytes as the planned texts take: the texts of the
  // records sent as they are, and what render writes for each run.
  size_t pool_bound() const { return pool_bound_; }
  // Writes the source text of the run [begin, end), as the compiler's parser
  // reads it back, to `out`, which has room for the run's share of
  // pool_bound() and kCopySlack bytes more; returns the end of the text.
  char* render(uint32_t begin, uint32_t end, char* out) const;

  // Copies record `r`'s text from the pool to `out`, which has room for it
  // and kCopySlack bytes more; returns the end of the copy.
  char* copy_text(char* out, const syntax::TokenRecord& r) const { return texts_.copy(out, r); }
  static constexpr size_t kCopySlack = syntax::TextCopier::kSlack;

 private:
  class Planner;

  const syntax::TokenStream& tokens_;
  syntax::TextCopier texts_;
  std::unique_ptr<Item[]> plan_;
  uint32_t plan_size_ = 0;
  size_t pool_bound_ = 0;
  uint32_t run_count_ = 0;
};

// Takes the records in order. Whether a group is text is known only at its
// close, so nothing in a group that may still be text is planned yet: the
// first tree in it that is not text settles that group and every enclosing
// one that may still be text, and plans their open records, each after the
// stretch of text before it. A textable tree needs nothing until the stretch
// it is in ends, which is what keeps the bulk of the walk cheap.
class TextRuns::Planner {
 public:
  Planner(TextRuns& runs, uint32_t min_run);
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  bool ident_textable(const syntax::TokenRecord& r) const {
    return at_call_site(r.span.handle) && r.y > 0 && pool_[r.x] != '$';
  }
  bool punct_textable(const syntax::TokenRecord& r) {
    if (syntax::Spacing(r.b) == syntax::Spacing::Joint) return joint_textable(r);
    return alone_punct_textable(r);
  }
  // Token `r` begins a tree that is not text, and goes as it is; the text
  // after it begins a stretch of its own.
  void not_text(const syntax::TokenRecord& r) {
    uint32_t i = index(r);
    if (top_->textable || top_->from != i) settle(i);
    send(i);
    top_->from = i + 1;
  }
  void literal(const syntax::TokenRecord& r);
  void open(const syntax::TokenRecord& r) {
    if (!group_textable(r)) {
      open_not_text(r);
      return;
    }
    uint32_t i = index(r);
    *++top_ = Level{i, true, i + 1};
  }
  // A group that is text is one more tree of the stretch around it.
  void close(const syntax::TokenRecord& r) {
    if (!top_->textable) {
      close_not_text(r);
      return;
    }
    --top_;
  }
  // `text_bytes`: the bytes of the records' texts with their quotes or `r#`.
  void finish(size_t text_bytes);

 private:
  // The top level, or a group not closed yet.
  struct Level {
    uint32_t open;
    // Whether the group may be text, as far as it has been walked; the top
    // level never is. The groups that may be are the innermost ones.
    bool textable;
    // Where the textable trees at this level not planned yet begin: every
    // tree from here to the record being walked is text.
    uint32_t from;
  };

  static bool at_call_site(uint32_t handle) { return handle == 0; }
  static bool alone_punct_textable(const syntax::TokenRecord& r) {
    if (!at_call_site(r.span.handle)) return false;
    return char(r.a) != '\'';
  }
  uint32_t index(const syntax::TokenRecord& r) const { return static_cast<uint32_t>(&r - records_); }
  // Whether a group may be text, as far as its own delimiters tell.
  static bool group_textable(const syntax::TokenRecord& open) {
    return syntax::Delimiter(open.a) != syntax::Delimiter::None && at_call_site(open.span.handle) &&
           at_call_site(open.y) && at_call_site((&open)[open.x].y);
  }
  void open_not_text(const syntax::TokenRecord& r);
  void close_not_text(const syntax::TokenRecord& r);

  // Before record `i`, which is not text.
  void settle(uint32_t i);
  void end_stretch(const Level& level, uint32_t end);
  void send(uint32_t i) { *out_++ = Item{i, 0}; }

  static bool is_joint_punct(const syntax::TokenRecord& r) {
    return r.kind == syntax::RecordKind::Punct && syntax::Spacing(r.b) == syntax::Spacing::Joint;
  }
  // A joint punct followed by `next`, with `next` textable: whether the
  // parser joins them the same way.
  static bool joins(char ch, const syntax::TokenRecord& next) {
    if (ch == '\'') return next.kind == syntax::RecordKind::Ident && next.a == 0;
    if (next.kind != syntax::RecordKind::Punct) return false;
    char after = char(next.a);
    return !(ch == '/' && (after == '/' || after == '*'));
  }
  // Whether `next`, the record after a joint punct that is not one itself,
  // is text as far as the punct depends on it: only identifiers and puncts
  // are joined to.
  bool follows_textably(const syntax::TokenRecord& next) const {
    if (next.kind == syntax::RecordKind::Ident) return ident_textable(next);
    return next.kind == syntax::RecordKind::Punct && alone_punct_textable(next);
  }

  // A joint punct depends on the token after it, which may be another: the
  // puncts of such a chain are settled together, once.
  bool joint_textable(const syntax::TokenRecord& r) {
    if (&r < chain_end_) return &r >= chain_textable_;
    if (&r + 1 == end_) return false;
    const syntax::TokenRecord& next = (&r)[1];
    if (is_joint_punct(next)) {
      read_chain(r);
      return &r >= chain_textable_;
    }
    return at_call_site(r.span.handle) && follows_textably(next) && joins(char(r.a), next);
  }
  void read_chain(const syntax::TokenRecord& r);

  TextRuns& runs_;
  const syntax::TokenRecord* records_;
  const syntax::TokenRecord* end_;
  const char* pool_;
  uint32_t min_run_;
  Item* out_;
  size_t run_records_ = 0;
  // The top level and the groups not closed yet, innermost last: room for
  // the deepest nesting the stream can have, not zero-filled.
  std::unique_ptr<Level[]> levels_;
  Level* top_;
  // The chain of joint puncts read last: its end, and its first punct that
  // is text (its end when none is).
  const syntax::TokenRecord* chain_end_;
  const syntax::TokenRecord* chain_textable_;
};

template <class Check>
TextRuns::TextRuns(const syntax::TokenStream& tokens, uint32_t min_run, Check&& check)
    : tokens_(tokens), texts_(tokens) {
  const syntax::TokenRecord* const end = tokens.records().data() + tokens.record_count();
  Planner planner(*this, min_run);
  size_t text_bytes = 0;
  for (const syntax::TokenRecord* record = tokens.records().data(); record != end; ++record) {
    const syntax::TokenRecord& r = *record;
    // Identifiers and puncts, most of them text, first.
    if (r.kind == syntax::RecordKind::Punct) {
      check.punct(r);
      if (!planner.punct_textable(r)) planner.not_text(r);
    } else if (r.kind == syntax::RecordKind::Ident) {
      check.ident(r);
      text_bytes += r.y + 2;
      if (!planner.ident_textable(r)) planner.not_text(r);
    } else {
      switch (r.kind) {
        case syntax::RecordKind::Literal:
          check.literal(r);
          text_bytes += r.y + 2;
          planner.literal(r);
          break;
        case syntax::RecordKind::Open:
          check.open(r);
          planner.open(r);
          break;
        case syntax::RecordKind::Close:
          planner.close(r);
          break;
        default:
          check.unknown(r);
      }
    }
  }
  planner.finish(text_bytes);
}

}  // namespace bridge
