#pragma once
// The state of one print job as the view's printing steps see it: the page
// range, the current page, the area to draw in, the PDF it goes to, the
// copies and the printer's settings.
#include "platform/afx/Rect.h"
#include "platform/afx/String.h"
#include "platform/win/gdi/GdiTypes.h"

class CPrintInfo {
 public:
  void SetMinPage(UINT page) { m_nMinPage = page; }
  void SetMaxPage(UINT page) { m_nMaxPage = page; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
  UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

  BOOL m_bPreview = FALSE;
  BOOL m_bDirect = FALSE;          // no print dialog
  BOOL m_bContinuePrinting = TRUE;  // OnPrepareDC may clear it to end a job of unknown length
  // The job is printed by an active document (COleDocObjectItem::OnPrint)
  // in one OnPrint call, without a printer DC of the view's; it clears
  // m_bContinuePrinting when it fails.
  BOOL m_bDocObject = FALSE;
  UINT m_nCurPage = 1;
  UINT m_nFromPage = 0;
  UINT m_nToPage = 0;
  CRect m_rectDraw;  // the printable area of the page, device pixels
  LPVOID m_lpUserData = nullptr;
  CString m_strPageDesc = "Page %u";
  CString m_strOutput;  // the PDF file; asked for through the print dialog when empty
  UINT m_nCopies = 1;   // copies of each page, as the print dialog chose
  // The printer's settings the print dialog chose (paper, orientation);
  // without them the printer's defaults.
  BOOL m_bHasDevMode = FALSE;
  DEVMODEA m_devMode{};

 private:
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = 0xFFFF;
};
