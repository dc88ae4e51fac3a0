/*
 * Maps command ids to calls on the session root and answers whether a command can run now.
 * RunSessionCommand turns the differing result styles of the root's members into one BOOL through
 * two small adapters, while commands that act on a view are passed on to the view manager of the
 * current image window. IsInState is the matching query: for view commands it translates the state
 * back to the command id and asks the same view manager. No state is kept here beyond the session
 * root, so answers reflect the moment of the call.
 */
#include "dataserver/session/SessionCommands.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/MainFrameCommands.h"

namespace {

// An I2 member's answer as a BOOL.
template <class Member>
BOOL Flag(CDarvoSessionRoot& root, Member member) {
  // Starts at 0 so that a member which succeeds without writing an answer counts as FALSE. A
  // failed HRESULT and a zero answer look the same to the caller.
  SHORT result = 0;
  return SUCCEEDED((root.*member)(&result)) && result != 0;
}

// A member answering a window: TRUE when it made one (the reference is dropped).
template <class Member>
BOOL Window(CDarvoSessionRoot& root, Member member) {
  // A member can succeed and still hand back no window, for example after a cancelled choice, so
  // the pointer is tested as well as the HRESULT. The reference belongs to this caller and must be
  // released, or the window object would be leaked.
  IDispatch* window = nullptr;
  if (FAILED((root.*member)(&window)) || !window) return FALSE;
  window->Release();
  return TRUE;
}

}  // namespace

// TRUE means the command did its work or opened its dialog. Unknown ids, failures and calls that
// produced nothing all give FALSE.
BOOL CSessionCommands::RunSessionCommand(UINT id) {
  CDarvoSessionRoot& r = m_root;
  using R = CDarvoSessionRoot;
  switch (id) {
    case kCmdNewDatabase: {
      SHORT result = 0;
      return SUCCEEDED(r.NewDatabase(nullptr, &result)) && result;
    }
    case kCmdOpenDatabase: {
      SHORT result = 0;
      return SUCCEEDED(r.OpenDatabase(nullptr, &result)) && result;
    }
    case kCmdImport: {
      // Handled like the Window adapter, but spelled out because this member takes an additional
      // first argument and does not fit the adapter's call.
      IDispatch* window = nullptr;
      if (FAILED(r.ImportRecording(nullptr, &window)) || !window) return FALSE;
      window->Release();
      return TRUE;
    }
    case kCmdSave: return Flag(r, &R::SaveRecording);
    case kCmdSaveAs: return Flag(r, &R::SaveRecordingAs);
    case kCmdExport: return Flag(r, &R::ExportRecording);
    case kCmdPrint: return Flag(r, &R::MultiImagePrintWindow);
    case kCmdFullScreen:
    case kCmdBrightnessContrast:
    case kCmdAnimate:
    case kCmdPalette:
    case kCmdCopyWindowContents:
    case kCmdCopyFullResolution: {
      // These six ids are understood by the view manager and are passed on unchanged. Without an
      // image window there is nothing to run them on and the answer is FALSE.
      CRecordingDocument* document = r.GetRecordingDocument(nullptr, FALSE);
      return document && document->ViewManager().RunMenuCommand(id);
    }
    case kCmdProjection: return Flag(r, &R::CalculateProjectionModlessDialog);
    case kCmdDepthCoding: return Flag(r, &R::CalculateDepthCodingModlessDialog);
    case kCmdStereo: return Flag(r, &R::CalculateStereoImageModlessDialog);
    case kCmdDeconvolution: return Flag(r, &R::CalculateDeconvolutionDialog);
    case kCmdRatio: return Flag(r, &R::CalculateRatioModlessDialog);
    case kCmdAdd: return Flag(r, &R::CalculateAddModlessDialog);
    case kCmdSubtract: return Flag(r, &R::CalculateSubtractModlessDialog);
    case kCmdMultiply: return Flag(r, &R::CalculateMultiplyModlessDialog);
    case kCmdDivide: return Flag(r, &R::CalculateDivideModlessDialog);
    case kCmdIonConcentration: return Flag(r, &R::CalculateIonConcentrationDialog);
    case kCmdCopy: return Flag(r, &R::DisplayChannelCopyModlessDialog);
    case kCmdDuplicate: return Window(r, &R::DuplicateRecordingDocument);
    case kCmdFilter: return Flag(r, &R::CalculateFilterModlessDialog);
    case kCmdWriteBrightnessContrast: return Window(r, &R::NewRecordingWithCurrentBandC);
    case kCmdInterpolate: return Flag(r, &R::InterpolateContrastModlessDialog);
    case kCmdChannelShift: return Flag(r, &R::CalculatePixelShiftModlessDialog);
    case kCmdLinearUnmixing: return Flag(r, &R::LinearUnmixingModelessDialog);
    case kCmdImageScaling: return Flag(r, &R::ImageScalingModalDialog);
    case kCmdCloseAll: return r.CloseAllImageWindows(TRUE);
    case kCmdPasteBitmap: return r.PasteClipboardBitmap() != nullptr;
    default: return FALSE;
  }
}

namespace {

// The view command behind a state of the current image window.
UINT ViewCommandOf(SessionCommandState state) {
  // Has to agree with the six view command ids in RunSessionCommand and the six view states in
  // IsInState. A view state added there but not here would ask the view manager about id 0.
  switch (state) {
    case SessionCommandState::kBrightnessContrastWindow: return kCmdBrightnessContrast;
    case SessionCommandState::kAnimationWindow: return kCmdAnimate;
    case SessionCommandState::kPaletteWindow: return kCmdPalette;
    case SessionCommandState::kFullScreen: return kCmdFullScreen;
    case SessionCommandState::kCopyWindowContents: return kCmdCopyWindowContents;
    case SessionCommandState::kCopyFullResolution: return kCmdCopyFullResolution;
    default: return 0;
  }
}

}  // namespace

// Meant for asking before running: it starts no command. States not listed answer FALSE.
BOOL CSessionCommands::IsInState(SessionCommandState state) {
  switch (state) {
    case SessionCommandState::kCanSave:
    case SessionCommandState::kCanExport:
    case SessionCommandState::kCanDuplicate:
    case SessionCommandState::kCanWriteBrightnessContrast:
      // All four commands need nothing more than an image window to work on, so they share one
      // test.
      return m_root.GetRecordingDocument(nullptr, TRUE) != nullptr;
    case SessionCommandState::kImageWindowExists:
      return m_root.HasRecordingDocuments();
    case SessionCommandState::kPasteBitmap:
      // Depends on the clipboard alone, so pasting can be possible while no image window is open.
      return CDarvoSessionRoot::CanPasteClipboardBitmap();
    case SessionCommandState::kBrightnessContrastWindow:
    case SessionCommandState::kAnimationWindow:
    case SessionCommandState::kPaletteWindow:
    case SessionCommandState::kFullScreen:
    case SessionCommandState::kCopyWindowContents:
    case SessionCommandState::kCopyFullResolution: {
      // Asks about the same id that RunSessionCommand would run, so the state and the command are
      // judged by the same view manager.
      CRecordingDocument* document = m_root.GetRecordingDocument(nullptr, TRUE);
      return document && document->ViewManager().CanRunMenuCommand(ViewCommandOf(state));
    }
    default:
      return FALSE;
  }
}

void CSessionCommands::OnSettingsEdited() { m_root.RefreshAllImageWindows(TRUE); }
