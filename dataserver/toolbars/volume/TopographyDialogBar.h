#pragma once
// CTopographyDialogBar ("Topography"): every choice of the topography
// display: the channel, how the surface is generated (maximum, centre of
// gravity, first or last threshold or maximum) and its thresholds, the
// filter of the intensity data, inverse, fit and hole filling, the 3D, 2D or
// iso-line display with its distances and fill level, the diagrams,
// roughness, volume and table, and the profile diagram's direction,
// position, line modes, width, colour and scaling. Choices are kept in the
// profile sections "Topography" and "TopographyFlags".
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// topography views read and write the public members and call the
// operations below.
#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCmdTopoChannel = 2909, kCmdTopoMaximum = 2964, kCmdTopoCenter = 2908, kCmdTopoThresholdMethod = 2944,
  kCmdTopoLastThreshold = 2960, kCmdTopoFirstMaximum = 4416, kCmdTopoLastMaximum = 4415,
  kCmdTopoIntensity = 2951, kCmdTopoHeight = 2992, kCmdTopoAutoZ = 2906,
  kCmdTopoFilterNone = 2943, kCmdTopoFilterGauss = 2941, kCmdTopoFilterMedian = 2942, kCmdTopoFilterFft = 2928,
  kCmdTopoInverse = 2952, kCmdTopoFit = 2945, kCmdTopoFillHoles = 4412,
  kCmdTopoNoFit = 2947, kCmdTopoPlane = 2948, kCmdTopoManualTilt = 2962, kCmdTopoThreePointTilt = 4413,
  kCmdTopoCylinder = 2946, kCmdTopoSphere = 2949,
  kCmdTopo2d = 2902, kCmdTopoIsoLines = 2924, kCmdTopo3d = 2901,
  kCmdTopoProfiles = 1306, kCmdTopoGrid = 1304, kCmdTopoFilled = 1303, kCmdTopoShaded = 1307,
  kCmdTopo2dIntensity = 2923, kCmdTopo2dHeight = 2925, kCmdTopo2dGradient = 2922,
  kCmdTopoIsoIntensity = 2953, kCmdTopoIsoHeight = 2959, kCmdTopoIsoBlack = 2954,
  kCmdTopoDiagram = 2898, kCmdTopoRoughness = 2974, kCmdTopoVolume = 2988,
  kCmdTopoDiagramNone = 2919, kCmdTopoProfileDiagram = 2920, kCmdTopoZHistogram = 2921, kCmdTopoCurveOfTp = 2917,
  kCmdTopoGradientHistogram = 2918,
  kCmdTopoHorizontal = 2975, kCmdTopoVertical = 2976, kCmdTopoMoveLine = 2972, kCmdTopoSetLine = 2903,
  kCmdTopoLineWidth = 2961, kCmdTopoMeasure = 2965, kCmdTopoEqualScaling = 2973, kCmdTopoColor = 2910,
  kCmdTopoShowTable = 2899, kCmdTopoCopyTable = 2993, kCmdTopoSaveTable = 2900,
  kTopoProfileDistanceEdit = 2926, kTopoFillLevelEdit = 2929, kTopoIsoDistanceEdit = 2955, kTopoIsoOffsetEdit = 2957,
  kTopoPositionEdit = 2977,
};

class CTopographyDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueConversion {
  DECLARE_DYNCREATE(CTopographyDialogBar)
 public:
  static constexpr const char* kSection = "Topography";
  static constexpr const char* kFlags = "TopographyFlags";
  static constexpr int kFilterSizes = 10;  // median, 3 x 3 ... 45 x 45
  static const double kProfileDistances[17];

  CTopographyDialogBar();
  ~CTopographyDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

  int SetChannels(int count);
  void SetSingleLineMode(BOOL on);
  void EnableGenerate(BOOL on);
  void SetProfileDistanceMax(int maximum);
  void SetProfileDistance(int distance);
  int GetProfileDistance() const { return m_profileDistance; }
  void SetLowThreshold(int level);
  void SetHighThreshold(int level);
  void SetZExtent(double extent);
  double GetFillFraction() const { return m_fillLevel / 256.0; }
  int GetDisplayItem();
  bool IsProfileDiagram() { return DiagramItem() == kCmdTopoProfileDiagram; }
  bool IsZHistogram() { return DiagramItem() == kCmdTopoZHistogram; }
  bool IsCurveOfTp() { return DiagramItem() == kCmdTopoCurveOfTp; }
  bool IsGradientHistogram() { return DiagramItem() == kCmdTopoGradientHistogram; }
  BOOL IsShowTable() const { return m_table.IsButtonDown(kCmdTopoShowTable); }
  BOOL IsRoughness() const { return m_measure.IsButtonDown(kCmdTopoRoughness); }
  BOOL IsVolume() const { return m_measure.IsButtonDown(kCmdTopoVolume); }
  int GetFilter();
  void SetFilter(int filter);
  void SetFilterSize(int sizeMinusOne);
  BOOL IsInverse() const { return m_geometry.IsButtonDown(kCmdTopoInverse); }
  void SetInverse(BOOL on) { m_geometry.PressButton(kCmdTopoInverse, on); }
  BOOL IsFillHoles() const { return m_geometry.IsButtonDown(kCmdTopoFillHoles); }
  void SetFillHoles(BOOL on) { m_geometry.PressButton(kCmdTopoFillHoles, on); }
  void SetFitNone() { m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoNoFit); }
  void SetFitPlane() { m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoPlane); }
  void SetFitCylinder() { m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoCylinder); }
  void SetFitSphere() { m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoSphere); }
  bool IsFitPlane() { return FitItem() == kCmdTopoPlane; }
  bool IsFitCylinder() { return FitItem() == kCmdTopoCylinder; }
  bool IsFitSphere() { return FitItem() == kCmdTopoSphere; }
  bool IsThreePointTilt() { return FitItem() == kCmdTopoThreePointTilt; }
  BOOL IsTiltActive() const { return m_tiltActive; }
  void SetTiltActive(BOOL on);
  void SelectGenerateMaximum() { m_generate.PressButton(kCmdTopoMaximum, TRUE); }
  void SelectGenerateCenter() { m_generate.PressButton(kCmdTopoCenter, TRUE); }
  void SelectGenerateMethod(int item);  // 2944, 2960, 4416 or 4415
  BOOL IsGenerateCenter() const { return m_generate.IsButtonDown(kCmdTopoCenter); }
  bool IsGenerateMethod(int item);
  int GetGenerateMode();
  void SetHorizontalProfileLimit(int rows);
  void SetVerticalProfileLimit(int columns);
  bool IsHorizontalProfile() { return IsProfileDiagram() && m_profile.IsButtonDown(kCmdTopoHorizontal); }
  bool IsVerticalProfile() { return IsProfileDiagram() && m_profile.IsButtonDown(kCmdTopoVertical); }
  void SelectSetLineMode() { m_profile.PressButton(kCmdTopoSetLine, TRUE); }
  void ReleaseLineModes();
  BOOL IsMoveLineMode() const { return m_profile.IsButtonDown(kCmdTopoMoveLine); }
  BOOL IsSetLineMode() const { return m_profile.IsButtonDown(kCmdTopoSetLine); }
  int GetProfileLineWidth();
  void SetProfileLineWidth(int width);
  COLORREF GetProfileColor() { return static_cast<COLORREF>(m_profile.GetPopupSelectedValue(kCmdTopoColor)); }
  BOOL IsMeasureMode() const { return m_profile.IsButtonDown(kCmdTopoMeasure); }
  BOOL IsEqualAxisScaling() const { return m_profile.IsButtonDown(kCmdTopoEqualScaling); }
  // The filter button's text for a size index.
  static std::string FilterText(int sizeIndex);
  // The profile-distance slider's place of a distance, and back.
  static int ProfileDistancePosition(double distance);
  static double ProfileDistanceAt(int position);
  // The controls shown for the display and diagram chosen.
  void UpdateControls();

  CKqvToolbarControl m_channels, m_generate, m_threshold, m_filter, m_geometry, m_display, m_measure, m_table,
      m_profile;
  struct Row {
    int edit, slider;
    const char* label;
    CNumericEdit editControl;
    CSliderCtrl sliderControl;
    RECT labelRect{}, sliderRect{}, editRect{};
    bool shown = false;
    Row(int e, int s, const char* text) : edit(e), slider(s), label(text) {}
  };
  Row m_rows[5];  // profile distance, fill level, iso-line distance, offset, position
  CBarTitle m_title{"Topography"};
  RECT m_toolbarRects[9] = {};
  RECT m_labelRects[9] = {};  // each toolbar's label at its left, empty while the toolbar is not laid out
  int m_profileDistance = 1, m_profileDistanceMax = 20;
  int m_lowerThreshold = 0, m_upperThreshold = 255, m_fillLevel = 0;
  int m_isoDistance, m_isoOffset, m_filterSize;
  double m_zExtent = 0.0001;
  int m_channelCount = 0, m_channel = 0;
  int m_filterId;
  double m_tiltX = 0, m_tiltY = 0;
  int m_horizontalPosition = -1, m_verticalPosition = -1, m_position = 1;
  int m_horizontalLimit = 1, m_verticalLimit = 1;
  BOOL m_tiltActive = FALSE, m_showProcessing = FALSE, m_showValidRatio = FALSE, m_singleLine = FALSE;

 private:
  double ControlToValue(int controlId, double position) override;
  double ValueToControl(int controlId, double value) override;
  void OnBoundValueChanged(int editId);
  // Tells OnBoundValueChanged of each bound value the user changed.
  void CheckBoundValues();
  int DiagramItem() { return m_measure.GetPopupSelectedId(kCmdTopoDiagram); }
  int FitItem() { return m_geometry.GetPopupSelectedId(kCmdTopoFit); }
  void ChannelRule();
  void ProfileDirectionRule();
  void ApplyFilterText();
  void OnFilterCommand();
  void BuildFitList();
  void Build3dList();
  void Post(int id) { m_helper.ForwardCommand(this, id, 0, FALSE); }
  double m_watched[5] = {};
  // 3D, iso-lines, profile diagram, 3D with profile diagram as the last
  // update left them: labels are repainted only when these change.
  bool m_shownStates[4] = {};
};
