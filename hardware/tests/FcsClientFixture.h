#pragma once
// A client of "Ketra.Document" and its FCS measurement controller: the
// fixture boots the simulated instrument from the default configuration
// database, reaches the controller through pFcsController and drives it by
// vtable and by DISPID, as the FCS display server does. The server's
// messages are read from its error log file; the shared result buffers are
// made as the display server makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "hardware/link/DspCommand.h"
#include "interfaces/correlator/Correlix.h"
#include "interfaces/hardware/FcsRawDataFormat.h"
#include "interfaces/hardware/FcsResultLayout.h"
#include "interfaces/hardware/IFcsController.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/FcsSpecimen.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/InstrumentFiles.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace yrel::fcsclient {

namespace fs = std::filesystem;
using yrel::instrument::CanGateway;
using yrel::instrument::FcsSample;
using yrel::instrument::SimulatedBoard;

inline void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The lines the server adds to its error log file from here on.
class ErrorLog {
 public:
  ErrorLog() { Skip(); }
  void Skip() { seen_ = Lines().size(); }
  // The messages since the last call (the lines after each "Object: FCS Controller").
  std::vector<std::string> Take() {
    Pump();
    const std::vector<std::string> all = Lines();
    std::vector<std::string> messages;
    bool ours = false;
    for (size_t i = std::min(seen_, all.size()); i < all.size(); ++i) {
      const std::string& line = all[i];
      if (line.rfind("Object: ", 0) == 0) {
        ours = line == "Object: FCS Controller";
        continue;
      }
      if (line.rfind("Time: ", 0) == 0 || line.rfind("----", 0) == 0) continue;
      if (ours) messages.push_back(line);
    }
    seen_ = all.size();
    return messages;
  }

 private:
  static std::vector<std::string> Lines() {
    std::ifstream in(yrel::testing::TestHome() + "/Error.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  size_t seen_ = 0;
};

// The display server's side of the shared result buffers: one page-file
// mapping per array, named as it likes.
class SharedSet {
 public:
  SharedSet(const std::string& name, const FcsResultSetDimensions& d, bool cutData) : name_(name), d_(d) {
    for (const char* array : {"Time", "Value", "CutData"}) {
      if (std::string(array) == "CutData" && !cutData) continue;
      Make(array, uint64_t(d.ArrayBytes()));
    }
    Make("Usage", uint64_t(d.CellBytes()));
    Make("CutSections", uint64_t(d.CellBytes()));
  }
  ~SharedSet() {
    for (auto& [array, m] : maps_) {
      UnmapViewOfFile(m.second);
      CloseHandle(m.first);
    }
  }
  CComBSTR Name(const char* array) const {
    return maps_.count(array) ? CComBSTR((name_ + "/" + array).c_str()) : CComBSTR(u"");
  }
  std::vector<double> Array(const char* array, int c, int k, int p, int q) const {
    const int64_t r = d_.Record(c, k, p, q);
    const int32_t n = Usage(c, k, p, q);
    const double* base = static_cast<const double*>(maps_.at(array).second) + r * d_.size;
    return std::vector<double>(base, base + std::max(n, 0));
  }
  int32_t Usage(int c, int k, int p, int q) const { return Cell("Usage", c, k, p, q); }
  int32_t Cell(const char* array, int c, int k, int p, int q) const {
    return static_cast<const int32_t*>(maps_.at(array).second)[d_.Record(c, k, p, q)];
  }
  const FcsResultSetDimensions& Dims() const { return d_; }

 private:
  void Make(const char* array, uint64_t bytes) {
    const std::string full = name_ + "/" + array;
    HANDLE h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, DWORD(bytes >> 32), DWORD(bytes),
                                  full.c_str());
    maps_[array] = {h, h ? MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0) : nullptr};
  }
  std::string name_;
  FcsResultSetDimensions d_;
  std::map<std::string, std::pair<HANDLE, void*>> maps_;
};

inline FcsResultSetDimensions Dims(int c, int k, int p, int r, int s) {
  FcsResultSetDimensions d;
  d.channels = c;
  d.kineticsCount = k;
  d.positions = p;
  d.repeatCount = r;
  d.size = s;
  return d;
}

class FcsControllerClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::WriteDefaultProgramFile(home + "/bin/YrelDsp.out"));
    ASSERT_TRUE(yrel::instrument::WriteDefaultDigiPotTable(home + "/bin/DigiPotTable.bin"));
    ASSERT_TRUE(yrel::instrument::WriteDefaultScannerCalibration(home + "/bin"));
    ASSERT_TRUE(yrel::instrument::WriteDefaultLightFiles(home));
    ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(home + "/Database/KetraHardware.mdb",
                                                               yrel::instrument::kDefaultProgramFile));
  }
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
    SimulatedBoard::Instance().Reset();
    // Ideal detectors: every photon passes wherever the pinholes stand.
    for (int d = 0; d < 2; ++d) SimulatedBoard::Instance().SetFcsPinholeSpot(d, nullptr);
    CanGateway::Instance().Reset();
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    VARIANT_BOOL ok = VARIANT_FALSE;
    const CComBSTR database((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str());
    ASSERT_EQ(document->bBootAllWithDatabase(1, database, &ok), S_OK);
    ASSERT_EQ(ok, VARIANT_TRUE);
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 20000 && !complete; ++i) {
      document->bIsBootComplete(&complete);
      Pump();
      if (!complete) Sleep(2);
    }
    ASSERT_TRUE(complete);
    CComPtr<IDispatch> hardware;
    ASSERT_EQ(document->pHardwareObjects(&hardware), S_OK);
    CComQIPtr<IHardware> root(hardware.p);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->get_pFcsController(&dispatch), S_OK);
    ASSERT_EQ(dispatch->QueryInterface(__uuidof(IFcsController), reinterpret_cast<void**>(&fcs)), S_OK);
    log.Skip();
    fcsCommandsSeen = SimulatedBoard::Instance().FcsCommandLog().size();
  }
  void TearDown() override {
    if (fcs) fcs->StopMeasure();
    fcs.Release();
    dispatch.Release();
    if (document) {
      VARIANT_BOOL ok;
      document->bBootAll(0, &ok);
    }
    document.Release();
    Pump();
    CoFreeUnusedLibraries();
    yrel::platform::ClearUiScript();
    CoUninitialize();
  }
  // One call by DISPID: a property get, a put or a method.
  CComVariant Get(DISPID id, std::vector<CComVariant> args = {}) {
    return Invoke(id, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args));
  }
  void Put(DISPID id, std::vector<CComVariant> args) { Invoke(id, DISPATCH_PROPERTYPUT, std::move(args)); }
  CComVariant Invoke(DISPID id, WORD flags, std::vector<CComVariant> args) {
    std::vector<VARIANTARG> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    DISPID named = DISPID_PROPERTYPUT;
    if (flags == DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &named;
      params.cNamedArgs = 1;
    }
    CComVariant result;
    EXPECT_EQ(dispatch->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr), S_OK) << "DISPID " << id;
    return result;
  }
  // The beam path of the FCS unit as the display server describes it.
  void DescribeBeamPath() {
    ASSERT_EQ(fcs->put_DetectorCount(2), S_OK);
    const char* pinholes[2] = {"FCS_PH1", "FCS_PH2"};
    const char* sets[2] = {"FCS_EF1", "FCS_EF2"};
    const char* filters[2] = {"BP 505-530", "LP 560"};
    ASSERT_EQ(fcs->put_ChannelFilterSetCount(2), S_OK);
    for (LONG i = 0; i < 2; ++i) {
      fcs->put_DetectorPinholeName(i, CComBSTR(pinholes[i]));
      fcs->put_DetectorPinholeDiameter(i, 70e-6);
      fcs->put_DetectorPinholePositionX(i, 2048);
      fcs->put_DetectorPinholePositionY(i, 2048);
      fcs->put_DetectorPinholePositionZ(i, 2048);
      fcs->put_DetectorFilterSet(i, CComBSTR(sets[i]));
      fcs->put_DetectorFilterName(i, CComBSTR(filters[i]));
      fcs->put_ChannelFilterSet(i, CComBSTR(sets[i]));
    }
    fcs->put_AttenuatorCount(1);
    fcs->put_AttenuatorWavelength(0, 488e-9);
    fcs->put_AttenuatorRelativePower(0, 0.2);
    fcs->put_AttenuatorAqcuire(0, VARIANT_TRUE);
    fcs->put_BeamSplitterCount(1);
    fcs->put_BeamSplitterFilterSet(0, CComBSTR(u"FCS_MBS1"));
    fcs->put_BeamSplitterFilter(0, CComBSTR(u"HFT 488/543"));
    fcs->put_CollimatorCount(1);
    fcs->put_CollimatorName(0, CComBSTR(u"FCS Collimator"));
    fcs->put_CollimatorPosition(0, 1000);
  }
  void Correlations(const std::vector<std::pair<LONG, LONG>>& list) {
    ASSERT_EQ(fcs->put_CorrelationCount(LONG(list.size())), S_OK);
    for (size_t i = 0; i < list.size(); ++i) {
      fcs->put_CorrelationChannelA(LONG(i), list[i].first);
      fcs->put_CorrelationChannelB(LONG(i), list[i].second);
    }
  }
  // The unit hands out its words as fast as they are taken instead of at
  // its clock: a busy machine then slows a run but never overruns the unit.
  static void Unpaced() { SimulatedBoard::Instance().SetUnpaced(true); }
  bool Running() {
    VARIANT_BOOL running = VARIANT_FALSE;
    fcs->IsMeasureRunning(&running);
    return running != VARIANT_FALSE;
  }
  // Polls as the display server's measurement thread does, until the run
  // ends; the buffers are taken at every poll.
  void Follow(std::chrono::seconds limit, const std::function<void()>& each = {}) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Running() && std::chrono::steady_clock::now() < end) {
      VARIANT_BOOL taken = VARIANT_FALSE;
      fcs->ActualizeBuffers(&taken);
      if (each) each();
      Pump();
      Sleep(150);
    }
    EXPECT_FALSE(Running()) << "the run did not end in time";
  }
  eFcsState State() {
    eFcsState state = eFcsStateReady;
    fcs->GetMeasureState(&state);
    return state;
  }
  // Polls, serving the message queue, until `done` holds or the time is up.
  static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Pump();
      Sleep(20);
    }
    return true;
  }
  // A relay of the FCS unit's node: 1 MainShutter1, 2 MainShutter2, 3 the
  // camera mirror, 4 the laser-module mirror.
  static long Relay(int subAddress) { return CanGateway::Instance().Register('O', "CK", subAddress); }
  // The unit's FCS illumination commands since the last call (track, on),
  // a repeated command once; they reach the unit through its queue, so the
  // log is read once nothing has come for 300 ms.
  std::vector<std::pair<int, int>> TakeIlluminations() {
    std::vector<yrel::instrument::LoggedCommand> log = SimulatedBoard::Instance().FcsCommandLog();
    for (auto quiet = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - quiet < std::chrono::milliseconds(300);) {
      Sleep(20);
      auto now = SimulatedBoard::Instance().FcsCommandLog();
      if (now.size() != log.size()) quiet = std::chrono::steady_clock::now();
      log = std::move(now);
    }
    std::vector<std::pair<int, int>> seen;
    for (size_t i = fcsCommandsSeen; i < log.size(); ++i) {
      const std::pair<int, int> command{log[i].Param(0), log[i].Param(1)};
      if (log[i].Identifier() == yrel::hardware::C_FCS_ILLUM && (seen.empty() || seen.back() != command))
        seen.push_back(command);
    }
    fcsCommandsSeen = log.size();
    return seen;
  }
  // Whether the unit's illumination commands bring `command` within the
  // wait's limit; a stop's command may follow its relay by a moment.
  bool WaitForIllumination(std::pair<int, int> command) {
    return WaitFor([&] {
      const std::vector<std::pair<int, int>> seen = TakeIlluminations();
      return std::find(seen.begin(), seen.end(), command) != seen.end();
    });
  }
  // One correlation of detector 1 where the stage stands: its buffer set
  // and its times.
  void PrepareHere(double measureTime, long repeats) {
    DescribeBeamPath();
    Correlations({{1, 0}});
    fcs->put_MeasureTime(measureTime);
    fcs->put_MeasureRepeatCount(repeats);
    LONG size = 0;
    fcs->GetCorrelationBufferSize(&size);
    here = std::make_unique<SharedSet>("fcs/here", Dims(1, 1, 1, int(repeats), int(size)), false);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->SetCorrelationBuffer(1, 1, 1, repeats, size, here->Name("Time"), here->Name("Value"),
                                        here->Name("Usage"), here->Name("CutSections"), &ok),
              S_OK);
    ASSERT_TRUE(ok);
  }

  CComPtr<IKetra> document;
  CComPtr<IDispatch> dispatch;
  CComPtr<IFcsController> fcs;
  ErrorLog log;
  std::unique_ptr<SharedSet> here;
  size_t fcsCommandsSeen = 0;
};

}  // namespace yrel::fcsclient
