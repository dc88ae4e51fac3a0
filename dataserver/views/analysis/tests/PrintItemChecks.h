#pragma once
// Checks every diagram pane's print item shares: one item, whose print
// properties open as a menu, and whose copied picture is the pane at its
// preferred size at least; a one-pane clipboard picture at its view's scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/drawing/testing/MetafilePicture.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/afx/Dc.h"
#include "platform/win/UiService.h"

// Item 0 opens the print properties' menu (left without a choice), item 1
// opens nothing.
inline void ExpectPrintMenuOnItemZeroOnly(CRecordingView& pane, CWnd* owner) {
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(pane.DrawPageItem(1, owner, 5, 5));
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "one item";
  EXPECT_FALSE(pane.DrawPageItem(0, owner, 5, 5)) << "the menu was left without a choice";
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Menu);
}

// At a small and a large pane size the picture is `factor` times the pane
// widened to `preferred`, at scale `factor`, flagged a diagram; one picture.
inline void ExpectDiagramPicture(CRecordingView& pane, const RECT& preferred, int factor) {
  for (const SIZE size : {SIZE{100, 60}, SIZE{900, 700}}) {
    ASSERT_TRUE(pane.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE));
    RECT client{}, picture{};
    ::GetClientRect(pane.m_hWnd, &client);
    double scale = 0;
    DWORD flags = 7;
    ASSERT_TRUE(pane.CalcMetafileExtent(0, &picture, &scale, &flags)) << size.cx;
    EXPECT_EQ(picture.right, factor * std::max(client.right, preferred.right - preferred.left)) << size.cx;
    EXPECT_EQ(picture.bottom, factor * std::max(client.bottom, preferred.bottom - preferred.top)) << size.cx;
    EXPECT_DOUBLE_EQ(scale, factor);
    EXPECT_EQ(flags, 0u) << "a diagram, not an image";
    EXPECT_FALSE(pane.CalcMetafileExtent(1, &picture, &scale, &flags));
  }
}

// The view's pictures in the program's own clipboard format (what the print
// sheet pastes): one per print item, `items` in all, each with something
// drawn on it. A picture the view claims but no pane draws is blank.
inline void ExpectOwnFormatPicturesAreThePrintItems(CRecordingView& view, int items) {
  int printed = 0;
  for (const RECT page{0, 0, 2000, 1500};; ++printed) {
    RECT rect{};
    double sx = 1, sy = 1;
    int keep = 0, scaled = 0;
    if (printed > 16 || !view.CalcPrintLayout(printed, &page, &rect, &sx, &sy, &keep, &scaled)) break;
  }
  EXPECT_EQ(printed, items) << "print items";
  CClipboardRecordBlock block;
  ASSERT_TRUE(view.FillDataObject(&block));
  int pictures = 0;
  for (int i = 0;; ++i) {
    HENHMETAFILE metafile = nullptr;
    CClipboardRecordBlock::Values values;
    if (!block.GetMetafile(i, &metafile, &values)) break;
    ++pictures;
    DibCanvas played(300, 200, 24);
    played.Fill(RGB(1, 2, 3));
    const RECT all{0, 0, 300, 200};
    EXPECT_TRUE(::PlayEnhMetaFile(played.Dc(), metafile, &all)) << "picture " << i;
    ::DeleteEnhMetaFile(metafile);
    EXPECT_LT(played.Count(0, 0, 300, 200, RGB(1, 2, 3)), 300 * 200) << "picture " << i << " is drawn";
  }
  EXPECT_EQ(pictures, items);
}

// The pane's share of a played clipboard picture (its window rectangle at
// `at` in the picture, one picture pixel a window pixel) shows the pane's
// image as the pane shows it, stretched into the share with its aspect
// kept and centred: compared on a grid of points away from pixel edges.
inline void ExpectPaneImageFillsItsShare(CRecordingView& pane, const DibCanvas& played, POINT at) {
  RECT image{}, area{}, shown{}, client{};
  ::GetClientRect(pane.m_hWnd, &client);
  pane.GetImageArea(&area);
  ASSERT_TRUE(pane.CalcImageRect(&image));
  ASSERT_TRUE(::IntersectRect(&shown, &image, &area));
  const int pw = shown.right - shown.left, ph = shown.bottom - shown.top;
  HBITMAP rendered = pane.RenderPartToBitmap(TRUE, shown);
  ASSERT_NE(rendered, nullptr);
  DibCanvas truth(pw, ph, 24);
  HDC source = ::CreateCompatibleDC(truth.Dc());
  HGDIOBJ old = ::SelectObject(source, rendered);
  ::BitBlt(truth.Dc(), 0, 0, pw, ph, source, 0, 0, SRCCOPY);
  ::SelectObject(source, old);
  ::DeleteDC(source);
  ::DeleteObject(rendered);
  // The largest rectangle of the image's aspect in the share, centred.
  const int w = client.right, h = client.bottom;
  int fw = w, fh = h;
  if (static_cast<long long>(pw) * h > static_cast<long long>(ph) * w) fh = ph * w / pw;
  else fw = pw * h / ph;
  const int left = at.x + (w - fw) / 2, top = at.y + (h - fh) / 2;
  ASSERT_GT(fw, 2 * pw) << "the share is larger than the image: it is stretched";
  int same = 0, all = 0;
  for (int j = 0; j < ph; ++j)
    for (int i = 0; i < pw; ++i, ++all) {
      const int x = left + static_cast<int>((i + 0.5) * fw / pw), y = top + static_cast<int>((j + 0.5) * fh / ph);
      same += played.At(x, y) == truth.At(i, j);
    }
  EXPECT_GE(same, all * 95 / 100) << same << " of " << all << " image pixels";
}

// A clipboard picture of one pane alone is that pane's own print picture
// at `scale` in the picture's extents: both played at one picture pixel a
// window pixel, pixel for pixel.
inline void ExpectPictureIsThePaneAtScale(CRecordingView& pane, const METAFILEPICT& copied, double scale) {
  ASSERT_NE(copied.hMF, nullptr);
  const int w = copied.xExt / 10, h = copied.yExt / 10;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  HDC recorder = ::CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  ::SetMapMode(recorder, MM_ANISOTROPIC);
  ::SetWindowOrgEx(recorder, 0, 0, nullptr);
  ::SetWindowExtEx(recorder, copied.xExt, copied.yExt, nullptr);
  const RECT whole{0, 0, copied.xExt, copied.yExt};
  {
    CDC dc(recorder);
    EXPECT_TRUE(pane.DrawToMetafile(&dc, 0, &whole, scale, scale));
  }
  METAFILEPICT own{MM_ANISOTROPIC, copied.xExt, copied.yExt, ::CloseMetaFile(recorder)};
  ASSERT_NE(own.hMF, nullptr);
  DibCanvas played(w, h, 24), truth(w, h, 24);
  ASSERT_TRUE(PlayMetafilePicture(played, copied));
  ASSERT_TRUE(PlayMetafilePicture(truth, own));
  ::DeleteMetaFile(own.hMF);
  int differing = 0, ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      differing += played.At(x, y) != truth.At(x, y);
      ink += truth.At(x, y) != RGB(255, 255, 255);
    }
  EXPECT_GT(ink, 0) << "the pane draws something";
  EXPECT_EQ(differing, 0) << "of " << w * h << " pixels";
}
