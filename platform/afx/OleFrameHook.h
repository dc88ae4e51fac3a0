#pragma once
// A container's frame while an item of one of its views is active in place:
// the frame's face to the object (IOleInPlaceFrame for the top-level frame,
// IOleInPlaceUIWindow for a document frame). It gives the object border
// space in the frame (the frame's panes shrink by it), puts the document's
// in-place container menu (its File and Window popups) into the object's
// shared menu and shows that menu, and while the object is active gives it
// the keys first, then the in-place container keys (ID_CANCEL_EDIT_CNTR on
// Esc), before the frame's own.
//
// Ownership: made by the active item for each frame and hooked into the
// frame (CFrameWnd::m_pNotifyHook) from activation to deactivation; the item
// deletes it. Threads: the window thread.
#include <vector>

#include "platform/afx/UnknownPart.h"
#include "platform/com/OleInPlace.h"

class CFrameWnd;
class COleClientItem;

class COleFrameHook : public CCmdTarget {
 public:
  COleFrameHook(CFrameWnd* frame, COleClientItem* item);
  ~COleFrameHook() override;

  // A reference to the frame's interface (IOleInPlaceFrame also for a document frame).
  IOleInPlaceFrame* GetInterface();
  // The active object's keys, then the container's in-place keys; TRUE when one took the message.
  BOOL OnPreTranslateMessage(MSG* message);
  // The frame's border changed: the active object lays out its bars again.
  void OnResizeBorder();
  // The object's user interface went: the frame's own menu and full space come back.
  void OnUIDeactivated();

  CFrameWnd* m_pFrameWnd;
  COleClientItem* m_pActiveItem;
  IOleInPlaceActiveObject* m_lpActiveObject = nullptr;  // one reference
  HMENU m_hMenuShared = nullptr;  // the object's shared menu while shown
  HACCEL m_hAccelTable = nullptr;  // the container's in-place keys (the template's)
  BOOL m_bTopLevel;

 protected:
  void OnFinalRelease() override {}  // the item deletes its hooks

 private:
  struct XOleInPlaceFrame : AfxNestedInterface<IOleInPlaceFrame> {
    using AfxNestedInterface::AfxNestedInterface;
    COleFrameHook* Outer() { return static_cast<COleFrameHook*>(m_pOuter); }
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;
    STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
    STDMETHODIMP RemoveMenus(HMENU shared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(MSG* message, WORD id) override;
  } m_xOleInPlaceFrame{this};
  // The popups of the container menu put into a shared menu, to be taken out again.
  std::vector<HMENU> m_inserted;

  DECLARE_INTERFACE_MAP()
};
