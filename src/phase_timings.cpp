/*
 * Adds up nanoseconds and minor faults in thread-local counters: a Scope samples both at its start
 * and end and adds the differences, and take() hands over the totals and zeroes them. It must
 * therefore run on the thread whose scopes it reports.
 */
#include "phase_timings.h"

#include <atomic>
#include <chrono>
#include <utility>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

namespace phase_timings {

namespace {

std::atomic<bool> enabled{false};
thread_local uint64_t spent[kPhaseCount] = {};
thread_local uint64_t faults = 0;

uint64_t now() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// This thread's minor faults so far; 0 where only the process's are known.
uint64_t minor_faults() {
#ifdef RUSAGE_THREAD
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) == 0) return uint64_t(usage.ru_minflt);
#endif
  return 0;
}

}  // namespace

void enable(bool on) { enabled.store(on, std::memory_order_relaxed); }

Scope::Scope(Phase phase)
    : phase_(phase),
      start_(enabled.load(std::memory_order_relaxed) ? now() : 0),
      faults_at_start_(start_ != 0 ? minor_faults() : 0) {}

Scope::~Scope() {
  // A zero start marks a scope begun with timings off; it adds nothing, even if they are switched
  // on before it ends.
  if (start_ == 0) return;
  spent[phase_] += now() - start_;
  faults += minor_faults() - faults_at_start_;
}

void take(uint64_t out[kCounterCount]) {
  for (int i = 0; i < kPhaseCount; ++i) {
    out[i] = spent[i];
    spent[i] = 0;
  }
  out[kPhaseCount] = std::exchange(faults, 0);
}

}  // namespace phase_timings
