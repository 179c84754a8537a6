// The set-once cells: which value survives, which tokens are kept, and how
// many duplicate errors are recorded where.
#include "internals/attr/cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internals/ctxt.h"
#include "internals/symbol.h"
#include "syntax/optional.h"
#include "testing/optional_printer.h"

namespace internals::attr {
namespace {

using syntax::Span;
using syntax::TokenStream;

// One key occurrence: the key identifier at a span of its own.
syntax::Ident key_at(uint32_t handle, const char* text = "rename") { return syntax::Ident::make(text, Span{handle}); }

// A multi-token occurrence (`rename :: x`), whose error must cover all of it.
TokenStream path_at(uint32_t first, uint32_t last) {
  // Both colons get the handle `first + 1`, so `path_at(5, 9)` yields the handles 5, 6, 6, 9. The
  // outer tokens alone fix the expected range 5..9.
  TokenStream tokens;
  tokens.push(syntax::Ident::make("rename", Span{first}));
  tokens.push(syntax::Punct{':', syntax::Spacing::Joint, Span{first + 1}});
  tokens.push(syntax::Punct{':', syntax::Spacing::Alone, Span{first + 1}});
  tokens.push(syntax::Ident::make("x", Span{last}));
  return tokens;
}

// A recorded message flattened to its text and the handles of its first and last span, so that a
// whole error list can be compared with one expectation, order and count included.
struct Recorded {
  std::string message;
  uint32_t start;
  uint32_t end;
  friend bool operator==(const Recorded&, const Recorded&) = default;
};

// Found by the test library when a comparison fails; a mismatch then reads like `message @2..2`
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Recorded& r) {
  return os << r.message << " @" << r.start << ".." << r.end;
}

// Takes the context by value because `check()` consumes it. Cells hold a pointer to the context,
// so a test calls this last, after the final operation that could still report a duplicate.
std::vector<Recorded> errors_of(ctxt::Ctxt cx) {
  syntax::Status status = std::move(cx).check();
  std::vector<Recorded> out;
  // A status that tests true carries no error list, so the empty vector stands for "nothing
  // recorded".
  if (status) return out;
  for (auto m : status.error().messages()) out.push_back({m.message, m.start.handle, m.end.handle});
  return out;
}

const std::string duplicate_rename = "duplicate kavro attribute `rename`";

TEST(Cells, NeverSetGiveNothingAndReportNothing) {
  ctxt::Ctxt cx;
  // The getters are callable on rvalues alone; the temporary from `none` qualifies without a
  // `std::move`.
  EXPECT_EQ(Attr<std::string>::none(cx, symbol::RENAME).get(), std::nullopt);
  EXPECT_EQ(Attr<std::string>::none(cx, symbol::RENAME).get_with_tokens(), std::nullopt);
  BoolAttr flag = BoolAttr::none(cx, symbol::FLATTEN);
  EXPECT_FALSE(flag.get());
  EXPECT_EQ(std::move(flag).into_attr().get_with_tokens(), std::nullopt);
  EXPECT_EQ(VecAttr<std::string>::none(cx, symbol::ALIAS).at_most_one(), std::nullopt);
  EXPECT_TRUE(VecAttr<std::string>::none(cx, symbol::ALIAS).get().empty());
  EXPECT_TRUE(errors_of(std::move(cx)).empty());
}

// Three settings give two errors: the value set at 1 stays, and the calls at 2 and 3 both take the
// duplicate branch. Neither replaces the stored tokens.
TEST(Cells, SetKeepsTheFirstValueAndReportsEveryLaterOccurrence) {
  struct Case {
    int occurrences;
    std::vector<Recorded> errors;
  };
  const Case cases[] = {
      {1, {}},
      {2, {{duplicate_rename, 2, 2}}},
      {3, {{duplicate_rename, 2, 2}, {duplicate_rename, 3, 3}}},
  };
  for (const Case& c : cases) {
    ctxt::Ctxt cx;
    auto cell = Attr<std::string>::none(cx, symbol::RENAME);
    const char* values[] = {"a", "b", "c"};
    // Occurrence `i` sits at handle `i + 1`, so the accepted one is at 1 and the duplicates are at
    // 2 and 3, matching the table.
    for (int i = 0; i < c.occurrences; ++i) cell.set(key_at(i + 1), values[i]);
    auto kept = std::move(cell).get_with_tokens();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->second, "a");
    EXPECT_EQ(syntax::first_span(kept->first), Span{1}) << "tokens of the first occurrence";
    EXPECT_EQ(errors_of(std::move(cx)), c.errors) << c.occurrences << " occurrences";
  }
}

TEST(Cells, DuplicateSpansTheWholeLaterObjectAndNamesTheCellsKey) {
  ctxt::Ctxt cx;
  // The alias cell of a field is named `rename`; the message names the cell,
  // not the text of the occurrence.
  auto cell = Attr<int>::none(cx, symbol::RENAME);
  // The first occurrence carries the text `alias`, yet the expected message says `rename`, because
  // `report_duplicate` is given the cell's own name.
  cell.set(key_at(1, "alias"), 1);
  cell.set(path_at(5, 9), 2);
  EXPECT_EQ(std::move(cell).get(), 1);
  EXPECT_EQ(errors_of(std::move(cx)), (std::vector<Recorded>{{duplicate_rename, 5, 9}}));
}

TEST(Cells, SetIfNoneIsSilentAndCountsAsAValue) {
  {
    // The derived value comes second: `set_if_none` finds a value and does nothing, so there is
    // neither a replacement nor an error.
    ctxt::Ctxt cx;
    auto cell = Attr<std::string>::none(cx, symbol::DEFAULT);
    cell.set(key_at(1, "default"), "given");
    cell.set_if_none("derived");
    EXPECT_EQ(std::move(cell).get(), "given");
    EXPECT_TRUE(errors_of(std::move(cx)).empty());
  }
  {
    ctxt::Ctxt cx;
    auto cell = Attr<std::string>::none(cx, symbol::DEFAULT);
    // With the order reversed, the derived value fills the cell first. The later `set` then meets
    // a filled cell and reports at 4, although the user wrote the key once.
    cell.set_if_none("derived");
    cell.set(key_at(4, "default"), "given");
    auto kept = std::move(cell).get_with_tokens();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->second, "derived");
    EXPECT_TRUE(kept->first.empty()) << "a derived value brings no tokens";
    EXPECT_EQ(errors_of(std::move(cx)), (std::vector<Recorded>{{"duplicate kavro attribute `default`", 4, 4}}));
  }
}

TEST(Cells, SetOptWithoutValueLeavesTheCellAlone) {
  ctxt::Ctxt cx;
  auto cell = Attr<std::string>::none(cx, symbol::RENAME);
  // An empty optional must not claim the cell: the value at 2 is accepted as the first occurrence,
  // and the empty one at 3 is no duplicate.
  cell.set_opt(key_at(1), syntax::Optional<std::string>());
  cell.set_opt(key_at(2), syntax::Optional<std::string>("a"));
  cell.set_opt(key_at(3), syntax::Optional<std::string>());
  auto kept = std::move(cell).get_with_tokens();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->second, "a");
  EXPECT_EQ(syntax::first_span(kept->first), Span{2});
  EXPECT_TRUE(errors_of(std::move(cx)).empty());
}

TEST(Cells, FlagSetTwiceReportsOnceAndStaysTrue) {
  ctxt::Ctxt cx;
  BoolAttr flag = BoolAttr::none(cx, symbol::TRANSPARENT);
  flag.set_true(key_at(1, "transparent"));
  EXPECT_TRUE(flag.get());
  flag.set_true(key_at(2, "transparent"));
  EXPECT_TRUE(flag.get());
  // `into_attr` gives up the flag, so the `get()` checks have to come before it. The tokens still
  // belong to the first setting.
  auto inner = std::move(flag).into_attr().get_with_tokens();
  ASSERT_TRUE(inner.has_value());
  EXPECT_EQ(syntax::first_span(inner->first), Span{1});
  EXPECT_EQ(errors_of(std::move(cx)), (std::vector<Recorded>{{"duplicate kavro attribute `transparent`", 2, 2}}));
}

// `insert` reports nothing; the error arises in `at_most_one`. With three values the tokens are
// taken when one value is already stored, at handle 2, and the third insertion leaves them alone.
TEST(Cells, AtMostOneReportsOnceAtTheSecondOccurrence) {
  struct Case {
    int occurrences;
    syntax::Optional<std::string> value;
    std::vector<Recorded> errors;
  };
  const Case cases[] = {
      {0, std::nullopt, {}},
      {1, "a", {}},
      {2, std::nullopt, {{duplicate_rename, 2, 2}}},
      {3, std::nullopt, {{duplicate_rename, 2, 2}}},
  };
  for (const Case& c : cases) {
    ctxt::Ctxt cx;
    auto cell = VecAttr<std::string>::none(cx, symbol::RENAME);
    const char* values[] = {"a", "b", "c"};
    for (int i = 0; i < c.occurrences; ++i) cell.insert(key_at(i + 1), values[i]);
    // This has to run before `errors_of`, since the duplicate is recorded during this call.
    EXPECT_EQ(std::move(cell).at_most_one(), c.value) << c.occurrences << " occurrences";
    EXPECT_EQ(errors_of(std::move(cx)), c.errors) << c.occurrences << " occurrences";
  }
}

TEST(Cells, VecGetGivesEveryValueInInsertionOrder) {
  ctxt::Ctxt cx;
  auto cell = VecAttr<std::string>::none(cx, symbol::BOUND);
  // The repeated `a` is kept, and four occurrences raise no error, because `get` never looks at
  // the count.
  for (const char* v : {"c", "a", "b", "a"}) cell.insert(key_at(1, "bound"), v);
  EXPECT_EQ(std::move(cell).get(), (std::vector<std::string>{"c", "a", "b", "a"}));
  EXPECT_TRUE(errors_of(std::move(cx)).empty());
}

}  // namespace
}  // namespace internals::attr
