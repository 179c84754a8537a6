// Helpers for the tests of the container model (header-only, included by
// *_test.cpp): an item parsed from source text, its model built as the
// expanders' prologue builds it, and recorded errors described
// as "message @ covered text", where the covered text is the source the
// error's span runs over, with "#n" when that text occurs more than once
// (the n-th occurrence), or "call site".
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "internals/ast.h"
#include "internals/ctxt.h"
#include "internals/derive_kind.h"
#include "private.h"
#include "syntax/optional.h"
#include "syntax/parse.h"
#include "testing/parse_test_support.h"

namespace internals::testing {

class SourceItem {
 public:
  explicit SourceItem(std::string text) : text_(std::move(text)) {
    syntax::TokenStream tokens = source_.lex(text_);
    auto parsed = syntax::parse_derive_input(tokens);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message()) << " in: " << text_;
    if (parsed.ok()) item_.emplace(std::move(parsed).value());
  }
  SourceItem(const SourceItem&) = delete;
  SourceItem& operator=(const SourceItem&) = delete;

  bool ok() const { return item_.has_value(); }
  syntax::DeriveInput& item() { return *item_; }

  // Every message of `error`, in order.
  std::vector<std::string> describe(const syntax::Error& error) const {
    std::vector<std::string> out;
    for (const auto& m : error.messages()) out.push_back(m.message + " @ " + covered(m.start, m.end));
    return out;
  }

  // The source text from the start of `start` to the end of `end`.
  std::string covered(syntax::Span start, syntax::Span end) const {
    auto from = source_.map.lookup(start);
    auto to = source_.map.lookup(end);
    if (!from || !to) return start.is_call_site() && end.is_call_site() ? "call site" : "mixed call site";
    size_t begin = offset(from->start);
    size_t stop = offset(to->end);
    if (stop < begin) return "reversed span";
    std::string text = text_.substr(begin, stop - begin);
    size_t occurrence = 0, total = 0;
    for (size_t at = text_.find(text); at != std::string::npos; at = text_.find(text, at + 1)) {
      if (!whole_word(at, text.size())) continue;
      ++total;
      if (at <= begin) ++occurrence;
    }
    return total > 1 ? text + "#" + std::to_string(occurrence) : text;
  }

 private:
  // `tag` inside `untagged` is no occurrence of the key `tag`.
  bool whole_word(size_t at, size_t length) const {
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    bool open_before = at > 0 && is_word(text_[at - 1]) && is_word(text_[at]);
    size_t end = at + length;
    bool open_after = end < text_.size() && length > 0 && is_word(text_[end]) && is_word(text_[end - 1]);
    return !open_before && !open_after;
  }

  size_t offset(syntax::LineColumn position) const {
    size_t at = 0;
    for (uint32_t line = 1; line < position.line; ++line) at = text_.find('\n', at) + 1;
    for (uint32_t column = 1; column < position.column; ++column) {
      ++at;
      while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }

  std::string text_;
  syntax::testing::Source source_;
  syntax::Optional<syntax::DeriveInput> item_;
};

// An item with the model that `Container::from_ast` built for it and the
// errors that building recorded.
struct BuiltModel {
  explicit BuiltModel(std::string text, DeriveKind derive = DeriveKind::Serialize) : source(std::move(text)) {
    if (!source.ok()) return;
    ctxt::Ctxt cx;
    model = ast::Container::from_ast(cx, source.item(), derive, private_::ident());
    syntax::Status status = std::move(cx).check();
    if (!status.ok()) errors = source.describe(status.error());
  }

  SourceItem source;
  syntax::Optional<ast::Container> model;
  std::vector<std::string> errors;
};

}  // namespace internals::testing
