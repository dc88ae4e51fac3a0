#include "hardware/interfaces/SerialLibrary.h"

#include <filesystem>

namespace yrel::hardware {
namespace {

template <class F>
bool Bind(HMODULE module, const char* name, F& target) {
  target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return target != nullptr;
}

}  // namespace

SerialLibrary& SerialLibrary::Instance() {
  static SerialLibrary* library = new SerialLibrary();
  return *library;
}

bool SerialLibrary::Acquire(const std::string& fileName) {
  if (module_) {
    ++users_;
    return true;
  }
  if (fileName.empty() || fileName.find_first_of("/\\:") != std::string::npos || fileName == "." ||
      fileName == "..")
    return false;
  const std::string self = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  const std::string path = (std::filesystem::path(self).parent_path() / fileName).string();
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) return false;
  SerialEntryPoints entry;
  const bool complete = Bind(module, "v24open", entry.open) && Bind(module, "v24close", entry.close) &&
                        Bind(module, "v24sends", entry.sends) && Bind(module, "v24gets", entry.gets) &&
                        Bind(module, "v24settimeout", entry.settimeout) && Bind(module, "v24flush", entry.flush) &&
                        Bind(module, "v24free", entry.free) && Bind(module, "v24getc", entry.getc) &&
                        Bind(module, "v24putc", entry.putc);
  if (!complete) {
    FreeLibrary(module);
    return false;
  }
  module_ = module;
  entry_ = entry;
  users_ = 1;
  return true;
}

void SerialLibrary::Release() {
  if (!module_ || --users_ > 0) return;
  FreeLibrary(module_);
  module_ = nullptr;
  entry_ = SerialEntryPoints();
  users_ = 0;
}

}  // namespace yrel::hardware
