#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vec2.h"

namespace twofold {

// An on-screen button bound to one public operation. Its handler runs in the button phase of the
// frame in which it is pressed.
class Button final : public Component {
 public:
  Button(std::string operation, std::function<void()> handler, Vec2 hitSize = {})
      : hitSize(hitSize), operation_(std::move(operation)), handler_(std::move(handler)) {}

  const std::string& Operation() const { return operation_; }
  void Press() const {
    if (handler_) handler_();
  }
  // Area that takes a tap, centred on the object, in the units of its space.
  Vec2 hitSize;

 private:
  std::string operation_;
  std::function<void()> handler_;
};

// A button handler that runs `operation` on `component` while the component lives, and does
// nothing once it is gone.
template <class C, class Base>
std::function<void()> HandlerOf(C& component, void (Base::*operation)()) {
  static_assert(std::is_base_of_v<Base, C>, "the operation must be one of the component's own");
  return [target = Ref<C>(&component), operation] {
    if (C* live = target.Get()) (live->*operation)();
  };
}

}  // namespace twofold
