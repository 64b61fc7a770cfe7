// Owning references to GObjects and other reference-counted GLib values.
#pragma once

#include <glib-object.h>

#include <utility>

namespace vorpin {

// Holds one reference to a GObject and drops it with the object.
template <class T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns (a "transfer full" result).
  explicit GRef(T* owned) : p_(owned) {}
  GRef(GRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GRef& operator=(GRef&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  GRef(const GRef&) = delete;
  GRef& operator=(const GRef&) = delete;
  ~GRef() { reset(); }

  // Adds a reference to an object the caller does not own.
  static GRef share(T* borrowed) {
    if (borrowed != nullptr) g_object_ref(borrowed);
    return GRef(borrowed);
  }

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_ != nullptr) g_object_unref(p_);
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace vorpin
