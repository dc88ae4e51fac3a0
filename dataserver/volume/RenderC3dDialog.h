#pragma once
// CRenderC3dDialog ("3D Rendering"): the tool window of an image window in
// 3D display mode. It edits the multi-channel render set the 3D view renders
// with: the choice of a stored shading model and, in Define mode, lights,
// per-channel material and transparency ramp, background and projection.
// Every change is saved to the profile section "RenderC3D" and then posted
// to the owner as a command; the rows shown follow the view's render mode
// (the feature sets) and the recording's channel count.
//
// Owned by the image window, which creates the window on the first show
// request; UI thread only. The 3D view reads the working set on every
// change code and calls the feature-set and channel-count operations.
#include <memory>

#include "dataserver/dialogs/ImageToolDialog.h"
#include "dataserver/render3d/RenderC3dParameters.h"
#include "dataserver/render3d/ShadingModelList.h"
#include "interfaces/dataserver/links/ImageDataLink.h"

enum : UINT { kRenderC3dTemplate = 3101 };
// Change codes posted to the owner.
enum : int {
  kCodeBackground = 1884, kCodeLight = 1927, kCodeMaterial = 1952, kCodeViewAngle = 1971, kCodeBrightness = 1891,
  kCodeSurfaceThreshold = 1318, kCodeTransparency = 1984, kCodeUseChannelColors = 3015, kCodeShadow = 1268,
  kCodeShadingModel = 2335,
};
enum : int {
  kShadingModelList = 2683, kDefineButton = 1685, kAddToListButton = 1338, kRemoveButton = 2603,
  kUseChannelColorsCheck = 3015, kShadowCheck = 1268, kChannelLabel = 1925, kColorLabel = 1926,
  kAmbientLightColorButton = 1929, kDirectionalLightColorButton = 1948, kMaterialAmbientColorButton = 1954,
  kMaterialSpecularColorButton = 1967, kBackgroundColorButton = 1886,
  kFirstChannelButton = 1892, kAllChannelsButton = 1924,
  kLightDistanceEdit = 1940, kLightDistanceSlider = 1941, kLightDistanceSpin = 1942,
  kLightAzimuthEdit = 1934, kLightElongationEdit = 1944, kShadowAzimuthEdit = 2691, kShadowElongationEdit = 2695,
  kSurfaceThresholdEdit = 1981, kMaterialAmbientEdit = 1955, kSpecularEdit = 1968, kShininessEdit = 1963,
  kRampThresholdEdit = 1998, kRampEdit = 1986, kRampMaximumEdit = 1994, kBrightnessEdit = 1990,
  kRoughnessEdit = 1959, kBackgroundDistanceEdit = 1888, kBackgroundDistanceSlider = 1889,
  kBackgroundDistanceSpin = 1890, kViewAngleEdit = 1973, kLightAmbientEdit = 1930, kLightDirectionalEdit = 1949,
};

class CRenderC3dDialog : public CImageToolDialog {
 public:
  static constexpr int kMaxChannelButtons = 32;
  enum Feature { kF0, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kFeatureCount };
  enum Drag { kNoDrag, kRampDrag, kLightDrag };

  CRenderC3dDialog();
  ~CRenderC3dDialog() override;

  BOOL Create(CWnd* owner);
  // While a modal child runs, the show conditions are left as they are.
  BOOL SetAttachment1(void* value) override;
  BOOL SetAttachment2(void* value) override;
  BOOL SetAttachment3(void* value) override;
  void ConnectImageDataPipe(IImageDataLink* link) { m_imageData = link; }

  void SetChannelCount(int n);
  void ShowFeaturesSurfaceVoxels() { SetFeatures({kF0, kF4, kF8}); }
  void ShowFeaturesSurface() { SetFeatures({kF0, kF1, kF3, kF4, kF8}); }
  void ShowFeaturesTransparencyTextures() { SetFeatures({kF3, kF5}); }
  void ShowFeaturesShadow() { SetFeatures({kF2, kF5, kF6, kF7}); }
  void ShowFeaturesShadowView() { SetFeatures({kF5, kF7}); }
  void ShowFeaturesTransparencyVoxels() { SetFeatures({kF5}); }
  bool HasFeature(Feature f) const { return m_features[f]; }
  void RefreshFromParameters();
  // A code of 0 posts 2335.
  void NotifyOwner(int code);
  CRenderC3dParameters& GetParameters() { return m_working; }
  const CShadingModelList& GetModels() const { return m_models; }

  // The ramp shown as threshold t, ramp r and maximum m, and back.
  static void StoredToRamp(double ascent, double offset, double maximum, double& t, double& r, double& m);
  static void RampToStored(double t, double r, double m, double& ascent, double& offset, double& maximum);
  // The logarithmic slider positions of the light and background distances.
  static double LightDistanceAt(double position);
  static double LightDistancePosition(double distance);
  static double BackgroundDistanceAt(double position);
  static double BackgroundDistancePosition(double distance);

  // The operations of the window's buttons and list, for the window and tests.
  void SelectChannel(int index);  // -1: all channels
  int GetChannel() const { return m_channel; }
  void SelectShadingModel(int index);
  void ToggleDefine();
  BOOL IsDefineMode() const { return m_define; }
  void OnAddToList();
  void OnRemove();
  void OnColorButton(int buttonId);
  void OnUseChannelColors();
  void OnShadow();
  // The left-button steps of the previews, in client coordinates.
  void MouseDown(POINT point);
  void MouseMove(POINT point);
  void MouseUp();
  // The previews drawn into a context at a rectangle.
  void DrawTransparencyPreview(HDC dc, const RECT& rect) const;
  void DrawLightPreview(HDC dc, const RECT& rect) const;
  // The channel buttons' and the "All" button's places (empty when hidden).
  RECT GetChannelButtonRect(int index) const;
  RECT GetAllButtonRect() const;
  BOOL IsControlShown(int id) const;
  RECT m_rampRect{}, m_lightRect{};

  // The bound copies of the current channel and the ramp.
  RenderC3dGlobals m_values;
  double m_materialAmbient = 0, m_specular = 0, m_shininess = 0, m_surfaceThreshold = 0;
  double m_rampThreshold = 0, m_ramp = 0, m_rampMaximum = 0;
  int m_modelIndex = -1;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnBoundValueChanged(int editId) override;
  void OnVScroll(UINT code, UINT position, CWnd* control) override;
  void OnHScroll(UINT code, UINT position, CWnd* control) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetFeatures(std::initializer_list<Feature> features);
  void LoadChannelCopies();
  void StoreRamp();
  void StoreIntoChannels(void (*store)(RenderC3dChannel&, const CRenderC3dDialog&));
  void SaveAndPost(int code);
  void FillModelList();
  void UpdateRemove();
  void RefreshControls();
  void RedrawPreviews();
  void Layout();
  void PlaceLogSliders();
  void DrawOwnerButton(const DRAWITEMSTRUCT* item);
  COLORREF ButtonColor(int buttonId) const;
  void StoreButtonColor(int buttonId, COLORREF color);
  bool ChannelDisplayColor(int channel, COLORREF& color) const;
  CSafeString ChannelName(int channel) const;
  void PaintPreviews(HDC dc);

  CRenderC3dParameters m_working;
  CShadingModelList m_models;
  int m_channel = -1;
  BOOL m_define = FALSE;
  int m_channelCount = 0;
  bool m_features[kFeatureCount] = {};
  bool m_modalChild = false;
  Drag m_drag = kNoDrag;
  bool m_dragMaximum = false;
  IImageDataLink* m_imageData = nullptr;
  RECT m_channelRects[kMaxChannelButtons] = {};
  RECT m_allRect{};
};
