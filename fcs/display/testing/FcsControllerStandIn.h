#pragma once
// A stand-in of the hardware server's FCS measurement controller as the
// display server drives it: an IDispatch (answering IFcsController too)
// whose members are its dispatch identifiers. Every call lands in `Calls`
// in order, named as the member is ("WorkingDirection=0",
// "CorrelationChannelA[1]=2", "DisableLighting(-1)", "GetAttenuatorCount");
// puts are kept and read back by gets; methods answer what the test set
// (the piezo choice given with SetUsePiezo is what GetUsePiezo reports).
//
// The buffer setters open the display server's shared mappings by name, as
// the controller does, and clear their usage and cut-section cells; after
// StartMeasure every ActualizeBuffers writes the results of the next
// element of the run (kinetics slowest, then position, then repeat) in
// place: count-rate traces, histograms and correlation curves with known
// values (see the Expected* functions).
//
// Owner: the test (reference counted; the test's reference keeps it).
// Threads: any; calls are serialised by its lock.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/atl/CComVariant.h"
#include "platform/com/Dispatch.h"

namespace yrel::fcs::testing {

class FcsControllerStandIn : public IDispatch {
 public:
  FcsControllerStandIn();
  FcsControllerStandIn(const FcsControllerStandIn&) = delete;
  FcsControllerStandIn& operator=(const FcsControllerStandIn&) = delete;

  // ---- what the test sets ----
  // The answer of a method or property get by dispatch identifier.
  void Answer(DISPID member, const CComVariant& value);
  // The answer of a method whose first argument is the channel (the live
  // count rates, correlations and counts per molecule), for that channel.
  void AnswerForChannel(DISPID member, LONG channel, const CComVariant& value);
  // Pinhole scans: with a profile set, StartPinholeAdjust(channel, axis,
  // diameter, start, step, count) scans it: every GetPinholeAdjustProgress
  // measures `pinholeBatch` more positions (all when 0), the data are the
  // profile's count rates at start + i × step, and IsPinholeAdjustRunning
  // answers true until all are measured.
  std::function<double(char axis, double position)> pinholeProfile;
  int pinholeBatch = 0;
  // Position scans: with a profile set, StartXYZScan(direction, channel,
  // N, M, ...) scans it: every GetXYZScanProgress measures `xyzBatch` more
  // points (all when 0), GetXYZScanData(channel, ...) gives the profile's
  // count rate of each point measured (index in scan order, abscissa
  // fastest), IsXYZScanRunning answers true until all are measured. With
  // `refuseXyzScan` StartXYZScan answers success but no scan runs.
  std::function<double(int channel, int index)> xyzProfile;
  int xyzBatch = 0;
  bool refuseXyzScan = false;
  // Members that fail with E_FAIL from now on.
  void Fail(DISPID member);
  // The cut sections each count-rate trace of the run gets (pairs of
  // point indices, inclusive) and its number of valid points.
  std::vector<std::pair<int, int>> cuts;
  int pointsPerTrace = -1;  // -1: the whole array

  // ---- what the test reads ----
  std::vector<std::string> Calls();
  void ClearCalls();
  // The chamber flags of the last SetSampleDistribution (-1 or 0 each).
  std::vector<int> SampleDistribution();
  // The last value put into a member (an index for indexed ones).
  CComVariant Stored(DISPID member, LONG index = -1);
  // The elements written so far.
  int ElementsWritten();

  // Known results of element (kinetics, position, repeat): count rate of
  // channel c at point i, its time, and the correlation curve of
  // correlation j at point i with its lag time.
  static double ExpectedCountRate(int kinetics, int position, int repeat, int channel, int point);
  static double ExpectedTime(int point);
  static double ExpectedCorrelation(int correlation, int point);
  static double ExpectedLagTime(int point);

  // IUnknown and IDispatch.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override;
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHOD(Invoke)(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                    UINT*) override;

  struct BufferSet;

 private:
  virtual ~FcsControllerStandIn();
  HRESULT OpenSet(int kind, const std::vector<CComVariant>& args);
  void WriteElement();

  std::mutex m_lock;
  ULONG m_references = 1;
  std::vector<std::string> m_calls;
  std::map<std::pair<DISPID, LONG>, CComVariant> m_stored;
  std::map<DISPID, CComVariant> m_answers;
  std::map<std::pair<DISPID, LONG>, CComVariant> m_channelAnswers;
  std::set<DISPID> m_failing;
  std::unique_ptr<BufferSet> m_sets[4];  // count rate, count-rate histogram, pulse density, correlation
  bool m_running = false;
  std::vector<int> m_distribution;
  struct PinholeScan {
    char axis = 'X';
    double start = 0, step = 0;
    int count = 0, measured = 0;
    bool running = false;
  } m_pinhole;
  struct XyzScan {
    int points = 0, measured = 0;
    bool running = false;
  } m_xyz;
  int m_element = 0;
};

// The stand-in's display name of a member (for the call log).
const char* FcsControllerMemberName(DISPID member);

}  // namespace yrel::fcs::testing
