// The macro language's parser and binder on any text: a module's source is
// parsed and, when it parses, bound to a host that knows no names; neither
// may crash, hang or exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vba/basic/BasicParser.h"
#include "platform/vba/basic/BasicRuntime.h"

namespace {

class NoHost : public yrel::vba::basic::RuntimeHost {
 public:
  bool FindConstant(const std::string&, VARIANT*) override { return false; }
  bool FindGlobal(const std::string&, IDispatch**, DISPID*, bool*) override { return false; }
  bool FindClass(const std::string&, const IID**) override { return false; }
  void Print(const std::string&) override {}
  void DoEvents() override {}
  void KeepInputAlive() override {}
  int ShowBox(const std::string&, UINT, const std::string&) override { return 1; }
  bool InputBox(const std::string&, const std::string&, const std::string&, std::string*) override { return false; }
  unsigned StopGeneration() const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  NoHost host;
  yrel::vba::basic::Program program(host);
  try {
    program.AddModule(yrel::vba::basic::ParseModule("Module1", source));
    program.Bind();
  } catch (const yrel::vba::basic::CompileError&) {
  }
  try {
    yrel::vba::basic::ParseLine(source);
  } catch (const yrel::vba::basic::CompileError&) {
  }
  return 0;
}
