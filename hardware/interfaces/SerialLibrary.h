#pragma once
// The serial-line library the serial ports drive: loaded from the server's
// module folder under the file name the database gives, with its nine entry
// points, and given up when the last port that uses it goes. One per
// process; the ports open and close it on the booting thread.
#include <string>

#include "platform/base/Module.h"

namespace yrel::hardware {

struct SerialEntryPoints {
  int (*open)(int, long, int, char, int, int, int, int) = nullptr;
  void (*close)(int) = nullptr;
  int (*sends)(int, const char*) = nullptr;
  int (*gets)(int, char*, int, char) = nullptr;
  void (*settimeout)(long) = nullptr;
  void (*flush)(int) = nullptr;
  void (*free)(int) = nullptr;
  int (*getc)(int, char*) = nullptr;
  int (*putc)(int, char) = nullptr;
};

class SerialLibrary {
 public:
  static constexpr int kTimeout = -101;
  static constexpr long kDefaultTimeoutMs = 1000;

  static SerialLibrary& Instance();

  // Counts one more user; loads the library first when nobody uses it. The
  // file must be a plain name (no folder): anything else, a library that
  // cannot be loaded or one that lacks an entry point is refused.
  bool Acquire(const std::string& fileName);
  // One user fewer; the library is given up when none is left.
  void Release();
  bool Loaded() const { return module_ != nullptr; }
  const SerialEntryPoints& Entry() const { return entry_; }
  int Users() const { return users_; }

 private:
  SerialLibrary() = default;
  HMODULE module_ = nullptr;
  SerialEntryPoints entry_;
  int users_ = 0;
};

}  // namespace yrel::hardware
