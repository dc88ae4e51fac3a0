#pragma once
// CIntensityProfilePseudo3dView: the landscape pane of the intensity profile
// view: the line-time image of one channel as heights over the line
// position (x, the samples) and time (y, the time points), drawn for the
// bar's line and time ranges.
//
// Ownership: created by CIntensityProfileView, a child of that view.
// Threads: the user-interface thread.
#include "dataserver/views/modes/Pseudo3dView.h"

class CIntensityProfileView;

class CIntensityProfilePseudo3dView : public CPseudo3dView {
  DECLARE_DYNCREATE(CIntensityProfilePseudo3dView)
 public:
  CIntensityProfilePseudo3dView() = default;
  void SetOwner(CIntensityProfileView* owner) { m_owner = owner; }

  // A new renderer with the intensity (z), time (y) and line (x) axes.
  BOOL CreateDiagram(BOOL silent) { return CreateRenderer(silent); }
  BOOL CreateRenderer(BOOL silent) override;
  // The bar's ranges within the image.
  void GetDataRect(RECT* rect, int width, int height) override;
  COLORREF GetBackgroundColour() const override;
  // Into metafiles the filled and profile surfaces go as a picture of the pane.
  BOOL DrawToMetafile(CDC* dc, int index, const RECT* rect, double scaleX, double scaleY) override;

 private:
  CIntensityProfileView* m_owner = nullptr;
};
