/*
 * Keeps the print settings of one view kind as parallel slots of font factors, line factors,
 * colours and fonts. A slot is in use when its id is not zero, and that id serves as string id,
 * settings key and menu command alike. One of the Init functions must come first: it clears all
 * slots, names the settings section and switches on the slots the view needs. Exchange then moves
 * the used slots from or to that section, and TrackMenu offers them for editing and saves after a
 * confirmed change.
 */
#include "dataserver/views/print/PrintProperties.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/views/print/EnlargeDialogs.h"
#include "dataserver/views/print/PrintStrings.h"
#include "platform/afx/Dialog.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

namespace {

// The entries' ids; each is also the string-table id of the entry's name,
// which is the settings key stored files already use.
constexpr int kEntryIds[] = {
    CPrintProperties::kColor,
    CPrintProperties::kFont,
    CPrintProperties::kFontEnlargement,
    CPrintProperties::kLineEnlargement,
    CPrintProperties::kMarkerFontEnlargement,
    CPrintProperties::kOverlayFontEnlargement,
    CPrintProperties::kScalingFontEnlargement,
};

// Limits for factors read from the settings; they are wider than the 0.2 to 5.0 the enlargement
// dialogs allow.
constexpr double kLeastEnlargement = 0.01, kMostEnlargement = 100.0;

bool InRange(int index) { return index >= 0 && index < CPrintProperties::kEntries; }

// The common dialogs do not disable the process's windows themselves.
class WindowDisabler : public CExtendedDialog {
 public:
  // The base class is here for its window-disabling helpers; Modal uses the object as a scope
  // guard and never runs it as a dialog.
  WindowDisabler() { DisableProcessWindows(m_lists); }
  ~WindowDisabler() override { RestoreProcessWindows(m_lists); }

 private:
  WindowLists m_lists;
};

// Runs a dialog with the process's other windows disabled, then gives the
// activation back to the window that had it.
template <typename Run>
BOOL Modal(Run run) {
  // Read before anything is disabled or opened, since both can move the activation.
  HWND active = ::GetActiveWindow();
  BOOL result = FALSE;
  {
    // The inner scope must end before the activation is given back: its destructor enables the
    // windows again, on every way out of run().
    WindowDisabler disabled;
    result = run();
  }
  // The window may have been destroyed while the dialog ran.
  if (active && ::IsWindow(active)) ::SetActiveWindow(active);
  return result;
}

// The font dialog's template: the common controls without the size box and the sample.
HINSTANCE WithFontTemplate() {
  // The size box and the sample are hidden, not left out, because the common font dialog looks for
  // its standard control ids in a custom template.
  static const bool entered = yrel::platform::AddDialogScript(AfxGetResourceHandle(), R"(3060 DIALOGEX 13, 54, 264, 147
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
FONT 8, "Helv"
BEGIN
    LTEXT           "&Font:", 1088, 6, 3, 40, 9
    COMBOBOX        1136, 6, 13, 94, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Font St&yle:", 1089, 108, 3, 44, 9
    COMBOBOX        1137, 108, 13, 64, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Size:", 1090, 179, 3, 30, 9, NOT WS_VISIBLE
    COMBOBOX        1138, 179, 13, 32, 54, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP | NOT WS_VISIBLE
    DEFPUSHBUTTON   "&OK", 1, 218, 6, 40, 14
    PUSHBUTTON      "&Cancel", 2, 218, 23, 40, 14
    LTEXT           "Sample:", 1073, 98, 72, 30, 9, NOT WS_VISIBLE
    CTEXT           "AaBbYyZz", 1092, 104, 81, 149, 37, NOT WS_VISIBLE
END
)");
  (void)entered;
  return AfxGetResourceHandle();
}

}  // namespace

const char* CPrintProperties::EntryName(int id) {
  // Loaded once each; the texts live as long as the module.
  static CSafeString names[std::size(kEntryIds)];
  for (size_t i = 0; i < std::size(kEntryIds); ++i) {
    if (kEntryIds[i] != id) continue;
    // A failed load leaves the cached text empty, so the next call tries again. Null therefore
    // means either an unknown id or a string that could not be loaded.
    if (names[i].IsEmpty() && !names[i].LoadString(static_cast<UINT>(id))) return nullptr;
    return names[i];
  }
  return nullptr;
}

void CPrintProperties::Reset(const char* section) {
  *this = CPrintProperties();
  // Comes after the whole object is reset, which clears the section along with every slot an
  // earlier Init switched on.
  m_section.Assign(section);
}

void CPrintProperties::SetFontDefaults(int index, int height, int width) {
  // An index out of range falls back to slot 0.
  if (!InRange(index)) index = 0;
  LOGFONTA& f = m_fonts[index];
  f = LOGFONTA{};
  f.lfHeight = height;
  f.lfWidth = width;
  f.lfWeight = 400;
  f.lfOutPrecision = 4;
  f.lfClipPrecision = 32;
  f.lfQuality = 2;
  f.lfPitchAndFamily = 6;
  // The record was zeroed above, so copying at most LF_FACESIZE - 1 characters leaves a
  // terminator.
  std::strncpy(f.lfFaceName, "Arial", LF_FACESIZE - 1);
}

void CPrintProperties::InitInfo() {
  Reset("InfoPrintProperties");
  m_colorIds[0] = kColor;
  m_colors[0] = RGB(0, 0, 0);
  m_fontIds[0] = kFont;
  // A negative height asks for the character height without internal leading, and width 0 lets the
  // font mapper pick a matching width.
  SetFontDefaults(0, -16, 0);
}

void CPrintProperties::InitPseudo3d() {
  Reset("Pseudo3DPrintProperties");
  m_fontEnlargementIds[0] = kFontEnlargement;
  m_lineEnlargementIds[0] = kLineEnlargement;
}

void CPrintProperties::InitTopoDiagram() {
  Reset("TopoDiagramPrintProperties");
  m_fontEnlargementIds[0] = kFontEnlargement;
}

void CPrintProperties::InitTopoProfile() {
  // The section is shared with InitTopoDiagram, but the two have no entry id in common.
  Reset("TopoDiagramPrintProperties");
  // The slot order is the index that GetFontEnlargement takes: 0 is scaling, 1 markers and 2 the
  // overlay.
  m_fontEnlargementIds[0] = kScalingFontEnlargement;
  m_fontEnlargementIds[1] = kMarkerFontEnlargement;
  m_fontEnlargementIds[2] = kOverlayFontEnlargement;
}

void CPrintProperties::InitHistoDiagram() {
  Reset("HistoDiagramPrintProperties");
  m_fontEnlargementIds[0] = kFontEnlargement;
}

void CPrintProperties::InitHistoScatter() {
  Reset("HistoScatterPrintProperties");
  m_fontEnlargementIds[0] = kFontEnlargement;
}

void CPrintProperties::InitProfileDiagram() {
  Reset("ProfileDiagramPrintProperties");
  m_fontEnlargementIds[0] = kScalingFontEnlargement;
  m_fontEnlargementIds[1] = kMarkerFontEnlargement;
}

// An index out of range gives the neutral factor 1.0, so a caller can multiply without checking.
double CPrintProperties::GetFontEnlargement(int index) const { return InRange(index) ? m_fontEnlargement[index] : 1.0; }

double CPrintProperties::GetLineEnlargement(int index) const { return InRange(index) ? m_lineEnlargement[index] : 1.0; }

BOOL CPrintProperties::GetFont(int index, LOGFONTA* out) const {
  // Any non-null out is written: with an index out of range it receives a zeroed record along with
  // FALSE.
  if (!out) return FALSE;
  *out = InRange(index) ? m_fonts[index] : LOGFONTA{};
  return InRange(index);
}

COLORREF CPrintProperties::GetColor(int index) const { return InRange(index) ? m_colors[index] : 0; }

BOOL CPrintProperties::Exchange(bool save) {
  // No Init function has run yet, so there is no section to read or write.
  if (m_section.IsEmpty()) return FALSE;
  const char* section = m_section;
  // A name the string table cannot give is a shortage of memory.
  auto name = [](int id) -> const char* {
    const char* text = EntryName(id);
    if (!text) CLowOnMemoryError().ShowMessage();
    return text;
  };
  auto number = [&](const char* key, long& value) {
    if (save) return WriteProfileLong(section, key, value) != FALSE;
    // The current value is the default, so a missing key keeps what Init set.
    value = GetProfileLong(section, key, value, LONG_MIN, LONG_MAX);
    return true;
  };
  auto factor = [&](const char* key, double& value) {
    if (save) return WriteProfileDouble(section, key, value, 5) != FALSE;
    // Whatever is read ends between 0.01 and 100: 250 would become 100. Saving writes the value as
    // it is.
    value = std::clamp(GetProfileDouble(section, key, value, kLeastEnlargement, kMostEnlargement), kLeastEnlargement,
                       kMostEnlargement);
    return true;
  };
  // The first failure ends the exchange, and slots handled before it keep their loaded or written
  // values.
  for (int i = 0; i < kEntries; ++i) {
    if (m_fontEnlargementIds[i] && (!name(m_fontEnlargementIds[i]) || !factor(name(m_fontEnlargementIds[i]), m_fontEnlargement[i])))
      return FALSE;
    if (m_lineEnlargementIds[i] && (!name(m_lineEnlargementIds[i]) || !factor(name(m_lineEnlargementIds[i]), m_lineEnlargement[i])))
      return FALSE;
    if (m_colorIds[i]) {
      const char* key = name(m_colorIds[i]);
      // The value passes through a long because number() takes a long reference; when saving it
      // comes back unchanged.
      long colour = static_cast<long>(m_colors[i]);
      if (!key || !number(key, colour)) return FALSE;
      m_colors[i] = static_cast<COLORREF>(colour);
    }
    if (m_fontIds[i]) {
      const char* key = name(m_fontIds[i]);
      if (!key) return FALSE;
      LOGFONTA& f = m_fonts[i];
      // A font is spread over seven keys built from the entry's name: an entry X uses XHeight,
      // XWidth, XWeight, XItalic, XCharset, XPitchAndFamily and XFace.
      const std::string base = key;
      // Copies are needed because the BYTE fields cannot bind to a long reference. They are stored
      // only after all six succeed, so a failure among them leaves the font as it was.
      long height = f.lfHeight, width = f.lfWidth, weight = f.lfWeight, italic = f.lfItalic, charset = f.lfCharSet,
           pitch = f.lfPitchAndFamily;
      if (!number((base + "Height").c_str(), height) || !number((base + "Width").c_str(), width) ||
          !number((base + "Weight").c_str(), weight) || !number((base + "Italic").c_str(), italic) ||
          !number((base + "Charset").c_str(), charset) || !number((base + "PitchAndFamily").c_str(), pitch))
        return FALSE;
      f.lfHeight = height, f.lfWidth = width, f.lfWeight = weight;
      f.lfItalic = static_cast<BYTE>(italic), f.lfCharSet = static_cast<BYTE>(charset);
      f.lfPitchAndFamily = static_cast<BYTE>(pitch);
      const std::string faceKey = base + "Face";
      if (save) {
        if (!WriteProfileStringValue(section, faceKey.c_str(), f.lfFaceName)) return FALSE;
      } else {
        CSafeString face;
        if (!GetProfileStringValue(face, section, faceKey.c_str(), f.lfFaceName)) return FALSE;
        // Clearing the whole field first removes the rest of a longer old name and guarantees the
        // terminator after the bounded copy.
        std::memset(f.lfFaceName, 0, LF_FACESIZE);
        std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
      }
    }
  }
  return TRUE;
}

BOOL CPrintProperties::LoadFromProfile() { return Exchange(false); }

BOOL CPrintProperties::SaveToProfile() { return Exchange(true); }

BOOL CPrintProperties::TrackMenu(HWND owner, int screenX, int screenY) {
  HMENU menu = CreatePopupMenu();
  if (!menu) {
    ReportMessage(print_strings::kLowOnMemory);
    return FALSE;
  }
  int items = 0;
  bool filled = true;
  // Appends the used slots of one kind, with the entry's id as the command. A missing name or a
  // failed append clears filled, which also stops the later calls.
  auto add = [&](const int* ids) {
    for (int i = 0; i < kEntries && filled; ++i)
      if (ids[i]) {
        const char* text = EntryName(ids[i]);
        filled = text && AppendMenuA(menu, MF_STRING, ids[i], text);
        ++items;
      }
  };
  add(m_colorIds);
  add(m_fontIds);
  add(m_fontEnlargementIds);
  add(m_lineEnlargementIds);
  BOOL changed = FALSE;
  if (!filled) {
    ReportMessage(print_strings::kLowOnMemory);
  } else if (items > 0) {
    // With TPM_RETURNCMD the call returns the chosen id instead of sending a command, and 0 when
    // the menu is dismissed.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screenX, screenY, 0, owner,
                                      nullptr);
    BOOL edited = FALSE;
    bool found = false;
    // The test of chosen matters: unused slots have id 0 and would otherwise match a dismissed
    // menu. Once found is set the remaining loops do nothing, so one editor runs at most.
    for (int i = 0; i < kEntries && chosen && !found; ++i)
      if (m_fontEnlargementIds[i] == chosen) found = true, edited = EditFontEnlargement(&m_fontEnlargement[i], owner);
    for (int i = 0; i < kEntries && chosen && !found; ++i)
      if (m_colorIds[i] == chosen) found = true, edited = EditColor(&m_colors[i], owner);
    for (int i = 0; i < kEntries && chosen && !found; ++i)
      if (m_fontIds[i] == chosen) found = true, edited = EditFont(&m_fonts[i], owner);
    for (int i = 0; i < kEntries && chosen && !found; ++i)
      if (m_lineEnlargementIds[i] == chosen) found = true, edited = EditLineEnlargement(&m_lineEnlargement[i], owner);
    // TRUE needs both a confirmed edit and a successful save; if the save fails, the edited value
    // still stays in the object.
    changed = edited && SaveToProfile();
  }
  DestroyMenu(menu);
  return changed;
}

BOOL CPrintProperties::EditFontEnlargement(double* value, HWND owner) {
  if (!value) return FALSE;
  return Modal([&] {
    CFontEnlargeDialog dialog(owner ? CWnd::FromHandle(owner) : nullptr);
    // The dialog works on its own copy, and the caller's factor changes only on OK. As the dialog
    // limits its value on opening, confirming a factor of 0.01 untouched returns 0.2.
    dialog.value = *value;
    if (dialog.DoModal() != IDOK) return FALSE;
    *value = dialog.value;
    return TRUE;
  });
}

BOOL CPrintProperties::EditLineEnlargement(double* value, HWND owner) {
  if (!value) return FALSE;
  return Modal([&] {
    CLineEnlargeDialog dialog(owner ? CWnd::FromHandle(owner) : nullptr);
    dialog.value = *value;
    if (dialog.DoModal() != IDOK) return FALSE;
    *value = dialog.value;
    return TRUE;
  });
}

BOOL CPrintProperties::EditColor(COLORREF* value, HWND owner) {
  if (!value) return FALSE;
  return Modal([&] {
    // Static, so the custom colours a user mixes remain for later calls while the process runs.
    static COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = *value;
    cc.lpCustColors = custom;
    // Makes the dialog start with the colour given in rgbResult.
    cc.Flags = CC_RGBINIT;
    if (!ChooseColorA(&cc)) return FALSE;
    *value = cc.rgbResult;
    return TRUE;
  });
}

BOOL CPrintProperties::EditFont(LOGFONTA* value, HWND owner) {
  if (!value) return FALSE;
  return Modal([&] {
    // ChooseFontA writes into the record it is given, so it gets a copy and a cancelled dialog
    // leaves the caller's font alone.
    LOGFONTA copy = *value;
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = owner;
    cf.lpLogFont = &copy;
    cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOOEMFONTS | CF_NOSIMULATIONS |
               CF_TTONLY | CF_NOSCRIPTSEL | CF_NOVERTFONTS | CF_ENABLETEMPLATE;
    // The call registers the template on first use, which must happen before ChooseFontA looks it
    // up in this module.
    cf.hInstance = WithFontTemplate();
    cf.lpTemplateName = MAKEINTRESOURCEA(kFontTemplate);
    if (!ChooseFontA(&cf)) return FALSE;
    *value = copy;
    return TRUE;
  });
}
