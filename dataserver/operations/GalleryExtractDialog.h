#pragma once
// CGalleryExtractDialog ("Subset"): the modal question of the gallery view
// which time indices, Z slices and channels (and every n-th of each) to
// extract into a new recording. The gallery view picks one of six templates
// for the dimensions its gallery spans; "Click" buttons take values from a
// gallery cell. Exists only during Run; the main thread.
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class IGalleryCellLocator;

class CGalleryExtractDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CGalleryExtractDialog)
 public:
  // Templates by the dimensions they offer.
  static constexpr UINT kChannels = 3061, kChannelsSlices = 3062, kTimes = 3063, kTimesChannels = 3064,
                        kTimesSlices = 3065, kSlices = 3066;
  // Each row is slider, edit, spin: id, id + 1, id + 2.
  enum Row : int {
    kFirstTime = 3201,
    kLastTime = 3204,
    kFirstZ = 3207,
    kLastZ = 3210,
    kFirstChannel = 3213,
    kLastChannel = 3216,
    kTimeStep = 3219,
    kZStep = 3222,
    kChannelStep = 3225,
  };
  enum Control : int {
    kCurrentTime = 3228,
    kCurrentZ = 3229,
    kCurrentChannel = 3230,
    kForce8Bit = 3231,
    kClickStart = 3232,
    kClickEnd = 3233,
  };

  CGalleryExtractDialog(UINT templateId, CWnd* parent);

  // 1 after "&OK" (the edited copy replaces set), else 0; the set is
  // written to the profile either way. 0 at once without a view.
  int Run(CGalleryExtractParameters* set, IGalleryCellLocator* view);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetClickMode() const { return m_clickMode; }
  // The end of a "Click" pick at a screen point.
  void OnClickDone(POINT screen);

 private:
  void OnBoundValueChanged(int editId) override;

  CGalleryExtractParameters* m_set = nullptr;
  IGalleryCellLocator* m_view = nullptr;
  int m_clickMode = 0;
};
