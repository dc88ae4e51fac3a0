#pragma once
// The one connection of the method-development windows to the FCS display
// server and the data server. Sub-objects of the server (method database,
// current parameters, beam paths, carriers, device, options) are reached
// through forwarders: IDispatch objects of their own that ask their owner
// for the server's current object on every call and pass the call on, so a
// driver bound to a forwarder never goes stale. The link also keeps the open
// windows and hands them the relayed events.
//
// Ownership: the document owns the link; the link owns its forwarders and
// one reference on each server object. Threads: the host's main thread.
#include <atomic>
#include <vector>

#include "fcs/methodui/link/FcsProxies.h"

// A window that takes the link's broadcasts.
class CFcsLinkWindow {
 public:
  virtual ~CFcsLinkWindow() = default;
  // Its window; a window whose handle is gone is skipped.
  virtual HWND GetLinkHwnd() const = 0;
  virtual void OnThrowEvent(long eventNumber, VARIANT* parameter) = 0;
  virtual void OnThrowPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                                    VARIANT* parameter) = 0;
};

class CFcsServerLink;
class CMethodDatabaseForwarder;
class CMeasureParametersForwarder;

// IDispatch that passes every call to the current object its owner names.
// Its reference count is its own (it lives inside its owner); the current
// object's reference is held for one call only.
class CDispatchForwarder : public IDispatch {
 public:
  explicit CDispatchForwarder(const yrel::com::DispatchInterface& table) : m_table(table) {}
  virtual ~CDispatchForwarder() = default;
  CDispatchForwarder(const CDispatchForwarder&) = delete;
  CDispatchForwarder& operator=(const CDispatchForwarder&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* dispids) override;
  STDMETHODIMP Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

  // A new reference on the server's current object, or null (no owner, no
  // object, or the owner's call failed).
  virtual IDispatch* GetCurrentObject() = 0;

  // At most one owner is set.
  void SetOwner(CMethodDatabaseForwarder* database) { Detach(), m_database = database; }
  void SetOwner(CFcsServerLink* link) { Detach(), m_link = link; }
  void SetOwner(CMeasureParametersForwarder* parameters) { Detach(), m_parameters = parameters; }
  void Detach() { m_database = nullptr, m_link = nullptr, m_parameters = nullptr; }
  ULONG References() const { return m_refs.load(); }

 protected:
  CMethodDatabaseForwarder* m_database = nullptr;
  CFcsServerLink* m_link = nullptr;
  CMeasureParametersForwarder* m_parameters = nullptr;

 private:
  const yrel::com::DispatchInterface& m_table;
  std::atomic<ULONG> m_refs{1};  // the owner's
};

// A forwarder with the typed driver of the interface it stands for; the
// driver's dispatch is the forwarder itself and is never released by it.
template <class I>
class CTypedForwarder : public CDispatchForwarder {
 public:
  CTypedForwarder() : CDispatchForwarder(yrel::com::DispatchTableOf<I>::Get()) { driver.AttachDispatch(this, FALSE); }
  ~CTypedForwarder() override { driver.DetachDispatch(); }
  CKqvProxy<I> driver;
};

// Where the copy of a carrier's sample distribution is allocated.
inline constexpr char kSampleDistributionCopy[] = "sample distribution copy";

class CSampleCarrierForwarder : public CTypedForwarder<IFcsSampleCarrier> {
 public:
  IDispatch* GetCurrentObject() override;
  BOOL IsCarrierAdjusted();
  // The sample distribution's bytes (four per carrier position), or empty
  // when the server's value is not a one-dimensional byte array from 0.
  // Throws std::bad_alloc when the copy cannot be made.
  std::vector<BYTE> GetSampleDistribution();
  BOOL SetSampleDistribution(const std::vector<LONG>& values);
};

class CBeamPathForwarder : public CTypedForwarder<IFcsBeamPath> {
 public:
  IDispatch* GetCurrentObject() override;
  BOOL IsBeamPathAdjusted();
  BOOL HasCurrentCollimatorPositions(LONG visible, LONG ultraviolet);
};

class CMeasureParametersForwarder : public CTypedForwarder<IFcsMeasureParameters> {
 public:
  CMeasureParametersForwarder();
  IDispatch* GetCurrentObject() override;
  virtual void SetCurrentStage(const char* key) { driver.SetCurrentStage(key); }
  // The first attenuator-power entry of this wavelength (to a thousandth
  // of a nanometre), or -1.
  LONG FindAttenuatorPowerEntry(double wavelength);
  static constexpr double kSameWavelength = 1e-12;
  void DetachAll();

  CSampleCarrierForwarder sampleCarrier;
  CBeamPathForwarder beamPath;
};

class CMethodDatabaseForwarder : public CTypedForwarder<IFcsMethodDatabase> {
 public:
  CMethodDatabaseForwarder();
  IDispatch* GetCurrentObject() override;
  void DetachAll();

  CSampleCarrierForwarder sampleCarrier;
  CBeamPathForwarder beamPath;
  CMeasureParametersForwarder methodParameters;
};

class CDeviceForwarder : public CTypedForwarder<IFcsDevice> {
 public:
  IDispatch* GetCurrentObject() override;
};

class COptionsForwarder : public CTypedForwarder<IOleOptions> {
 public:
  IDispatch* GetCurrentObject() override;
};

class CFcsServerLink {
 public:
  CFcsServerLink();
  ~CFcsServerLink();
  CFcsServerLink(const CFcsServerLink&) = delete;
  CFcsServerLink& operator=(const CFcsServerLink&) = delete;

  BOOL RegisterWindow(CFcsLinkWindow* window);
  void UnregisterWindow(CFcsLinkWindow* window);
  int WindowCount() const { return static_cast<int>(m_windows.size()); }
  void Broadcast(long code, VARIANT* parameter);
  int BroadcastPropertyEvent(long eventNumber, const char* objectName, long propertyNumber, VARIANT* parameter);

  BOOL EnsureScanStopped();
  LONG GetOpenCountRateChannels();
  void ShowCountRateWindows(LONG mask, BOOL activate);
  void CloseCountRateWindows();
  BOOL LoadMethod(const char* methodName);
  BOOL SelectBeamPath(const char* beamPathName);
  BOOL SelectSampleCarrier(const char* carrierName);

  CKqvProxy<ICorvisto> corvisto;
  CKqvProxy<IDarvo> darvo;
  COleDispatchDriver kqv;
  CMethodDatabaseForwarder methodDatabase;
  CMeasureParametersForwarder parameters;  // of the next measurement
  CDeviceForwarder device;
  COptionsForwarder options;

 private:
  std::vector<CFcsLinkWindow*> m_windows;
};

// The FCS display server's light switched off for a scope: off when made,
// on again when it ends, however the scope is left.
class CLightOff {
 public:
  explicit CLightOff(CFcsServerLink* link);
  ~CLightOff();
  CLightOff(const CLightOff&) = delete;
  CLightOff& operator=(const CLightOff&) = delete;

 private:
  CFcsServerLink* m_link;
};

// Runs a call through the drivers from a window's handler. A dispatch
// failure is not turned into an answer the user would take for success: it
// ends the handler, and the framework reports it.
template <class F>
decltype(auto) FcsCall(F&& call) {
  return call();
}

// Runs a call through the drivers; a dispatch failure ends it and answers
// `failed`. For the link's own composite operations, the document's
// automation members, the calls of the data server and its options, which
// may be absent (its image features are then off), and the steps of a
// window's end, which must all run.
template <class F, class R>
R FcsCallOr(F&& call, R failed) {
  try {
    return call();
  } catch (CException* e) {
    e->Delete();
    return failed;
  }
}

// The same for a step whose failure ends only itself.
template <class F>
void FcsCallQuietly(F&& call) {
  FcsCallOr([&] { return call(), 0; }, 0);
}

// A flag as the servers take it: -1 true, 0 false.
inline SHORT FcsFlag(BOOL value) { return static_cast<SHORT>(value ? -1 : 0); }
