#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Scene objects and components can be destroyed while others still point at them. A Ref reads
// null from then on instead of dangling, so a reference set in a scene file to an object that is
// destroyed later simply reads empty.
class Tracked {
 public:
  Tracked() : anchor_(new Anchor{this, 1}) {}
  virtual ~Tracked() {
    anchor_->target = nullptr;
    Release(anchor_);
  }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

 private:
  template <class T>
  friend class Ref;

  struct Anchor {
    Tracked* target;
    uint32_t refs;
  };
  static void Release(Anchor* anchor) {
    if (--anchor->refs == 0) delete anchor;
  }

  Anchor* anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : anchor_(target ? static_cast<Tracked*>(target)->anchor_ : nullptr) { Retain(); }
  Ref(const Ref& other) : anchor_(other.anchor_) { Retain(); }
  Ref(Ref&& other) noexcept : anchor_(other.anchor_) { other.anchor_ = nullptr; }
  Ref& operator=(Ref other) noexcept {
    std::swap(anchor_, other.anchor_);
    return *this;
  }
  ~Ref() {
    if (anchor_) Tracked::Release(anchor_);
  }

  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  void Retain() {
    if (anchor_) ++anchor_->refs;
  }

  Tracked::Anchor* anchor_ = nullptr;
};
