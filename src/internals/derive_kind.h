// Which derive is running; model building passes it to the checks, where only
// the transparent check reads it.
#pragma once

#include <cstdint>

namespace internals {

enum class DeriveKind : uint8_t { Serialize, Deserialize };

}  // namespace internals
