// Forward declarations of the container model's types, for the headers that
// name them only by reference or pointer: those need not pull in the model
// and the whole syntax tree behind it.
#pragma once

#include <cstdint>

namespace internals::ctxt {
class Ctxt;
}  // namespace internals::ctxt

namespace internals::name {
class Name;
class MultiName;
}  // namespace internals::name

namespace internals::attr {
class Container;
class Default;
class Field;
class Variant;
}  // namespace internals::attr

namespace internals::ast {
struct Container;
struct Field;
struct Variant;
enum class Style : uint8_t;
}  // namespace internals::ast
