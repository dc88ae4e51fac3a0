#pragma once
// A per-thread object for code linked into a library that may be unloaded.
// A thread_local object with a destructor keeps its library loaded until
// every thread that made one has ended (the C library holds it there), so a
// server that once painted on the main thread would never unload.
//
// Here a thread's object is made on its first use and found again through a
// plain thread_local pointer. It is deleted when its thread ends (a thread
// key's destructor); the objects of threads still running when the slot
// itself goes (its library unloads, or the process ends) are deleted then,
// and no thread end calls into the library after that. The main thread's
// object lives until the slot goes, so other static destructors may use it.
//
// Define the slot at namespace scope with YREL_FIRST_STATIC, so that it is
// made before and goes after every other static of its library, and keep
// one slot per type in a library. The class is hidden: each library has a
// copy of its own and never runs another's.
#include <pthread.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#define YREL_FIRST_STATIC __attribute__((init_priority(101)))

namespace yrel::platform {

template <class T>
class __attribute__((visibility("hidden"))) ModuleThreadLocal {
 public:
  ModuleThreadLocal() {
    made_ = pthread_key_create(&key_, &ThreadEnded) == 0;
    slot_ = this;
  }
  ~ModuleThreadLocal() {
    std::vector<T*> objects;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (made_) pthread_key_delete(key_);
      made_ = false;
      objects.swap(objects_);
    }
    for (T* object : objects) delete object;
    current_ = nullptr;  // this thread's; the others' no longer reach the library
    slot_ = nullptr;
  }
  ModuleThreadLocal(const ModuleThreadLocal&) = delete;
  ModuleThreadLocal& operator=(const ModuleThreadLocal&) = delete;

  // This thread's object, made on first use; null when it cannot be made or
  // the slot has gone.
  T* Get() {
    if (T* object = current_) return object;
    std::lock_guard<std::mutex> guard(lock_);
    if (!made_) return nullptr;
    T* object = new (std::nothrow) T;
    if (!object) return nullptr;
    try {
      objects_.push_back(object);
    } catch (const std::bad_alloc&) {
      delete object;
      return nullptr;
    }
    if (pthread_setspecific(key_, object) != 0) {
      objects_.pop_back();
      delete object;
      return nullptr;
    }
    return current_ = object;
  }

  // Objects alive (threads that made one and have not ended).
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock_);
    return objects_.size();
  }

 private:
  static void ThreadEnded(void* value) {
    ModuleThreadLocal* slot = slot_;
    T* object = static_cast<T*>(value);
    if (!slot) return;
    {
      std::lock_guard<std::mutex> guard(slot->lock_);
      auto it = std::find(slot->objects_.begin(), slot->objects_.end(), object);
      if (it == slot->objects_.end()) return;  // the slot deleted it as it went
      slot->objects_.erase(it);
    }
    current_ = nullptr;
    delete object;
  }

  static inline thread_local T* current_ = nullptr;
  static inline ModuleThreadLocal* slot_ = nullptr;
  std::mutex lock_;
  pthread_key_t key_{};
  bool made_ = false;
  std::vector<T*> objects_;
};

}  // namespace yrel::platform
