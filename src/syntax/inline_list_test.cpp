// Tests of the inline list: what it holds survives its move to the heap.
#include "syntax/inline_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace syntax {
namespace {

std::vector<int> contents(const InlineList<int, 2>& list) { return std::vector<int>(list.begin(), list.end()); }

TEST(InlineList, KeepsItsElementsPastItsInlineRoom) {
  InlineList<int, 2> list;
  for (int i = 1; i <= 5; ++i) list.push_back(i);  // grows twice
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
  list.pop_back();
  list.back() = 40;
  list.resize(7);  // grows again; the new elements are zero
  EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 3, 40, 0, 0, 0}));
  EXPECT_EQ(list.front(), 1);
  EXPECT_EQ(list.size(), 7u);
}

}  // namespace
}  // namespace syntax
