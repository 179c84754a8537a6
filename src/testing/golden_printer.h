// The printer of golden expansions (header-only, for *_test.cpp): generated
// tokens laid out one statement, item, field or match arm a line, every token
// that does not carry the call-site span marked with `@⟨text⟩`, the source
// text its span covers.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/token.h"
#include "testing/model_test_support.h"

namespace generation::golden {

using internals::testing::SourceItem;

// Where the entries of a block end: at `;`, and at a `,` that separates
// fields, variants or match arms, not generic arguments or the predicates of
// a where clause.
class EntryEnds {
 public:
  // Takes the next leaf of the block; true when an entry ends after it.
  bool ends_after(syntax::TokenTree tree) {
    auto punct = tree.punct();
    bool arrow = arrow_start_;
    arrow_start_ = punct && punct->is_joint() && (punct->ch == '-' || punct->ch == '=');
    if (tree.is_ident("where")) in_where_ = true;
    if (!punct) return false;
    switch (punct->ch) {
      case '<':
        ++angles_;
        return false;
      case '>':
        if (!arrow && angles_ > 0) --angles_;
        return false;
      case ';':
        angles_ = 0;
        in_where_ = false;
        return true;
      case ',':
        return angles_ == 0 && !in_where_;
      default:
        return false;
    }
  }

  // Takes the next group of the block: a brace group is a body, which ends
  // a where clause.
  void take(const syntax::GroupRef& group) {
    arrow_start_ = false;
    if (group.delimiter == syntax::Delimiter::Brace) in_where_ = false;
  }

 private:
  int angles_ = 0;
  bool in_where_ = false;
  bool arrow_start_ = false;
};

// Lays a stream out for a reader of the golden diff: the top level and every
// block (a brace group holding statements or braces, or too long for one
// line) one statement, item, field or match arm a line; everything else on
// the line it starts on. Only the whitespace between tokens is the printer's
// choice; the tokens, their order and their marks are the stream's.
class Printer {
 public:
  explicit Printer(const SourceItem& source) : source_(source) {}

  std::string print(syntax::TokenView tokens) {
    write(tokens, 0, true);
    trim();
    out_ += '\n';
    return out_;
  }

 private:
  // A brace group longer than this on one line gets lines of its own.
  static constexpr size_t kBlockWidth = 60;

  // What decides a group's layout wherever it stands.
  struct Shape {
    // A brace group holding a statement or another brace group, or a group
    // holding such a brace group at any depth: it gets lines of its own.
    bool holds_block;
    size_t width;  // of a brace group on one line, when it holds no block
  };

  static size_t code_points(std::string_view text) {
    size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  }

  const Shape& shape(const syntax::GroupRef& group) {
    auto known = shapes_.find(group.identity());
    if (known != shapes_.end()) return known->second;
    const bool brace = group.delimiter == syntax::Delimiter::Brace;
    bool holds_block = false;
    for (syntax::TokenTree tree : group.stream) {
      auto inner = tree.group();
      if (brace && tree.is_punct(';')) holds_block = true;
      if (brace && inner && inner->delimiter == syntax::Delimiter::Brace) holds_block = true;
      if (inner && shape(*inner).holds_block) holds_block = true;
    }
    size_t width = brace && !holds_block ? one_line_width(group) : 0;
    return shapes_.emplace(group.identity(), Shape{holds_block, width}).first->second;
  }

  // The group written on one line, braces inside it included, measured and
  // taken back out.
  size_t one_line_width(const syntax::GroupRef& group) {
    std::string line;
    std::swap(line, out_);
    bool fresh_line = std::exchange(fresh_line_, true);
    bool glue = std::exchange(glue_, false);
    bool one_line = std::exchange(one_line_, true);
    write_group(group, 0, false);
    size_t width = code_points(out_);
    std::swap(line, out_);
    fresh_line_ = fresh_line;
    glue_ = glue;
    one_line_ = one_line;
    return width;
  }

  // A brace group that holds a block, or is too long for one line.
  bool gets_lines(const syntax::GroupRef& group) {
    if (one_line_ || group.delimiter != syntax::Delimiter::Brace) return false;
    const Shape& s = shape(group);
    return s.holds_block || s.width > kBlockWidth;
  }

  void trim() {
    while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\n')) out_.pop_back();
  }

  void newline(int depth) {
    trim();
    out_ += '\n';
    out_.append(static_cast<size_t>(depth) * 4, ' ');
    fresh_line_ = true;
  }

  void space() {
    if (!fresh_line_ && !glue_) out_ += ' ';
    fresh_line_ = false;
    glue_ = false;
  }

  std::string mark(syntax::Span span) const { return "@⟨" + source_.covered(span, span) + "⟩"; }

  // After a block's `}` an item or statement ends, unless an operator, a
  // separator or `else` carries it on.
  static bool ends_line_after_brace(const std::vector<syntax::TokenTree>& tokens, size_t next) {
    if (next == tokens.size()) return false;
    syntax::TokenTree tree = tokens[next];
    if (tree.is_ident("else")) return false;
    return !tree.is_punct() || tree.is_punct('#');
  }

  void write_group(const syntax::GroupRef& group, int depth, bool lines) {
    static const char* open[] = {"(", "{", "[", "⟦"};
    static const char* close[] = {")", "}", "]", "⟧"};
    auto d = static_cast<size_t>(group.delimiter);
    out_ += open[d];
    if (lines) {
      newline(depth + 1);
      write(group.stream, depth + 1, true);
      newline(depth);
    } else {
      glue_ = true;
      write(group.stream, depth, false);
      glue_ = false;
    }
    out_ += close[d];
    fresh_line_ = false;
    if (!group.span.is_call_site()) out_ += mark(group.span);
  }

  // `lines`: the stream is the top level or a block, one entry a line.
  void write(syntax::TokenView view, int depth, bool lines) {
    const std::vector<syntax::TokenTree> tokens(view.begin(), view.end());
    EntryEnds entries;
    for (size_t i = 0; i < tokens.size(); ++i) {
      syntax::TokenTree tree = tokens[i];
      if (auto group = tree.group()) {
        entries.take(*group);
        space();
        write_group(*group, depth, gets_lines(*group));
        if (lines && group->delimiter == syntax::Delimiter::Brace && ends_line_after_brace(tokens, i + 1)) {
          newline(depth);
        }
        continue;
      }
      // A run of leaf tokens at one user span is marked once.
      size_t run_end = i + 1;
      syntax::Span span = tree.span();
      if (!span.is_call_site()) {
        while (run_end < tokens.size() && !tokens[run_end].is_group() && tokens[run_end].span() == span) ++run_end;
      }
      space();
      bool run = run_end > i + 1;
      bool entry_ends = false;
      if (run) out_ += "⟪";
      for (size_t j = i; j < run_end; ++j) {
        if (j > i && !glue_) out_ += ' ';
        glue_ = false;
        leaf(tokens[j]);
        entry_ends = entries.ends_after(tokens[j]);
      }
      if (run) out_ += "⟫";
      if (!span.is_call_site()) out_ += mark(span);
      auto punct = tokens[run_end - 1].punct();
      i = run_end - 1;
      if (punct && (punct->is_joint() || punct->ch == '&' || punct->ch == '#' || punct->ch == '!')) glue_ = true;
      if (lines && entry_ends) newline(depth);
    }
  }

  void leaf(syntax::TokenTree tree) {
    out_ += syntax::to_string(tree);
    auto punct = tree.punct();
    if (punct && punct->is_joint()) glue_ = true;
  }

  const SourceItem& source_;
  std::map<uintptr_t, Shape> shapes_;
  std::string out_;
  bool fresh_line_ = true;
  bool glue_ = false;
  bool one_line_ = false;  // measuring: no group gets lines
};

}  // namespace generation::golden
