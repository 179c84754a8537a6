// gtest's printing of syntax::Optional (header-only, for *_test.cpp): a
// failed expectation on an optional shows its value, or that it is empty,
// as it does for a std::optional, instead of the optional's bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "syntax/optional.h"

namespace syntax {

template <class T>
void PrintTo(const Optional<T>& optional, std::ostream* out) {
  if (optional) {
    *out << "(" << ::testing::PrintToString(*optional) << ")";
  } else {
    *out << "(nullopt)";
  }
}

}  // namespace syntax
