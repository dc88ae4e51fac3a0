#pragma once
// An electronics unit double for the FCS controller's own tests: it answers
// the FCS members (recorded by name in `calls`), the overrun, grabbing and
// simulation queries from its flags, and grab buffers from a queue the test
// fills (or a failed transfer: E_FAIL); every other member answers E_NOTIMPL. Reference counted; the test
// keeps one reference. Thread-safe (one lock).
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware::testing {

#define YREL_FCS_UNIT_STUB_(kind, dispid, name, params) YREL_FCS_UNIT_STUB_##kind(name, params)
#define YREL_FCS_UNIT_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return E_NOTIMPL; }
#define YREL_FCS_UNIT_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return E_NOTIMPL; }
#define YREL_FCS_UNIT_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return E_NOTIMPL; }
#define YREL_FCS_UNIT_STUB_PROPPUTREF(name, params)
#define YREL_FCS_UNIT_STUB_NAME(name, params)

class ScriptedFcsUnitStubs : public IDispatchImpl<IYrelDsp> {
 public:
  IYRELOBJECT_MEMBERS(YREL_FCS_UNIT_STUB_)
  IYRELDSP_MEMBERS(YREL_FCS_UNIT_STUB_)
};

class ScriptedFcsUnit final : public ScriptedFcsUnitStubs, public IYrelDspGrabBuffers {
 public:
  static CComPtr<ScriptedFcsUnit> Make();

  // IUnknown
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(IsSimulation)(VARIANT_BOOL* value) override;
  STDMETHOD(IsGrabbing)(VARIANT_BOOL* value) override;
  STDMETHOD(IsFCSOverrun)(VARIANT_BOOL* value) override;
  STDMETHOD(FCSEnter)() override;
  STDMETHOD(FCSLeave)() override;
  STDMETHOD(FCSSwitchAPDs)(BOOL on) override;
  STDMETHOD(FCSSwitchAOTFs)(LONG track, BOOL on) override;
  STDMETHOD(FCSStartMeasure)() override;
  STDMETHOD(FCSStopMeasure)() override;
  STDMETHOD(WaitForNextGrabBuffer)(double timeout, long* bytes, void** buffer, long* stamps, long* handle) override;
  STDMETHOD(ReleaseGrabBuffer)(long handle) override;
  STDMETHOD(GetNumberEvents)(long*) override { return E_NOTIMPL; }
  STDMETHOD(RemoveEvents)(YrelDspEvent*, long) override { return E_NOTIMPL; }
  STDMETHOD(CleanupEventBuffer)() override { return E_NOTIMPL; }
  STDMETHOD(GetNumberTimestamps)(long*) override { return E_NOTIMPL; }
  STDMETHOD(RemoveTimestamps)(double*, long) override { return E_NOTIMPL; }
  STDMETHOD(CleanupTimestampBuffer)() override { return E_NOTIMPL; }

  void SetOverrun(bool on);
  void SetSimulation(bool on);
  // The link's transfer failed: every wait for a buffer answers E_FAIL.
  void SetTransferFailure(bool on);
  void Queue(std::vector<uint16_t> words);
  // The buffers queued and not yet handed out.
  size_t Queued();
  std::vector<std::string> Calls();

 private:
  ScriptedFcsUnit() = default;
  void Log(const std::string& call);

  std::mutex lock_;
  ULONG references_ = 1;
  bool overrun_ = false, simulation_ = false, grabbing_ = false, transferFailed_ = false;
  std::vector<std::string> calls_;
  std::deque<std::vector<uint16_t>> queued_;
  std::vector<uint16_t> lent_;
};

}  // namespace yrel::hardware::testing
