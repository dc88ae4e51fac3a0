#pragma once
// CRenderPropertyDialog: the "3D Rendering" tool window of an image window
// that shows a surface (template 3102). It edits the window's render
// properties record (light distance, azimuth and elongation, the material's
// ambient, specular and shininess, the projection, three colours) and keeps
// a list of named shading models, one render property file each, in the
// shading-model folder: entry 0 is the default record. Each change posts
// WM_COMMAND 2336 to the owner, which renders with the record.
//
// Owned by the image window's bar set; UI thread only.
#include <cmath>
#include <memory>
#include <vector>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/foundation/Render3dProperties.h"

class CRenderPropertyDialog : public CImageToolDialog {
 public:
  enum : int {
    kTemplate = 3102, kModelList = 2683, kBackgroundButton = 1938, kAmbientButton = 1954, kSpecularButton = 1967,
    kDefineButton = 1685, kAddButton = 1338, kRemoveButton = 2603, kModelGroup = 2009, kLightGroup = 2010,
    kMaterialGroup = 2011, kProjectionGroup = 2012,
    kLightDistanceEdit = 1940, kLightDistanceSlider = 1941, kLightDistanceSpin = 1942,
    kProjectionDistanceEdit = 1977, kProjectionDistanceSlider = 1978, kProjectionDistanceSpin = 1979,
  };
  static constexpr UINT kNotifyCommand = 2336;

  CRenderPropertyDialog();
  ~CRenderPropertyDialog() override;

  // FALSE when the window exists or no owner is given.
  BOOL Create(CWnd* owner);
  // Nothing (TRUE) while a modal step runs; with Define set the owner hears of it.
  BOOL SetAttachment1(void* value) override;
  BOOL SetAttachment2(void* value) override;
  BOOL SetAttachment3(void* value) override;
  void NotifyOwner();
  // The views call it after they changed the record.
  void RefreshControls();

  // The window's operations, for its controls and for tests.
  void FillModelList();
  void SelectModel(int index);
  void ToggleDefine();
  void OnAddToList();
  void OnRemove();
  void OnColorButton(int buttonId);
  int GetModelCount() const { return static_cast<int>(m_models.size()); }
  const CRender3dProperties* GetModel(int index) const;
  int GetSelection() const { return m_selection; }
  bool IsDefining() const { return m_define; }
  // The logarithmic sliders of the two distances, both ways.
  static double DistanceAt(double position) { return std::pow(1.2, position) + 0.001; }
  static double DistancePosition(double value) { return std::log(value) / std::log(1.2) + 0.001; }

  CRender3dProperties m_record;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  void OnHScroll(UINT code, UINT position, CWnd* control) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout();
  void UpdateRemove();
  void PlaceLogSliders();
  void RefreshBindings();
  COLORREF& ButtonColor(int buttonId);

  std::vector<std::unique_ptr<CRender3dProperties>> m_models;
  int m_selection = -1;
  bool m_busy = false;
  bool m_define = false;
};
