// Nothing crosses the C boundary: every kind of exception comes back as a
// panic status with a message, and the ABI entry turns the system's own
// failures (an unchecked error context among them) into the same.
#include "bridge/catch_all.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "bridge/abi.h"
#include "bridge/buffer_codec.h"
#include "syntax/panic.h"
#include "testing/rig_derives.h"

namespace bridge {
namespace {

using rig_derives::RigDerive;

struct Answer {
  uint32_t status;
  std::string text;
};

template <class Body>
Answer run(Body body) {
  KavroEngineOutput output{reinterpret_cast<uint8_t*>(1), 99};  // must be overwritten
  uint32_t status = run_catching(body, &output);
  Answer answer{status, std::string(reinterpret_cast<const char*>(output.data), output.len)};
  kavro_engine_free(output.data, output.len);
  return answer;
}

TEST(CatchAll, EveryExceptionBecomesAPanicWithAMessage) {
  struct Case {
    const char* name;
    std::function<MallocBuffer()> body;
    std::string message;
  };
  const Case cases[] = {
      {"system panic", [] () -> MallocBuffer { syntax::panic("Kavro does not support const generics yet"); },
       "Kavro does not support const generics yet"},
      {"allocation", [] () -> MallocBuffer { throw std::bad_alloc(); },
       "internal error: the kavro engine ran out of memory"},
      {"std exception", [] () -> MallocBuffer { throw std::out_of_range("vector::at"); },
       "internal error: uncaught C++ exception: vector::at"},
      {"anything else", [] () -> MallocBuffer { throw 42; },
       "internal error: uncaught C++ exception of unknown type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = run(c.body);
    EXPECT_EQ(answer.status, KAVRO_ENGINE_PANIC);
    EXPECT_EQ(answer.text, c.message);
  }
}

TEST(CatchAll, SuccessHandsOverTheBytes) {
  Answer answer = run([] { return MallocBuffer::copy_of(std::vector<uint8_t>{'K', 0, 'B'}); });
  EXPECT_EQ(answer.status, KAVRO_ENGINE_OK);
  EXPECT_EQ(answer.text, std::string("K\0B", 3));
  EXPECT_EQ(run([] { return MallocBuffer(0); }).text, "");
}

// Through either entry point: the engine's, or the rigs', which reach the
// same boundary with derives that fail on purpose.
template <class Id>
Answer expand(Id id, const std::vector<uint8_t>& input) {
  KavroEngineOutput output{};
  auto entry = std::is_same_v<Id, DeriveId> ? kavro_engine_expand : kavro_rig_expand;
  uint32_t status = entry(uint32_t(id), input.data(), input.size(), &output);
  Answer answer{status, std::string(reinterpret_cast<const char*>(output.data), output.len)};
  kavro_engine_free(output.data, output.len);
  return answer;
}

TEST(CatchAll, TheAbiReportsTheEnginesOwnFailuresAsPanics) {
  auto item = encode_token_buffer({}, 1);
  EXPECT_EQ(expand(RigDerive::UncheckedCtxt, item).text, "forgot to check for errors");
  EXPECT_EQ(expand(RigDerive::Throw, item).text,
            "internal error: uncaught C++ exception: exception thrown inside the engine");
  EXPECT_EQ(expand(DeriveId(77), item).text, "internal error: unknown derive id 77");
  EXPECT_EQ(expand(RigDerive(77), item).text, "internal error: unknown derive id 77");
  EXPECT_EQ(expand(DeriveId::Serialize, {1, 2, 3}).text, "malformed token buffer: shorter than its header");
  EXPECT_EQ(kavro_engine_expand(0, item.data(), item.size(), nullptr), KAVRO_ENGINE_PANIC_NO_MESSAGE);
  // A panic deferred outside an expansion does not fail the next one.
  syntax::defer_panic("stale");
  EXPECT_EQ(expand(DeriveId::Serialize, item).status, KAVRO_ENGINE_OK);
}

}  // namespace
}  // namespace bridge
