// Handing results and panics over to the compiler side without throwing:
// everything here runs after the engine has failed, possibly for lack of
// memory, so it allocates with malloc and checks the result.
#include "bridge/catch_all.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "syntax/panic.h"

namespace bridge {

namespace {

uint32_t hand_over_bytes(std::string_view prefix, std::string_view text, uint32_t status,
                         KavroEngineOutput* output) noexcept {
  size_t len = prefix.size() + text.size();
  // malloc(0) may give null; one spare byte keeps "no memory" unambiguous.
  auto* data = static_cast<uint8_t*>(std::malloc(len + 1));
  if (data == nullptr) return KAVRO_ENGINE_PANIC_NO_MESSAGE;
  if (!prefix.empty()) std::memcpy(data, prefix.data(), prefix.size());
  if (!text.empty()) std::memcpy(data + prefix.size(), text.data(), text.size());
  output->data = data;
  output->len = len;
  return status;
}

}  // namespace

uint32_t hand_over_tokens(MallocBuffer buffer, KavroEngineOutput* output) noexcept {
  output->len = buffer.size();
  output->data = buffer.release();
  return KAVRO_ENGINE_OK;
}

uint32_t hand_over_exception(std::exception_ptr error, KavroEngineOutput* output) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const syntax::Panic& panic) {
    return hand_over_bytes("", panic.what(), KAVRO_ENGINE_PANIC, output);
  } catch (const std::bad_alloc&) {
    return hand_over_bytes("", "internal error: the kavro engine ran out of memory", KAVRO_ENGINE_PANIC, output);
  } catch (const std::exception& e) {
    return hand_over_bytes("internal error: uncaught C++ exception: ", e.what(), KAVRO_ENGINE_PANIC, output);
  } catch (...) {
    return hand_over_bytes("", "internal error: uncaught C++ exception of unknown type", KAVRO_ENGINE_PANIC, output);
  }
}

}  // namespace bridge

extern "C" void kavro_engine_free(uint8_t* data, size_t) noexcept { std::free(data); }
