#include "phase_timings.h"

#include <atomic>
#include <chrono>

namespace phase_timings {

namespace {

std::atomic<bool> enabled{false};
thread_local uint64_t spent[kPhaseCount] = {};

uint64_t now() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void enable(bool on) { enabled.store(on, std::memory_order_relaxed); }

Scope::Scope(Phase phase) : phase_(phase), start_(enabled.load(std::memory_order_relaxed) ? now() : 0) {}

Scope::~Scope() {
  if (start_ != 0) spent[phase_] += now() - start_;
}

void take(uint64_t out[kPhaseCount]) {
  for (int i = 0; i < kPhaseCount; ++i) {
    out[i] = spent[i];
    spent[i] = 0;
  }
}

}  // namespace phase_timings
