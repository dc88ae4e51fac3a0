#pragma once
// What the FCS display benchmarks share: the seconds since a time point,
// the one application object of the program, a document whose window set
// makes the views' frames and bars, fitted result rows, and the canvas
// to draw into.
#include <chrono>

#include "bench/support/DibCanvas.h"
#include "dataserver/foundation/DarvoApp.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "platform/afx/Document.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

inline CDarvoApp& App() {
  static CDarvoApp app("FCS display benchmark");
  return app;
}

// Its window set shows the data it is attached to; the benchmark owns it.
class FcsBenchDocument : public CDocument, public IFcsFrameDocument {
 public:
  FcsBenchDocument() { m_bAutoDelete = FALSE; }
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return windows.AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return windows.GetCurrentView(); }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override { windows.DetachFrame(frame); }
  void MakeCurrentDocument() override {}
  CFcsViewManager* GetViewManager() override { return &windows; }
  CFcsViewManager windows;
};

// `rows` positions of one fitted auto-correlation (two components), each
// marked measured when `measured` is set.
inline void FillFittedRows(CFcsData& data, int rows, bool measured) {
  data.AddDataSet(rows, 1, 1, 1, 1);
  CFcsMeasureParameters method;
  method.PrepareForImport(0);
  data.SetMeasureParameters(0, &method);
  for (int g = 0; g < rows; ++g) {
    if (measured) data.SetMeasureFlags(0, g, 0, 0, 0, kCellComplete);
    data.SetFitState(g, 0, 1);
    data.SetFitNumberComponents(g, 0, 2);
    data.SetFitDiffusionTime1(g, 0, 4e-5 + g * 1e-9);
    data.SetFitDiffusionTime2(g, 0, 1e-3 + g * 1e-8);
    data.SetFitFraction1(g, 0, 0.3 + g * 1e-5);
    data.SetFitFraction2(g, 0, 0.7 - g * 1e-5);
    data.SetFitNumberParticles(g, 0, 2.0 + g * 1e-3);
    data.SetFitStructureParam(g, 0, 5.0);
    data.SetChi(g, 0, 1234.0 + g);
  }
}

}  // namespace bench_support
