// The default of a missing value, which containers and fields both name with
// the `default` key.
#pragma once

#include <cstdint>
#include <utility>

#include "syntax/expr.h"
#include "syntax/optional.h"

namespace internals::attr {

class Default {
 public:
  enum class Kind : uint8_t { None, Default, Path };

  static Default none() { return Default(Kind::None, std::nullopt); }
  // The type's own default value.
  static Default type_default() { return Default(Kind::Default, std::nullopt); }
  // A call of the function at `path`.
  static Default function(syntax::ExprPath path) { return Default(Kind::Path, std::move(path)); }

  Kind kind() const { return kind_; }
  bool is_none() const { return kind_ == Kind::None; }
  // The function of `Kind::Path`; null for the other kinds.
  const syntax::ExprPath* path() const { return path_ ? &*path_ : nullptr; }

 private:
  Default(Kind kind, syntax::Optional<syntax::ExprPath> path) : kind_(kind), path_(std::move(path)) {}

  Kind kind_;
  syntax::Optional<syntax::ExprPath> path_;
};

}  // namespace internals::attr
