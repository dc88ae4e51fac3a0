#pragma once
// A frame whose image host stops answering while the frame is drawn: the
// render answers the host's code, and the frame's picture is stored all the
// same (a Present without a new Render shows it).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dataserver/render3d/software/tests/FrameTestSupport.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"
#include "dataserver/render3d/testing/RecordingProgress.h"

namespace yrel::testing {

// Makes the host fail from the first tile on.
class HostFailingProgress : public CRecordingProgress {
 public:
  STDMETHODIMP Advance(double delta) override {
    if (host) host->failing = "GetProcessId";
    return CRecordingProgress::Advance(delta);
  }
  ForeignImageProvider* host = nullptr;
};

// Renders through `host` (whose failure code is set) with a progress that
// makes it fail, and compares what is then presented with `expected`.
inline void ExpectTheFrameFailsWithTheHostsCodeAndItsPictureStored(ForeignImageProvider* host,
                                                                   const CRenderPropertyData& settings,
                                                                   const std::vector<uint32_t>& expected, int width,
                                                                   int height) {
  host->failing = nullptr;
  CComObject<HostFailingProgress>* progress = nullptr;
  ASSERT_EQ(CComObject<HostFailingProgress>::CreateInstance(&progress), S_OK);
  progress->AddRef();
  progress->host = host;
  progress->put_Total(1.0);
  CSoftwareRendererSet set;
  EXPECT_EQ(set.Render(host, progress, nullptr, &settings), host->failure);
  EXPECT_EQ(GetRecordedError(), host->failure);
  EXPECT_GT(progress->steps.load(), 0);
  progress->Release();
  // The frame's picture was stored before the host was asked for its extents.
  HRESULT hr = E_FAIL;
  EXPECT_EQ(RenderPicture(set, host, settings, width, height, &hr, nullptr, false), expected);
  EXPECT_EQ(hr, S_OK);
}

}  // namespace yrel::testing
