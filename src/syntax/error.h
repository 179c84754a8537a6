// Spanned errors: one or more messages, each pointing at a range of tokens.
// Errors are values; they combine in order and render as one
// `::core::compile_error! { "message" }` invocation per message.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "syntax/to_tokens.h"
#include "syntax/token.h"

namespace syntax {

struct ErrorMessage {
  Span start;
  Span end;
  std::string message;
};

class Error {
 public:
  Error(Span span, std::string message) : messages_{ErrorMessage{span, span, std::move(message)}} {}
  Error(Span start, Span end, std::string message)
      : messages_{ErrorMessage{start, end, std::move(message)}} {}

  // Spans the error from the first to the last top-level token of `tokens`
  // (the call site when there are none).
  static Error spanned_by_tokens(const TokenStream& tokens, std::string message) {
    return Error(first_span(tokens), last_span(tokens), std::move(message));
  }
  template <WritesTokens T>
  static Error spanned_by(const T& object, std::string message) {
    return spanned_by_tokens(to_token_stream(object), std::move(message));
  }

  // Appends the other error's messages after this one's.
  void combine(Error other);

  const std::vector<ErrorMessage>& messages() const { return messages_; }
  // The first message's text, for callers that show only one.
  const std::string& message() const { return messages_.front().message; }
  Span span() const { return messages_.front().start; }

  // One compile_error! invocation per message, in order.
  TokenStream to_compile_error() const;

 private:
  std::vector<ErrorMessage> messages_;
};

}  // namespace syntax
