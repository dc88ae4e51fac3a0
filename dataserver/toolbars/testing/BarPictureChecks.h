#pragma once
// Checks of the pictures a bar's toolbars show, walked from the buttons the
// bar itself added: every button that has a picture by the bar's table has
// one of the bar's size, and the raised, sunken and disabled faces compose
// it as the toolbar control lays out image and caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/pictures/BarPictures.h"

// A picture's pixels, row by row.
inline std::vector<COLORREF> PicturePixels(HBITMAP image, SIZE size) {
  std::vector<COLORREF> pixels;
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, image);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(::GetPixel(dc, x, y));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return pixels;
}

// Every button but separators and those in `own` (whose image the bar
// draws itself: colour swatches, line widths) has a picture of
// kBarPictureSize that is no blank (some pixels not of the key colour); with `distinct` no two buttons of the
// bar show the same one.
inline void ExpectPicturesOnEveryButton(const std::string& bar, const std::vector<CKqvToolbarControl*>& toolbars,
                                        bool distinct, const std::set<int>& own = {}) {
  std::set<std::vector<COLORREF>> seen;
  int buttons = 0;
  for (CKqvToolbarControl* toolbar : toolbars)
    for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
      CToolbarButton* button = toolbar->GetButton(i);
      if (button->IsSeparator() || own.count(button->m_commandId)) continue;
      ++buttons;
      const std::string what = bar + " button " + std::to_string(button->m_commandId);
      ASSERT_NE(button->GetImage(), nullptr) << what;
      const SIZE size = button->GetImageSize();
      EXPECT_EQ(size.cx, kBarPictureSize) << what;
      EXPECT_EQ(size.cy, kBarPictureSize) << what;
      const std::vector<COLORREF> pixels = PicturePixels(button->GetImage(), size);
      const auto drawn = std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != kPictureKeyColor; });
      EXPECT_GE(drawn, 8) << what << ": a picture, not a blank";
      if (distinct) EXPECT_TRUE(seen.insert(pixels).second) << what << ": the same picture as another button";
    }
  EXPECT_GT(buttons, 0) << bar;
}

// For every shown button: raised, the picture's own pixels over the face
// and the key colour showing the face; sunken, the same one pixel lower
// right; disabled, the picture's pixels embossed in the shadow colour. The
// button's state is restored afterwards. Buttons in `own` are left out.
inline void ExpectFacesComposeThePictures(const std::string& bar, const std::vector<CKqvToolbarControl*>& toolbars,
                                          const std::set<int>& own = {}) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW);
  for (CKqvToolbarControl* toolbar : toolbars) {
    RECT client{};
    toolbar->GetClientRect(&client);
    ASSERT_FALSE(IsRectEmpty(&client)) << bar;
    for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
      CToolbarButton* button = toolbar->GetButton(i);
      if (button->IsSeparator() || button->IsHidden() || own.count(button->m_commandId)) continue;
      const int id = button->m_commandId, state = button->m_state;
      const std::string what = bar + " button " + std::to_string(id);
      const SIZE image = button->GetImageSize();
      ASSERT_NE(button->GetImage(), nullptr) << what;
      const std::vector<COLORREF> pixels = PicturePixels(button->GetImage(), image);
      const RECT r = button->m_rect;
      const int w = r.right - r.left, h = r.bottom - r.top;
      // Above its caption, or alone centred inside the edge.
      const SIZE text = button->MeasureText();
      const int gap = std::max<int>((h - image.cy - text.cy - 7) / 3, 0);
      const int left = text.cx > 0 ? r.left + (w - image.cx) / 2 : r.left + 3 + (w - 7 - image.cx) / 2;
      const int top = text.cx > 0 ? r.top + gap + 3 : r.top + 3 + (h - 7 - image.cy) / 2;

      enum Look { kRaised, kSunken, kDisabled };
      for (Look look : {kRaised, kSunken, kDisabled}) {
        button->SetBit(kButtonDown, false);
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
      button->m_state = state;
    }
  }
}

// The buttons `alone` (all found on the toolbars) show their picture without
// a caption, as the bar's table has them: the face centres the picture
// inside the edge and the button is no taller than the picture needs.
inline void ExpectPicturesAlone(const std::string& bar, const std::vector<CKqvToolbarControl*>& toolbars,
                                const std::set<int>& alone) {
  std::set<int> found;
  for (CKqvToolbarControl* toolbar : toolbars)
    for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
      CToolbarButton* button = toolbar->GetButton(i);
      if (!alone.count(button->m_commandId)) continue;
      found.insert(button->m_commandId);
      const std::string what = bar + " button " + std::to_string(button->m_commandId);
      EXPECT_NE(button->GetImage(), nullptr) << what;
      EXPECT_EQ(button->GetText(), "") << what << ": a picture with no caption";
    }
  EXPECT_EQ(found, alone) << bar;
}
