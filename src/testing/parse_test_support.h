// Helpers for the parser's tests (header-only, included by *_test.cpp):
// source text lexed with line:col spans, invisible groups written as
// `__g![...]`, a rendering of tokens that shows invisible groups as ⟦...⟧,
// a comparison of two streams token by token, spans included, and a thread
// with a stack of a chosen size.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/source_map.h"
#include "syntax/token.h"

namespace syntax::testing {

// Turns every `__g![...]` into an invisible group holding `...`, at the
// span of the brackets, as macro fragments (`$t:ty`) arrive.
inline TokenStream make_invisible_groups(TokenView view) {
  std::vector<TokenTree> in(view.begin(), view.end());
  TokenStream out;
  for (size_t i = 0; i < in.size(); ++i) {
    TokenTree t = in[i];
    if (t.is_ident("__g") && i + 2 < in.size() && in[i + 1].is_punct('!') && in[i + 2].group() &&
        in[i + 2].group()->delimiter == Delimiter::Bracket) {
      GroupRef g = *in[i + 2].group();
      out.push(Group{Delimiter::None, make_invisible_groups(g.stream), g.span, g.open_span, g.close_span});
      i += 2;
      continue;
    }
    if (auto g = t.group()) {
      out.push(Group{g->delimiter, make_invisible_groups(g->stream), g->span, g->open_span, g->close_span});
    } else {
      out.push(t);
    }
  }
  return out;
}

// Source text in a SourceMap, so that spans read as line:col.
struct Source {
  SourceMap map;
  uint32_t file = 0;

  TokenStream lex(const std::string& text) {
    file = map.add_file("test.rs", text);
    FileSpanSource spans(map, file);
    auto tokens = syntax::lex(text, spans);
    EXPECT_TRUE(tokens.ok()) << (tokens.ok() ? "" : tokens.error().message()) << " in: " << text;
    return tokens.ok() ? make_invisible_groups(*tokens) : TokenStream{};
  }

  // "message @ 1:5-1:9": the first message, from its start span's start to
  // its end span's end.
  std::string describe(const Error& error) {
    const auto& m = error.messages().front();
    return m.message + " @ " + map.describe(m.start) + "-" + map.describe_end(m.end);
  }
};

// One space between tokens whatever their spacing, invisible groups as ⟦⟧.
inline std::string render(TokenView tokens) {
  std::string out;
  for (TokenTree t : tokens) {
    if (!out.empty()) out += ' ';
    if (auto g = t.group()) {
      static const char* open[] = {"(", "{", "[", "⟦"};
      static const char* close[] = {")", "}", "]", "⟧"};
      auto d = static_cast<size_t>(g->delimiter);
      std::string inner = render(g->stream);
      out += open[d] + inner + close[d];
    } else {
      out += to_string(t);
    }
  }
  return out;
}

// Every token with its span handle, depth first, groups with all three.
inline std::vector<std::string> token_spans(TokenView tokens) {
  std::vector<std::string> out;
  for (TokenTree t : tokens) {
    if (auto g = t.group()) {
      out.push_back("group" + std::to_string(static_cast<int>(g->delimiter)) + "@" + std::to_string(g->span.handle) +
                    "/" + std::to_string(g->open_span.handle) + "/" + std::to_string(g->close_span.handle));
      for (auto& inner : token_spans(g->stream)) out.push_back(inner);
      out.push_back("end");
    } else {
      out.push_back(to_string(t) + "@" + std::to_string(t.span().handle));
    }
  }
  return out;
}

// Runs `body` on a thread with a stack of `bytes` and waits for it, so that
// a test shows the work fits that stack: an overflow crashes the test.
inline void run_with_stack(size_t bytes, std::function<void()> body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<std::function<void()>*>(arg))();
    return nullptr;
  };
  int created = pthread_create(&thread, &attr, run, &body);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
}

}  // namespace syntax::testing
