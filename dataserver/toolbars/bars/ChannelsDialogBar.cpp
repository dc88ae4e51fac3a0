/*
 * Shows either a colour selector or a column of check boxes, depending on whether the recording is
 * spectral. RebuildCheckBoxes brings the boxes into line with the store and the colour table, and
 * CalcLayout then picks its branch by whether boxes exist. A click comes back through OnCmdMsg,
 * which writes the check states to the table, has the store apply them and forwards the command.
 * The store and the table are fetched through the image data pipe on each use and not kept.
 */
#include "dataserver/toolbars/bars/ChannelsDialogBar.h"

#include <algorithm>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/TitledBarLayout.h"

IMPLEMENT_DYNCREATE(CChannelsDialogBar, CDialogBarWithPipes)

CChannelsDialogBar::~CChannelsDialogBar() {
  // The child windows are destroyed here, while their control objects still exist; the base
  // destructor that destroys the bar's window runs only after the members are gone.
  for (auto& check : m_checks) check->DestroyWindow();
  m_checks.clear();
  m_selector.DestroyWindow();
}

CImageDataStore* CChannelsDialogBar::Store() {
  CImageDataStore* store = nullptr;
  if (!ImageDataPipe().GetMainImageStore(reinterpret_cast<LinkWord>(&store))) return nullptr;
  return store;
}

bool CChannelsDialogBar::IsSpectral() {
  CImageDataStore* store = Store();
  return store && store->IsSpectral();
}

BOOL CChannelsDialogBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CDialogBarWithPipes::Create(parent, style, id)) return FALSE;
  if (!m_selector.CreateIn(this, kChannelColorSelectId, nullptr)) return FALSE;
  m_selector.ConnectPipes(&ImageDataPipe(), &PredefinedColorsPipe());
  if (!m_title.Measure(this)) return FALSE;
  // This fails without a store or colour table, and Create fails with it, so the image data pipe
  // has to be connected before Create is called.
  return RebuildCheckBoxes();
}

BOOL CChannelsDialogBar::SetChannelCount(int count) {
  m_selector.SetChannelCount(count);
  const BOOL ok = RebuildCheckBoxes();
  // The layout is repeated even after a failed rebuild, because the number of boxes and the
  // selector's count may have changed already.
  RepeatLayout();
  return ok;
}

BOOL CChannelsDialogBar::RebuildCheckBoxes() {
  if (!m_hWnd) return FALSE;
  CChannelColorTable* table = nullptr;
  CImageDataStore* store = Store();
  if (!store || !ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) || !table) return FALSE;
  // A recording that is not spectral gives 0, so the last loop removes all boxes and CalcLayout
  // turns to the selector.
  const int count = store->IsSpectral() ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
  BOOL ok = TRUE;
  // Only missing boxes are created; existing ones are kept and relabelled below. They share one
  // command id, so OnCmdMsg cannot tell which was clicked and reads them all.
  while (ok && GetCheckBoxCount() < count) {
    auto check = std::make_unique<CButton>();
    ok = m_helper.CreateCheckBox(check.get(), kChannelColorSelectId, 0, 0, 0) != nullptr;
    if (ok) m_checks.push_back(std::move(check));
  }
  m_checkRect = RECT{};
  for (int i = 0; ok && i < count; ++i) {
    CSafeString name;
    table->GetChannelName(name, i);
    m_checks[i]->SetWindowText(name);
    m_checks[i]->SetCheck(table->GetChannelColor(i) != 0 ? BST_CHECKED : BST_UNCHECKED);
    RECT text{};
    // The smallest cell is 15 by 15, also for a channel without a name. A name measuring 40 by 13
    // gives 60 by 15, and the largest width and height become the common cell of all boxes.
    SIZE size{15, 15};
    if (!name.IsEmpty() && MeasureTextInWindow(name, this, &text, nullptr, 0))
      size = SIZE{text.right - text.left + 20, std::max<LONG>(text.bottom - text.top, 15)};
    m_checkRect.right = std::max<LONG>(m_checkRect.right, size.cx);
    m_checkRect.bottom = std::max<LONG>(m_checkRect.bottom, size.cy);
  }
  while (GetCheckBoxCount() > count) {
    m_checks.back()->DestroyWindow();
    m_checks.pop_back();
  }
  // Failures above clear ok instead of returning, so that the table obtained at the top is
  // released on this path too.
  table->DropUse();
  return ok;
}

COLORREF CChannelsDialogBar::GetChannelDisplayColor(double factor, int channel) {
  const COLORREF color = IsSpectral() ? RGB(255, 255, 255) : m_selector.GetChannelColor(channel);
  // The product is cut to a whole number and then clamped: a component of 255 at factor 0.5
  // becomes 127, and a factor above 1 stops at 255.
  auto scale = [&](int shift) { return std::clamp(static_cast<int>(((color >> shift) & 0xFF) * factor), 0, 255); };
  return RGB(scale(0), scale(8), scale(16));
}

BOOL CChannelsDialogBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // Only a real click passes: the framework also sends command-state updates and handler queries
  // through here, with another code or with non-null pointers, and those go to the base class.
  if (id == kChannelColorSelectId && code == 0 && !extra && !handlerInfo) {
    if (IsSpectral()) {
      CChannelColorTable* table = nullptr;
      if (ImageDataPipe().GetChannelColorTable(reinterpret_cast<LinkWord>(&table)) && table) {
        for (int i = 0; i < GetCheckBoxCount(); ++i)
          if (m_checks[i]->m_hWnd)
            table->SetChannelColor(i, m_checks[i]->GetCheck() == BST_CHECKED ? RGB(255, 255, 255) : 0);
        table->DropUse();
      }
      // The table is complete by now, so the store applies the new colours before the frame
      // receives the command.
      if (CImageDataStore* store = Store()) store->ApplyChannelColors();
    }
    m_helper.ForwardCommand(this, kChannelColorSelectId, 0, FALSE);
    return TRUE;
  }
  return CDialogBarWithPipes::OnCmdMsg(id, code, extra, handlerInfo);
}

CSize CChannelsDialogBar::CalcLayout(int minWidth, int minHeight) {
  m_selectorRect = m_checkColumn = RECT{};
  const SIZE check{m_checkRect.right, m_checkRect.bottom};
  if (GetCheckBoxCount() > 0) {
    CTitledBarLayout layout(minWidth, {m_title.GetSize(), check});
    m_title.m_rect = layout.Title();
    const SIZE column{check.cx, check.cy * GetCheckBoxCount()};
    m_checkColumn = layout.Next(column, 4);
    return layout.Finish(minHeight);
  }
  RECT need{};
  m_selector.CalcSize(&need);
  const SIZE selector{need.right, need.bottom};
  CTitledBarLayout layout(minWidth, {m_title.GetSize(), selector});
  m_title.m_rect = layout.Title();
  m_selectorRect = layout.Next(selector, 4);
  const CSize size = layout.Finish(minHeight);
  // The selector takes up spare height: if it ends at 100 and the bar is 200 high, its bottom
  // moves to 196, leaving a margin of 4.
  if (size.cy > m_selectorRect.bottom + 4) m_selectorRect.bottom = size.cy - 4;
  return size;
}

LRESULT CChannelsDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    CalcLayout(LOWORD(lParam), HIWORD(lParam));
    PlaceBarControl(m_selector, m_selectorRect);
    for (int i = 0; i < GetCheckBoxCount(); ++i) {
      RECT row = m_checkColumn;
      // Rows follow each other without a gap: with cells 15 high and a column starting at 30, box
      // 2 covers 60 to 75.
      row.top = m_checkColumn.top + i * m_checkRect.bottom;
      row.bottom = row.top + m_checkRect.bottom;
      PlaceBarControl(*m_checks[i], IsRectEmpty(&m_checkColumn) ? RECT{} : row);
    }
    Invalidate(TRUE);
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CDialogBarWithPipes::WindowProc(message, wParam, lParam);
    m_title.Paint(this, nullptr);
    return result;
  }
  return CDialogBarWithPipes::WindowProc(message, wParam, lParam);
}
