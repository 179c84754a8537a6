// A bound on the nesting of our own recursive walks over the parsed item
// (`Self` replacement, bound inference). The parser already bounds how deep
// a parsed tree is, so a walk that passes its limit is a defect of the
// system, and ends the expansion with a panic.
#pragma once

#include "syntax/panic.h"

namespace internals {

// One level of a walk, for as long as the guard lives.
class NestingGuard {
 public:
  // Counts the level in `depth`; past `limit`, panics with `message`.
  NestingGuard(int& depth, int limit, const char* message) : depth_(depth) {
    if (++depth_ > limit) syntax::panic(message);
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace internals
