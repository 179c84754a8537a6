// A rendering of tokens that shows everything two streams can differ in:
// each tree's kind, text, spacing and spans, groups with all three spans,
// and, when asked, a literal's stored form. Two streams are the same when
// their descriptions are equal.
#pragma once

#include <string>

#include "syntax/token.h"

namespace syntax::testing {

enum class LiteralDetail {
  // The literal's text only: what a re-lexed copy keeps.
  Text,
  // Its origin, text, stored value and suffix too: what an encoded copy keeps.
  Form,
};

inline std::string describe_tokens(TokenView tokens, LiteralDetail literals = LiteralDetail::Form) {
  std::string out;
  for (TokenTree tree : tokens) {
    auto at = [](Span s) { return "@" + std::to_string(s.handle); };
    if (auto g = tree.group()) {
      out += "G" + std::to_string(int(g->delimiter)) + at(g->span) + at(g->open_span) + at(g->close_span) + "(" +
             describe_tokens(g->stream, literals) + ")";
    } else if (auto i = tree.ident()) {
      out += "I" + i->to_string() + at(i->span);
    } else if (auto p = tree.punct()) {
      out += std::string("P") + p->ch + (p->is_joint() ? "j" : "a") + at(p->span);
    } else if (auto l = tree.literal()) {
      if (literals == LiteralDetail::Text) {
        out += "L" + l->text() + at(l->span);
      } else {
        out += "L" + std::to_string(int(l->origin)) + "[" + l->text() + "|" + std::string(l->stored) + "|" +
               std::string(suffix_text(l->suffix)) + "]" + at(l->span);
      }
    }
    out += " ";
  }
  return out;
}

}  // namespace syntax::testing
