// The bars' buttons show the module's pictures: every button of each bar's
// own toolbars has one of the bar's picture size, each its own, and the
// raised, sunken and disabled faces compose it as the toolbar control does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"

namespace {

// A picture's pixels, row by row.
std::vector<COLORREF> PicturePixels(HBITMAP image, SIZE size) {
  std::vector<COLORREF> pixels;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, image);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(::GetPixel(dc, x, y));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return pixels;
}

struct Bar {
  const char* name;
  CDialogBarWithPipes* bar;
  std::vector<CKqvToolbarControl*> toolbars;
};

class BarPicturesTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(AddButtonPictureResources());
    host = BarHostFrame::Open(RECT{10, 10, 610, 900});
    ASSERT_NE(host, nullptr);
    for (const Bar& b : bars) {
      ASSERT_TRUE(host->AddBar(b.bar, false, false)) << b.name;
      ASSERT_TRUE(host->ShowBar(b.bar, TRUE)) << b.name;
    }
    Pump();
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }

  BarHostFrame* host = nullptr;
  CDialogBarSelectDialogBar select;
  CDisplayDialogBar display;
  const std::vector<Bar> bars = {
      {"Select", &select, {&select.m_tools, &select.m_files}},
      {"Display", &display, {&display.m_toolbar}},
  };
};

TEST_F(BarPicturesTest, EveryButtonOfTheBarsHasItsOwnPictureOfTheBarsSize) {
  for (const Bar& b : bars) {
    std::set<std::vector<COLORREF>> seen;
    int buttons = 0;
    for (CKqvToolbarControl* toolbar : b.toolbars)
      for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
        CToolbarButton* button = toolbar->GetButton(i);
        if (button->IsSeparator()) continue;
        ++buttons;
        const std::string what = std::string(b.name) + " button " + std::to_string(button->m_commandId);
        ASSERT_NE(button->GetImage(), nullptr) << what;
        const SIZE size = button->GetImageSize();
        EXPECT_EQ(size.cx, kBarPictureSize) << what;
        EXPECT_EQ(size.cy, kBarPictureSize) << what;
        const std::vector<COLORREF> pixels = PicturePixels(button->GetImage(), size);
        std::set<COLORREF> colors(pixels.begin(), pixels.end());
        colors.erase(kPictureKeyColor);
        EXPECT_GE(colors.size(), 2u) << what << ": a picture, not a blank";
        EXPECT_TRUE(seen.insert(pixels).second) << what << ": the same picture as another button";
      }
    EXPECT_GT(buttons, 0) << b.name;
  }
}

// The picture sits in the face as the toolbar control lays out image and
// caption: its own pixels over the face, the key colour showing the face,
// one pixel lower right when sunken, and embossed in the shadow colour when
// disabled.
TEST_F(BarPicturesTest, RaisedSunkenAndDisabledFacesShowThePictureAsTheBarsDrawThem) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  for (const Bar& b : bars)
    for (CKqvToolbarControl* toolbar : b.toolbars) {
      RECT client{};
      toolbar->GetClientRect(&client);
      ASSERT_FALSE(IsRectEmpty(&client)) << b.name;
      for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
        CToolbarButton* button = toolbar->GetButton(i);
        if (button->IsSeparator() || button->IsHidden()) continue;
        const int id = button->m_commandId;
        const std::string what = std::string(b.name) + " button " + std::to_string(id);
        const SIZE image = button->GetImageSize();
        const std::vector<COLORREF> pixels = PicturePixels(button->GetImage(), image);
        const RECT r = button->m_rect;
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int gap = std::max<int>((h - image.cy - button->MeasureText().cy - 7) / 3, 0);
        const int left = r.left + (w - image.cx) / 2, top = r.top + gap + 3;

        enum Look { kRaised, kSunken, kDisabled };
        for (Look look : {kRaised, kSunken, kDisabled}) {
          ASSERT_TRUE(toolbar->SetButtonPushed(id, look == kSunken));
          ASSERT_TRUE(toolbar->EnableButton(id, look != kDisabled));
          DibCanvas canvas(client.right, client.bottom);
          toolbar->PaintInto(canvas.Dc());
          const int shift = look == kSunken ? 1 : 0;
          int wrong = 0, shown = 0;
          for (int y = 0; y < image.cy; ++y)
            for (int x = 0; x < image.cx; ++x) {
              const COLORREF own = pixels[y * image.cx + x];
              if (own == kPictureKeyColor && look == kDisabled) continue;  // the emboss's highlight may fall here
              const COLORREF expected = own == kPictureKeyColor ? face : look == kDisabled ? shadow : own;
              const COLORREF got = canvas.At(left + x + shift, top + y + shift);
              wrong += got != expected;
              shown += own != kPictureKeyColor && got == expected;
            }
          EXPECT_EQ(wrong, 0) << what << " look " << look;
          EXPECT_GT(shown, 0) << what << " look " << look;
        }
        ASSERT_TRUE(toolbar->EnableButton(id, TRUE));
      }
    }
}

}  // namespace
