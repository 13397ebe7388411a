#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/check.h"

namespace twofold {

class Handled;

namespace detail {

// Process-wide table of live handled things. A slot's generation changes when its occupant goes,
// so every handle taken earlier reads as empty from then on, also handles kept in arrays that
// outlive a scene or a whole engine.
class SlotTable {
 public:
  static SlotTable& Instance();

  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  Id Acquire(Handled* occupant);
  void Release(Id id);
  Handled* Resolve(Id id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.occupant : nullptr;
  }

 private:
  struct Slot {
    Handled* occupant = nullptr;
    uint32_t generation = 1;
  };
  SlotTable() : slots_(1) {}  // index 0 is the empty handle
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace detail

// Base of everything a Ref can point to: scene objects and components.
class Handled {
 public:
  Handled() : id_(detail::SlotTable::Instance().Acquire(this)) {}
  virtual ~Handled() { detail::SlotTable::Instance().Release(id_); }
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;

  detail::SlotTable::Id HandleId() const { return id_; }

 private:
  detail::SlotTable::Id id_;
};

// Generation-checked, non-owning handle. Reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* target) : id_(target ? target->HandleId() : detail::SlotTable::Id{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.RawId()) {}

  T* Get() const { return static_cast<T*>(detail::SlotTable::Instance().Resolve(id_)); }
  T* operator->() const {
    T* target = Get();
    TWOFOLD_CHECK(target != nullptr, "dereferenced a Ref whose target is gone; test it first");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Empty handles compare equal to each other, whatever they once pointed to.
  friend bool operator==(const Ref& a, const Ref& b) {
    T* pa = a.Get();
    return pa == b.Get();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  detail::SlotTable::Id RawId() const { return id_; }

 private:
  template <class U>
  friend class Ref;
  detail::SlotTable::Id id_{};
};

}  // namespace twofold
