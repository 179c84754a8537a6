// The error context of one expansion: model building and the checks record
// every user error here with its span and carry on, and the final check hands
// all of them back as one error, so the user sees every problem of an item in
// one compilation.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/error.h"
#include "syntax/optional.h"
#include "syntax/result.h"
#include "syntax/to_tokens.h"

namespace internals::ctxt {

// The text of a message: a string, anything with a `to_string()` member (such
// as a lookup error), or a parser error's first message.
template <class M>
concept MessageText = std::convertible_to<const M&, std::string_view> || std::same_as<M, syntax::Error> ||
                      requires(const M& m) {
                        { m.to_string() } -> std::convertible_to<std::string>;
                      };

template <MessageText M>
std::string message_text(const M& message) {
  if constexpr (std::convertible_to<const M&, std::string_view>) {
    return std::string(std::string_view(message));
  } else if constexpr (std::same_as<M, syntax::Error>) {
    return message.message();
  } else {
    return message.to_string();
  }
}

class Ctxt {
 public:
  Ctxt();
  Ctxt(Ctxt&& other) noexcept;
  Ctxt& operator=(Ctxt&&) = delete;
  Ctxt(const Ctxt&) = delete;
  Ctxt& operator=(const Ctxt&) = delete;
  // An unchecked context is a defect of the system: it fails the expansion
  // with "forgot to check for errors", unless it is being destroyed by an
  // exception that is already unwinding, whose message must not be hidden.
  ~Ctxt();

  // Records `message` against the tokens `object` prints, from its first
  // token to its last (the call site when it prints nothing). The object is
  // printed and the message turned into text now; neither is kept.
  template <syntax::WritesTokens T, MessageText M>
  void error_spanned_by(const T& object, const M& message) const {
    record(syntax::Error::spanned_by(object, message_text(message)));
  }

  // Records an error the parser already built, with its own spans and
  // possibly several messages.
  void syntax_error(syntax::Error error) const;

  // Consumes the context: success when nothing was recorded, else the first
  // error with every later one combined into it, in recording order.
  syntax::Status check() &&;

 private:
  void record(syntax::Error error) const;

  // Present from creation until the check takes it. Recording happens
  // through shared references, on one thread, and never re-enters itself.
  mutable syntax::Optional<std::vector<syntax::Error>> pending_errors_;
  // Exceptions in flight when the context was made; more at destruction
  // means the destructor runs during unwinding.
  int uncaught_at_creation_;
};

}  // namespace internals::ctxt
