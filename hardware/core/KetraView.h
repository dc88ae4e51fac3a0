#pragma once
// CKetraView: the view of a server document. It shows the name of the
// object the system is booting (what dGetBootPercent answers); every
// update of its document repaints it whole. Made by its child frame, it
// deletes itself with its window. Main window thread only.
#include <string>

#include "platform/afx/View.h"

namespace yrel::hardware {

class CKetraView : public CView {
  DECLARE_DYNCREATE(CKetraView)
 public:
  // Where the name is drawn, in client coordinates.
  static constexpr int kTextX = 10, kTextY = 10;
  // The text OnDraw draws; empty without a system object.
  static std::string BootingName();
  void OnDraw(CDC* dc) override;
};

}  // namespace yrel::hardware
