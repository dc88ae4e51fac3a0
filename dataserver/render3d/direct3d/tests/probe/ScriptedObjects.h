#pragma once
// What the scripted stand-ins share, included once by each: a reference
// count with a count of live objects, and a per-adapter call log whose
// named call can be made to fail. Internal to the including module.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dataserver/render3d/direct3d/tests/probe/ScriptedCall.h"
#include "platform/com/Unknown.h"

namespace {

int g_live = 0;
std::vector<ScriptedCall> g_calls[4];
char g_failing[24] = "";

HRESULT Log(int adapter, const char* name, std::initializer_list<double> numbers) {
  ScriptedCall call{};
  std::strncpy(call.name, name, sizeof call.name - 1);
  for (double n : numbers)
    if (call.count < 20) call.numbers[call.count++] = n;
  g_calls[adapter].push_back(call);
  return std::strcmp(g_failing, name) == 0 ? E_FAIL : S_OK;
}

void FailCall(const char* name) { std::strncpy(g_failing, name ? name : "", sizeof g_failing - 1); }

const ScriptedCall* LoggedCalls(int adapter, int* count) {
  *count = static_cast<int>(g_calls[adapter].size());
  return g_calls[adapter].data();
}

template <typename Interface>
class Counted : public Interface {
 public:
  Counted() { ++g_live; }
  virtual ~Counted() { --g_live; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ULONG refs_ = 1;
};

}  // namespace
