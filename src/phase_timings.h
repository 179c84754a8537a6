// Time spent in each phase of an expansion, for the benchmark that splits
// a derive's cost: measured only once the compiler side asked for it
// (kavro_engine_enable_timings), so that an ordinary build reads no clock.
#pragma once

#include <cstdint>

namespace phase_timings {

enum Phase : uint8_t { Decode, Parse, Generate, Encode, kPhaseCount };

// What take() reports: the phases' nanoseconds, then the page faults the
// expansions took.
inline constexpr int kCounterCount = kPhaseCount + 1;

void enable(bool on);

// Adds the time until its end to `phase`, and the minor page faults this
// thread took meanwhile to the expansions' count, when timings are on.
// Inside the compiler most of those faults are first touches of memory the
// compiler's own allocations grew into, which it would otherwise touch
// itself; they weigh on the engine's phases and not on the engine alone.
class Scope {
 public:
  explicit Scope(Phase phase);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Phase phase_;
  uint64_t start_;
  uint64_t faults_at_start_;
};

// The nanoseconds of each phase on this thread since the last take, then
// the faults counted in that time (none where the system cannot tell a
// thread's own).
void take(uint64_t out[kCounterCount]);

}  // namespace phase_timings
