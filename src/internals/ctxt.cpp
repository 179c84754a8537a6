// The error context: recording, the consuming check and the unchecked-drop
// failure.
#include "internals/ctxt.h"

#include <exception>

#include "syntax/panic.h"

namespace internals::ctxt {

Ctxt::Ctxt() : pending_errors_(std::in_place), uncaught_at_creation_(std::uncaught_exceptions()) {}

Ctxt::Ctxt(Ctxt&& other) noexcept
    : pending_errors_(std::exchange(other.pending_errors_, std::nullopt)),
      uncaught_at_creation_(other.uncaught_at_creation_) {}

Ctxt::~Ctxt() {
  if (pending_errors_ && std::uncaught_exceptions() <= uncaught_at_creation_) {
    syntax::defer_panic("forgot to check for errors");
  }
}

void Ctxt::syntax_error(syntax::Error error) const { record(std::move(error)); }

void Ctxt::record(syntax::Error error) const {
  // Only the check takes the list, and it consumes the context; recording
  // into a moved-from or checked context is a defect.
  if (!pending_errors_) syntax::panic("internal error: entered unreachable code: error recorded after check");
  pending_errors_->push_back(std::move(error));
}

syntax::Status Ctxt::check() && {
  auto errors = std::exchange(pending_errors_, std::nullopt);
  if (!errors) syntax::panic("internal error: entered unreachable code: context checked twice");
  if (errors->empty()) return syntax::ok_status();
  auto it = errors->begin();
  syntax::Error combined = std::move(*it);
  for (++it; it != errors->end(); ++it) combined.combine(std::move(*it));
  return combined;
}

}  // namespace internals::ctxt
