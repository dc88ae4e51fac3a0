#pragma once
// CCalculationDialog: the machinery of an image calculation dialog. The user
// chooses one or two source recordings with their channels and a
// destination (a channel of an open recording, or a new 8-bit or 12-bit
// recording) in the recording combo boxes or by clicking into a recording's
// window; the subclass edits its operation's parameter set; a live preview
// of one plane and time point goes into one re-used preview recording;
// "&Apply" hands the descriptor and the set to the session's launcher.
//
// Two forms: the modeless one (the session's dialog, "&Close", "&Apply" and
// the preview) and the modal one ("&OK", "&Cancel", "&Help", no preview).
// Owner: the session's list of open operation dialogs for the modeless form,
// which deletes the object when the dialog releases itself; a release from
// inside the dialog's own Close or Cancel handling takes effect when that
// handling has returned. The modal form is owned by its caller.
// Threads: the main thread.
#include <memory>

#include "dataserver/calc/CalculationDescriptor.h"
#include "dataserver/calc/ImageOperationDialog.h"
#include "dataserver/operations/CalculationSourceList.h"

class CCalculationOperations;
class CImageGeometry;
struct CTransparencyParameters;
class CRecordingDocument;

// Control ids the base handles.
enum CalculationDialogControl : int {
  kSource1Combo = 2579,
  kSource2Combo = 2580,
  kDestinationCombo = 2578,
  kSource1ChannelCombo = 1473,
  kSource1SecondChannelCombo = 4379,
  kSource2ChannelCombo = 1474,
  kSource2SecondChannelCombo = 4380,
  kDestinationChannelCombo = 1469,
  kPickSource1Button = 2732,
  kPickSource2Button = 2733,
  kPickDestinationButton = 1697,
  kNew8BitButton = 2293,
  kNew12BitButton = 2294,
  kPreviewCheck = 2515,
  kPreviewPlaneEdit = 2523,
  kPreviewPlaneSlider = 2524,
  kPreviewPlaneSpin = 2525,
  kPreviewPlaneLabel = 2526,
  kPreviewTimeEdit = 2519,
  kPreviewTimeSlider = 2520,
  kPreviewTimeSpin = 2521,
  kPreviewTimeLabel = 2522,
  kFirstImagesCheck = 2516,
  kFirstImagesEdit = 2577,
  kCloseButton = 8,
  kHelpButton = 2193,
};

inline constexpr int kMaxChannelItems = 500;

class CCalculationDialog : public CImageOperationDialog {
  DECLARE_DYNAMIC(CCalculationDialog)
 public:
  CCalculationDialog(UINT templateId, CWnd* parent);
  ~CCalculationDialog() override;

  // ---- the session's face ----
  // Sources and destination as the opening request chose them.
  CCalculationDescriptor& Descriptor() { return m_descriptor; }
  const CCalculationDescriptor& Descriptor() const { return m_descriptor; }
  void SetSource1(CRecordingDocument* recording);
  void SetSource2(CRecordingDocument* recording);
  void SetDestination(CRecordingDocument* recording);
  // The open recording behind a descriptor word; null when closed or none.
  CRecordingDocument* GetSource1() { return IsOpenRecording(m_descriptor.Source1); }
  CRecordingDocument* GetSource2() { return IsOpenRecording(m_descriptor.Source2); }
  CRecordingDocument* GetDestination() { return IsOpenRecording(m_descriptor.Destination); }
  CRecordingDocument* GetPreviewRecording() { return IsOpenRecording(m_previewId); }
  BOOL IsSessionDialog() const { return m_sessionDialog; }
  BOOL IsPreviewOn() const { return m_previewOn; }
  int GetPickMode() const { return m_pickMode; }

  // ---- virtual operations ----
  void OnRecordingsChanged() override;
  virtual void ConfirmAndClose();
  virtual void OnSource1Changed();
  virtual void UpdatePreviewControls();
  virtual BOOL FillChannelCombo(int comboId, int selected, CRecordingDocument* recording, BOOL isDestination,
                                BOOL allowAll);
  virtual int GetPreviewTimeCount() { return 0; }
  virtual int GetPreviewPlaneCount() { return 0; }
  virtual void SaveSettings() {}
  virtual CRecordingDocument* Calculate() { return nullptr; }
  virtual CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) {
    (void)preview;
    return nullptr;
  }
  // Nonzero when the modeless window exists.
  virtual int RunModeless(CCalculationOperations* session);
  // 1 when the dialog ended with OK; the settings are saved either way.
  virtual int RunModal(CCalculationOperations* session);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Counts the dispatch depth around HandleMessage, so that a release asked
  // for inside a handler happens when the outermost message has returned.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) final;
  // The messages of the dialog; subclasses extend it and call the base.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // ---- non-virtual operations for the subclasses ----
  BOOL RefreshSources();
  BOOL FillRecordingCombo(int comboId, CRecordingDocument* current, BOOL isDestination, int destinationKind);
  void OnSource2Changed();
  void OnDestinationChanged();
  void UpdatePreview();
  CRecordingDocument* IsOpenRecording(CRecordingDocument* recording);
  CRecordingDocument* IsOpenRecording(std::uint32_t id);
  int GetChannelCount(CRecordingDocument* recording);
  int GetSourcePlaneCount(int sources, BOOL countMeanOfRois);
  int GetSourceTimeCount(int sources, BOOL countMeanOfRois);
  void ReleaseFromSession();
  // Makes the result a new recording of source 1's data type (8 or 12 bit);
  // FALSE, reported, when source 1 is gone or holds no data.
  BOOL DirectToNewRecording();
  // The list item height of a recording combo box, in pixels.
  int ItemHeight(int comboId);
  // Draws one item of a recording combo box (WM_DRAWITEM).
  void OnDrawRecordingItem(const DRAWITEMSTRUCT* item);
  // The end of a "Click into window" pick at a screen point.
  void OnPickDone(POINT screen);
  // Ends a pick under way without a choice (Escape, the mouse taken away).
  void EndPick();
  // The deepest child window under a screen point; null for none.
  static HWND DeepestWindowAt(POINT screen);

  CCalculationSourceList& SourceList() { return *m_sources; }
  CCalculationOperations* GetSession() const { return m_session; }

 protected:
  // Replaces the default acceptance test with a dialog's own list.
  void SetSourceList(std::unique_ptr<CCalculationSourceList> list) { m_sources = std::move(list); }
  // Called with each bound edit's id after its value changed; the base
  // part handles the first-images count and the preview plane and time.
  void OnBoundValueChanged(int editId) override;

  std::unique_ptr<CCalculationSourceList> m_sources;
  CCalculationDescriptor m_descriptor;
  CCalculationOperations* m_session = nullptr;
  CTransparencyParameters* m_pTransparency = nullptr;  // the transparency family's part of its set
  std::uint32_t m_previewId = 0;  // the preview recording's checked id
  int m_pickMode = 0;
  // A press the pick handed on: its release, queued to the dialog before the
  // capture went, follows it.
  bool m_releasePassed = false;
  UINT m_modelessTemplate;
  UINT m_modalTemplate;
  BOOL m_sessionDialog = FALSE;
  BOOL m_useSource1 = FALSE;
  BOOL m_useSource2 = FALSE;
  BOOL m_useSecondChannels = FALSE;
  BOOL m_useDestination = FALSE;
  int m_thumbnailSize = 64;  // pixels
  int m_previewPlane = 1;    // 1-based
  int m_previewTime = 1;     // 1-based
  int m_firstImagesCount = 1;
  BOOL m_previewOn = FALSE;
  BOOL m_previewAvailable = FALSE;
  BOOL m_previewBusy = FALSE;
  BOOL m_allowAllChannels = FALSE;
  BOOL m_firstImagesOption = FALSE;

 private:
  void StartChannels();
  BOOL InitPreviewControls();
  void InitFirstImages();
  void OnFirstImagesClicked();
  void OnPreviewClicked();
  void ClosePreviewRecording();
  void StartPick(int buttonId);
  void SelectNewImage(int kind);
  // The channel of a combo's selection (capped), or fallback without one.
  int ReadChannel(int comboId, int fallback);
  void OnChannelSelected(int comboId);
  // Source 1 or 2: clamps and refills its channel boxes.
  void OnSourceChanged(int comboId, int channelCombo, int secondCombo, std::uint32_t& source, std::int32_t& channel,
                       std::int32_t& secondChannel);
  void ClampChannel(std::int32_t& channel, CRecordingDocument* source);
  bool ReadSourceGeometry(int sources, CImageGeometry& geometry, int& kind, BOOL& meanOfRois);

  int m_dispatchDepth = 0;
  BOOL m_releasePending = FALSE;
};
