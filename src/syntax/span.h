// Spans are opaque handles. Handle 0 is the call site; every other handle is
// resolved by whoever created it: the bridge's span table inside the compiler,
// or a SourceMap in tests and in kavro-expand.
#pragma once

#include <cstdint>

namespace syntax {

struct Span {
  uint32_t handle = 0;

  static constexpr Span call_site() { return Span{0}; }
  constexpr bool is_call_site() const { return handle == 0; }
  friend constexpr bool operator==(Span a, Span b) { return a.handle == b.handle; }
  friend constexpr bool operator!=(Span a, Span b) { return a.handle != b.handle; }
};

}  // namespace syntax
