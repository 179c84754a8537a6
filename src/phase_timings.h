// Time spent in each phase of an expansion, for the benchmark that splits
// a derive's cost: measured only once the compiler side asked for it
// (kavro_engine_enable_timings), so that an ordinary build reads no clock.
#pragma once

#include <cstdint>

namespace phase_timings {

enum Phase : uint8_t { Decode, Parse, Generate, Encode, kPhaseCount };

void enable(bool on);

// Adds the time until its end to `phase`, when timings are on.
class Scope {
 public:
  explicit Scope(Phase phase);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Phase phase_;
  uint64_t start_;
};

// The nanoseconds of each phase on this thread since the last take.
void take(uint64_t out[kPhaseCount]);

}  // namespace phase_timings
