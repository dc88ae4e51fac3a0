#pragma once
// A print sheet in a frame window with the PDF printer, blocks of the own
// image data format built record by record, and pictures of known colours.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "dataserver/views/print/PrintDocument.h"
#include "dataserver/views/print/PrintView.h"
#include "dataserver/views/print/SurfaceArchive.h"
#include "platform/afx/Afx.h"
#include "platform/base/MulDiv.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

// A picture of `pixelsWide` x `pixelsHigh` screen pixels filled with one colour.
inline HENHMETAFILE FilledPicture(COLORREF colour, int pixelsWide = 40, int pixelsHigh = 20) {
  RECT frame{0, 0, MulDiv(pixelsWide, 2540, 96), MulDiv(pixelsHigh, 2540, 96)};
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT all{0, 0, pixelsWide, pixelsHigh};
  FillRect(recorder, &all, brush);
  DeleteObject(brush);
  return CloseEnhMetaFile(recorder);
}

inline CClipboardRecordBlock::Values Sized(int width, int height, int printWidth = -1, int printHeight = -1,
                                           int keepAspect = 0) {
  CClipboardRecordBlock::Values v;
  v.width = width, v.height = height, v.scaledWidth = printWidth, v.scaledHeight = printHeight, v.tag = keepAspect;
  return v;
}

// A surface archive of a width x height plane with a recognisable tilt,
// drawn in `mode` (the filled surface by default).
inline void WriteSurface(CParameterArchive& archive, int width, int height, double tilt = 30.0,
                         int mode = CPseudo3dRenderer::eSurfaceFilled) {
  CPseudo3dRenderer renderer;
  renderer.SetTipAngle(TRUE, tilt);
  renderer.SetSurfaceMode(mode);
  CRender3dProperties properties;
  properties.backgroundColor = RGB(1, 2, 3);
  SurfacePicture picture;
  picture.surfaceRect = RECT{0, 0, width, height};
  picture.sampleWidth = width, picture.sampleHeight = height;
  for (int i = 0; i < width * height; ++i) picture.samples.push_back(static_cast<BYTE>(i));
  archive.StartWriting();
  ExchangeSurface(archive, renderer, properties, picture);
}

// Owns a built block until the test ends.
class BuiltBlock {
 public:
  explicit BuiltBlock(const std::function<void(CClipboardRecordBlock&)>& fill) {
    CClipboardRecordBlock block;
    fill(block);
    format = block.GetFormat();
    handle = block.Detach();
  }
  ~BuiltBlock() {
    if (handle) GlobalFree(handle);
  }
  UINT format = 0;
  HGLOBAL handle = nullptr;
};

// The test owns the document: it is not deleted with its last view.
struct KeptDocument : CPrintDocument {
  KeptDocument() { m_bAutoDelete = FALSE; }
};

class SheetTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    window = new CFrameWnd;
    ASSERT_TRUE(window->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    ::MoveWindow(window->m_hWnd, 0, 0, 700, 900, TRUE);
    view = NewSheet(window);
    ASSERT_TRUE(view);
  }
  void TearDown() override {
    if (::IsWindow(window->m_hWnd)) window->DestroyWindow();
    for (CFrameWnd* other : others)
      if (::IsWindow(other->m_hWnd)) other->DestroyWindow();
    ReportingTest::TearDown();
  }
  CPrintView* NewSheet(CFrameWnd* parent) {
    auto* sheet = new CPrintView;
    RECT client{};
    ::GetClientRect(parent->m_hWnd, &client);
    if (!sheet->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, parent, AFX_IDW_PANE_FIRST, nullptr)) return nullptr;
    document.AddView(sheet);
    sheet->CalcPageLayout();
    return sheet;
  }
  CPrintView* SecondSheet() {
    auto* other = new CFrameWnd;
    others.push_back(other);
    if (!other->LoadFrame(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return nullptr;
    ::MoveWindow(other->m_hWnd, 720, 0, 700, 900, TRUE);
    return NewSheet(other);
  }
  // The screen point of a page point.
  POINT OnScreen(int x, int y) const {
    POINT p{};
    view->PageToScreen(reinterpret_cast<int*>(&p.x), reinterpret_cast<int*>(&p.y), &x, &y);
    return p;
  }

  CFrameWnd* window = nullptr;
  std::vector<CFrameWnd*> others;
  CPrintView* view = nullptr;
  KeptDocument document;
};
