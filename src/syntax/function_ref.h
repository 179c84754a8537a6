// FunctionRef<R(Args...)>: a borrowed callable, for parameters that call a
// function during the call and keep nothing: a handler per nested
// attribute, the body of an expansion. It costs a pointer pair where
// std::function costs an allocation and, in every file that names one, a
// large header and its instantiations.
//
// The callable must outlive the call it is passed to, as a lambda written in
// the argument list does.
#pragma once

#include <type_traits>
#include <utility>

namespace syntax {

template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && !std::is_member_pointer_v<std::remove_cvref_t<F>> &&
             std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& f) {  // NOLINT: converts from any callable, as std::function does
    using Callable = std::remove_reference_t<F>;
    if constexpr (std::is_function_v<Callable>) {
      target_.function = reinterpret_cast<void (*)()>(&f);
      call_ = [](Target target, Args... args) -> R {
        return reinterpret_cast<Callable*>(target.function)(std::forward<Args>(args)...);
      };
    } else {
      target_.object = const_cast<void*>(static_cast<const void*>(&f));
      call_ = [](Target target, Args... args) -> R {
        return (*static_cast<Callable*>(target.object))(std::forward<Args>(args)...);
      };
    }
  }

  R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

 private:
  // A function cannot be pointed at through void*.
  union Target {
    void* object;
    void (*function)();
  };
  Target target_;
  R (*call_)(Target, Args...);
};

}  // namespace syntax
