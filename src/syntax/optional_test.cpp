// Tests of the optional: a value that owns memory is made and destroyed
// exactly once through every copy, move and assignment, small values stay
// trivially copyable, and reading an empty one panics.
#include "syntax/optional.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "syntax/panic.h"
#include "testing/optional_printer.h"

namespace syntax {
namespace {

// Each of these three holds only while copying, moving and destroying stay trivial for a trivially
// copyable value; a hand-written destructor applied to every value type would stop the build here.
static_assert(std::is_trivially_copyable_v<Optional<int>>);
static_assert(std::is_trivially_copyable_v<Optional<const char*>>);
static_assert(std::is_trivially_copyable_v<Optional<std::span<const int>>>);
static_assert(!std::is_trivially_copyable_v<Optional<std::string>>);
// One pointer for the value and one pointer's worth for the flag with its padding: 16 bytes where
// a pointer takes 8.
static_assert(sizeof(Optional<const char*>) == 2 * sizeof(const char*));

// Counts the values alive, so that a lost or doubled construction or
// destruction shows after the optionals holding them are gone.
struct Counted {
  static inline int alive = 0;

  explicit Counted(std::string text) : text(std::move(text)) { ++alive; }
  Counted(const Counted& other) : text(other.text) { ++alive; }
  // A moved-from object still counts as alive until its own destructor runs, so a move adds one
  // here and takes nothing off.
  Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++alive; }
  // Assignment makes and ends no object, so it must leave the count alone.
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) noexcept = default;
  ~Counted() { --alive; }

  std::string text;
};

Optional<Counted> counted(bool full, const char* text) {
  if (!full) return std::nullopt;
  return Counted(text);
}

// The eight cases cover each path of an assignment: a full target is assigned to or emptied, an
// empty one gets a new value or stays empty.
TEST(Optional, AssignmentsLeaveTheSourcesValueAndNoOther) {
  for (bool target_full : {false, true}) {
    for (bool source_full : {false, true}) {
      for (bool by_move : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << "target full " << target_full << ", source full " << source_full << ", by move " << by_move);
        {
          Optional<Counted> target = counted(target_full, "old");
          Optional<Counted> source = counted(source_full, "new");
          if (by_move) {
            target = std::move(source);
          } else {
            target = source;
            EXPECT_EQ(source.has_value(), source_full);
          }
          // Stops the test on a mismatch, since reading `target` below would panic if it were
          // empty.
          ASSERT_EQ(target.has_value(), source_full);
          if (source_full) {
            EXPECT_EQ(target->text, "new");
          }
        }
        // Checked outside the inner block, after both optionals are destroyed.
        EXPECT_EQ(Counted::alive, 0);
      }
    }
  }
}

TEST(Optional, ConstructionEmplaceAndResetKeepEveryValueOnce) {
  {
    Optional<Counted> full = Counted("a");
    Optional<Counted> copy = full;
    Optional<Counted> moved = std::move(copy);
    Optional<Counted> empty_copy = Optional<Counted>();
    EXPECT_EQ(moved->text, "a");
    EXPECT_FALSE(empty_copy);
    // Replacing "a" by "b" destroys one value and makes one, so the three full optionals still
    // account for a count of 3.
    EXPECT_EQ(full.emplace("b").text, "b");
    EXPECT_EQ(Counted::alive, 3);  // `copy` holds a moved-from value
    full.reset();
    // The second reset meets an empty optional; destroying again would leave 0 instead of the 1
    // held by `copy`.
    full.reset();
    moved = std::nullopt;
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(std::move(full).value_or(Counted("c")).text, "c");
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Optional, ReadingAnEmptyOnePanics) {
  Optional<std::string> empty;
  // The const reference selects the const forms of the reads.
  const Optional<std::string>& view = empty;
  EXPECT_THROW((void)empty.value(), Panic);
  EXPECT_THROW((void)*view, Panic);
  EXPECT_THROW((void)view->size(), Panic);
  EXPECT_THROW((void)std::move(empty).value(), Panic);
  EXPECT_EQ(view.value_or("fallback"), "fallback");
}

TEST(Optional, ComparesAsTheStandardOneDoes) {
  Optional<std::string> a = std::string("a");
  Optional<std::string> empty;
  EXPECT_EQ(a, std::string_view("a"));
  EXPECT_NE(a, "b");
  EXPECT_NE(empty, "a");
  EXPECT_EQ(empty, std::nullopt);
  EXPECT_NE(a, std::nullopt);
  EXPECT_EQ(a, Optional<std::string_view>("a"));
  EXPECT_NE(a, Optional<std::string_view>());
  EXPECT_EQ(empty, Optional<std::string_view>());
  EXPECT_NE(empty, Optional<std::string_view>("a"));
}

}  // namespace
}  // namespace syntax
