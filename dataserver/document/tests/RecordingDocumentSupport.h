#pragma once
// Shared pieces of the recording document tests: a session root that
// records what documents ask of it, the data server's application with
// every box answered from a script and recorded, and a filled main image.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/document/JobList.h"
#include "dataserver/document/RegionPixelBlock.h"
#include "interfaces/dataserver/RegionMask.h"
#include "platform/afx/DocTemplate.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/WinGdi.h"

class SessionDouble : public IRecordingSession {
 public:
  int GetSavePrompt() override { return savePrompt; }
  DWORD GetDisplayOption() override { return displayOption; }
  CDocTemplate* GetRecordingTemplate() override { return docTemplate; }
  BOOL SaveDocumentToDatabase(CRecordingDocument*) override {
    ++saves;
    return saveResult;
  }
  BOOL SaveDocumentToNewRecord(CRecordingDocument*) override {
    ++newRecordSaves;
    return TRUE;
  }
  LONG SaveDocumentToNamedDatabase(CRecordingDocument*, const char* database, const char* record) override {
    namedSave = std::string(database) + "|" + record;
    return 7;
  }
  BOOL CopyDocumentRegion(CRecordingDocument*, const LONG*, CRecordingDocument* source, const LONG*,
                          const LONG*) override {
    copiedFrom = source;
    return TRUE;
  }
  BOOL ExportDocument(CRecordingDocument*, LONG, const char* file, BOOL, BOOL, LONG, LONG, BOOL, LONG, LONG,
                      LONG) override {
    exported = file;
    return TRUE;
  }
  CJobList* GetJobList() override { return &jobs; }
  // The topography series asked for; no window is made.
  CRecordingDocument* RunTopographySeries(CRecordingDocument* source,
                                          std::shared_ptr<CTopographySeries> series) override {
    topographySeriesFrom = source;
    topographySeries = std::move(series);
    return nullptr;
  }
  BOOL AcceptsReuseRequest() override { return acceptsRequest; }
  BOOL AcceptsReusedFeature(ReusedFeature feature) override {
    asked.push_back(feature);
    return feature != refused;
  }
  void ApplyScanParameters(COleRecording* recording) override { applied = recording; }
  // The session's end of a document's current-recording link: what it took over.
  struct CurrentRecordingEnd : ICurrentRecordingLink {
    explicit CurrentRecordingEnd(SessionDouble& owner) : session(owner) {}
    LinkResult TakeOverRecording(LinkWord recording) override {
      session.applied = reinterpret_cast<COleRecording*>(recording);
      return 1;
    }
    SessionDouble& session;
  } currentRecording{*this};
  void* OnViewRequest(CRecordingDocument* document, int request, void* argument) override {
    requests.emplace_back(document, request, argument);
    return &requests.back();
  }
  LONG RecordDocument(CRecordingDocument* document, void* argument) override {
    requests.emplace_back(document, -1, argument);
    return 11;
  }
  // The size and first pixel of each bitmap handed over.
  BOOL TakeBitmap(CRecordingDocument*, HBITMAP bitmap) override {
    BITMAP info{};
    ::GetObjectA(bitmap, sizeof info, &info);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF first = ::GetPixel(dc, 0, 0);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    bitmaps.push_back({info.bmWidth, info.bmHeight, first});
    return takesBitmaps;
  }
  void OnDisplayChanged() override { ++displayChanges; }
  void OnDocumentChanged(CRecordingDocument*) override { ++documentChanges; }
  BOOL IsDisplayModeAllowed(LONG mode, BOOL report) override {
    permissions.emplace_back(mode, report);
    return mode != refusedMode;
  }
  BOOL CreateSubsetRecording(CRecordingDocument*, const CGalleryExtractParameters& subset) override {
    subsets.push_back(subset);
    return TRUE;
  }
  CRecordingDocument* RunRenderSeries(CRecordingDocument*, IRenderSeries* series,
                                      const RenderSeriesSettings& settings) override {
    return renderSeries ? renderSeries(series, settings) : nullptr;
  }
  // The region a view asks a sub-stack of: its rectangle and mask rows.
  BOOL CreateRegionSubStack(CRecordingDocument*, const RegionMask& region) override {
    const size_t bytes = RegionMaskBytes(region.rect.right - region.rect.left, region.rect.bottom - region.rect.top);
    const BYTE* bits = reinterpret_cast<const BYTE*>(region.bits);
    subStacks.push_back({region.rect, std::vector<BYTE>(bits, bits + (bits ? bytes : 0))});
    return TRUE;
  }

  int savePrompt = 1;
  DWORD displayOption = 0;
  BOOL saveResult = TRUE;
  CDocTemplate* docTemplate = nullptr;
  int saves = 0, newRecordSaves = 0, displayChanges = 0, documentChanges = 0;
  struct TakenBitmap {
    LONG width, height;
    COLORREF first;
  };
  std::vector<TakenBitmap> bitmaps;
  BOOL takesBitmaps = TRUE;
  std::string namedSave, exported;
  CRecordingDocument* copiedFrom = nullptr;
  CJobList jobs;
  BOOL acceptsRequest = TRUE;
  ReusedFeature refused = static_cast<ReusedFeature>(-1);
  std::vector<ReusedFeature> asked;
  CRecordingDocument* topographySeriesFrom = nullptr;
  std::shared_ptr<CTopographySeries> topographySeries;
  COleRecording* applied = nullptr;
  LONG refusedMode = -1;                         // the options refuse this display mode
  std::vector<std::pair<LONG, BOOL>> permissions;  // (display mode, report) asked
  // (document, request number or -1 for a recording, argument)
  std::deque<std::tuple<CRecordingDocument*, int, void*>> requests;
  std::vector<CGalleryExtractParameters> subsets;  // the size reductions asked for
  // Answers the render series runs (the series is the caller's only during the call).
  std::function<CRecordingDocument*(IRenderSeries*, const RenderSeriesSettings&)> renderSeries;
  struct SubStackRequest {
    RECT rect;
    std::vector<BYTE> bits;  // rows of 32-bit words, lowest bit first
    // Whether pixel (x, y) of the rectangle is inside the region.
    bool Inside(LONG x, LONG y) const {
      const size_t row = RegionMaskRowBytes(rect.right - rect.left);
      return (bits[static_cast<size_t>(y) * row + static_cast<size_t>(x / 8)] >> (x % 8)) & 1;
    }
  };
  std::vector<SubStackRequest> subStacks;  // the region sub-stacks asked for
};

// A scan job whose state the test sets.
class JobDouble : public IBackgroundJob {
 public:
  JobDouble(bool live, const char* name) : live_(live), name_(name) {}
  LONG AddRef() override { return ++uses; }
  LONG Release() override { return --uses; }
  DWORD Stop(DWORD timeout) override {
    stoppedWith = timeout;
    finished = true;
    running = false;
    return 0;
  }
  BOOL RequestStop() override { return stopRequested = true; }
  BOOL IsFinished() const override { return finished; }
  const char* GetName() override { return name_; }
  BOOL IsLiveDisplay() override { return live_; }
  BOOL IsRunning() override { return running; }
  BOOL IsStopAtExit() override { return stopAtExit; }

  LONG uses = 1;  // the test's own
  bool finished = false, running = true, stopRequested = false, stopAtExit = true;
  DWORD stoppedWith = 0;

 private:
  bool live_;
  const char* name_;
};

class RecordingDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    yrel::platform::TakeUiCalls();
    yrel::platform::SetUiResponder([this](const yrel::platform::UiCall&) {
      yrel::platform::UiAnswer answer;
      answer.result = answer_;
      return answer;
    });
    app_ = std::make_unique<CDarvoApp>("Recording document test");
  }
  void TearDown() override {
    app_.reset();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  // The texts of the boxes shown since the last call.
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& call : yrel::platform::TakeUiCalls()) texts.push_back(call.text);
    return texts;
  }
  // A main image of 16-bit samples: the value of a sample is its position
  // x + 10 y + 100 z + 1000 t + 10000 c.
  static CImageDataStore* Fill(CRecordingDocument& document, int channels, int times, int planes, int lines,
                               int samples, int type = kImageType16Bit) {
    CImageDataStore* store = nullptr;
    EXPECT_EQ(document.GetMainStore(&store), 1);
    std::vector<int> types(static_cast<size_t>(channels), type);
    EXPECT_TRUE(store->Allocate(channels, times, planes, lines, samples, types.data(), 0, nullptr));
    std::vector<WORD> line(static_cast<size_t>(samples));
    for (int c = 0; c < channels; ++c)
      for (int t = 0; t < times; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < lines; ++y) {
            for (int x = 0; x < samples; ++x) line[x] = static_cast<WORD>(x + 10 * y + 100 * z + 1000 * t + 10000 * c);
            if (type == kImageType16Bit || type == kImageType12Bit)
              store->WriteLine(c, t, z, y, samples, type, line.data());
          }
    return store;
  }

  int answer_ = IDOK;
  std::unique_ptr<CDarvoApp> app_;
};
