#pragma once
// CTabOrderEditor: the tab-order mode of one dialog. Every visible control
// of the dialog's container gets a numbered label showing its place in the
// tab order (the z-order of the control windows); a click on a label moves
// that control behind the ones clicked before and renumbers.
//
// Owner: the configuration manager, while the mode is on. Its labels are
// popups owned by the container, which holds the mouse capture meanwhile.
// Threads: the main thread.
#include <vector>

#include "dataserver/foundation/OwningArray.h"
#include "platform/win/WinUser.h"

// A number shown in a small popup over a control.
class CTabOrderLabel {
 public:
  CTabOrderLabel() = default;
  CTabOrderLabel(const CTabOrderLabel&) = delete;
  CTabOrderLabel& operator=(const CTabOrderLabel&) = delete;
  ~CTabOrderLabel();
  // A popup with a thin border at the point, owned by `parent`.
  bool Create(HWND parent, POINT at);
  void SetNumber(int number);
  int GetNumber() const { return m_number; }
  HWND GetWindow() const { return m_window; }
  // The label object of a label window, or null.
  static CTabOrderLabel* FromWindow(HWND window);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void FitToWidestNumber();
  void Paint();
  HWND m_window = nullptr;
  int m_number = 0;
};

struct CTabOrderEntry {
  CTabOrderEntry() = default;
  CTabOrderEntry(const CTabOrderEntry&) = delete;
  CTabOrderEntry& operator=(const CTabOrderEntry&) = delete;
  ~CTabOrderEntry() { delete label; }
  CTabOrderLabel* label = nullptr;
  HWND control = nullptr;
};

class CTabOrderEditor {
 public:
  CTabOrderEditor() = default;
  CTabOrderEditor(const CTabOrderEditor&) = delete;
  CTabOrderEditor& operator=(const CTabOrderEditor&) = delete;
  ~CTabOrderEditor();
  // On: numbers the visible controls of the window's container; off: the
  // labels go and the clicks are forgotten.
  void Show(HWND window, bool on);
  // The window's container: the first window from it upward whose control
  // answers IYrelControlContainer, a popup-style window, or null.
  static HWND FindContainer(HWND window);
  // A click at a screen point: true when it hit a label (its control moved);
  // false, with the numbering off, otherwise.
  bool ClickAt(POINT point);
  HWND GetWindow() const { return m_window; }
  int GetLabelCount() const { return m_labels.GetCount(); }
  const CTabOrderEntry* GetLabel(int index) const { return m_labels.GetAt(index); }

 private:
  HRESULT AddLabel(int number, HWND control, POINT at, HWND container);
  void RemoveLabels();
  COwningArray<CTabOrderEntry> m_labels;
  std::vector<HWND> m_ordered;
  HWND m_window = nullptr;
};
