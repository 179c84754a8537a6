// The error context: errors leave together, in recording order, each at its
// own span; an unchecked context fails the expansion unless an exception is
// already unwinding.
#include "internals/ctxt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "syntax/panic.h"
#include "testing/optional_printer.h"

namespace internals::ctxt {
namespace {

using syntax::Error;
using syntax::Ident;
using syntax::Punct;
using syntax::Span;
using syntax::Spacing;
using syntax::TokenStream;

// (message, start handle, end handle) of every message, in order.
struct Message {
  std::string text;
  uint32_t start;
  uint32_t end;
  friend bool operator==(const Message&, const Message&) = default;
};
// Unfolds a combined error into its messages, so a test can compare texts, spans and order in one
// step.
std::vector<Message> messages(const Error& error) {
  std::vector<Message> out;
  for (const auto& m : error.messages()) out.push_back({m.message, m.start.handle, m.end.handle});
  return out;
}

// `a::b::C` with spans 1 to 5.
TokenStream path() {
  // The handles are 1, 2, 3 and 5, so a span over the whole path must start at 1 and end at 5, not
  // at one token in the middle.
  TokenStream s;
  s.push(Ident::make("a", Span{1}));
  s.push(Punct{':', Spacing::Joint, Span{2}});
  s.push(Punct{':', Spacing::Alone, Span{3}});
  s.push(Ident::make("C", Span{5}));
  return s;
}

// It is neither a string nor a parser error, so as a message it has to take the `to_string()`
// route.
struct LookupError {
  std::string to_string() const { return "unknown rename rule"; }
};

class CtxtTest : public ::testing::Test {
 protected:
  // A deferred panic outlives the context that raised it. Taking it here keeps one left by an
  // earlier test from being counted in this one.
  void SetUp() override { (void)syntax::take_deferred_panic(); }
};

TEST_F(CtxtTest, NothingRecordedChecksCleanAndDropsSilently) {
  {
    // The inner scope makes the destructor run before the expectation that follows it.
    Ctxt ctxt;
    EXPECT_TRUE(std::move(ctxt).check().ok());
  }
  EXPECT_EQ(syntax::take_deferred_panic(), std::nullopt);
}

TEST_F(CtxtTest, ErrorsLeaveTogetherInRecordingOrderEachAtItsSpan) {
  Ctxt ctxt;
  // One parser error carrying two messages, to show that both keep their own spans and their place
  // between the errors recorded around them.
  Error parsed(Span{7}, "first parser message");
  parsed.combine(Error(Span{8}, Span{9}, "second parser message"));
  ctxt.error_spanned_by(Ident::make("x", Span{6}), "fixed text");
  ctxt.syntax_error(parsed);
  ctxt.error_spanned_by(path(), std::string("formatted text"));
  // An empty stream has no token to point at, so the expected span is 0 to 0, the call site.
  ctxt.error_spanned_by(TokenStream{}, LookupError{});
  // A parser error used as a message gives its text alone: the expected span is 10, from `y`, and
  // its own 11 is dropped.
  ctxt.error_spanned_by(Ident::make("y", Span{10}), Error(Span{11}, "parser error as text"));
  auto status = std::move(ctxt).check();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(messages(status.error()), (std::vector<Message>{
                                          {"fixed text", 6, 6},
                                          {"first parser message", 7, 7},
                                          {"second parser message", 8, 9},
                                          {"formatted text", 1, 5},
                                          {"unknown rename rule", 0, 0},
                                          {"parser error as text", 10, 10},
                                      }));
  EXPECT_EQ(syntax::take_deferred_panic(), std::nullopt);
}

TEST_F(CtxtTest, UncheckedContextDefersForgotToCheckEvenWhenEmpty) {
  { Ctxt ctxt; }
  // Taking the panic also clears it, so the second expectation below can be met by the second
  // context alone.
  EXPECT_EQ(syntax::take_deferred_panic(), "forgot to check for errors");
  {
    Ctxt ctxt;
    // A recorded error does not change the outcome: the same text is deferred, and the lost
    // message is not part of it.
    ctxt.error_spanned_by(path(), "lost");
  }
  EXPECT_EQ(syntax::take_deferred_panic(), "forgot to check for errors");
}

TEST_F(CtxtTest, UncheckedContextStaysSilentWhileAnotherExceptionUnwinds) {
  try {
    // Created with no exception in flight, so its stored count is 0. The throw below destroys it
    // with a count of 1, which the destructor reads as unwinding.
    Ctxt ctxt;
    throw std::runtime_error("the first failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(syntax::take_deferred_panic(), std::nullopt);
}

TEST_F(CtxtTest, AMovedFromContextIsNotUncheckedButCannotRecord) {
  Ctxt original;
  // The move takes the error list and leaves `original` without one. That missing list is what
  // makes the late recording below throw, while `moved` can still be checked.
  Ctxt moved = std::move(original);
  EXPECT_THROW(original.error_spanned_by(path(), "late"), syntax::Panic);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(std::move(moved).check().ok());
  EXPECT_EQ(syntax::take_deferred_panic(), std::nullopt);
}

}  // namespace
}  // namespace internals::ctxt
