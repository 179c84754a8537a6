// Looking through invisible type groups.
#include "internals/ungroup.h"
#include "syntax/type.h"

namespace internals {

const syntax::Type& ungroup(const syntax::Type& ty) {
  const syntax::Type* inner = &ty;
  while (const auto* group = inner->as<syntax::TypeGroup>()) inner = group->elem.get();
  return *inner;
}

}  // namespace internals
