/*
 * Writes a calculation dialog as resource script text, laid out from top to bottom: sources,
 * destination, the operation's own controls, preview, buttons. BuildCalculationTemplate first
 * works out where each part starts, so leaving out the destination or the preview pulls up what
 * lies below, and then emits the controls. An operation gives its body with relative heights, by
 * hand or through FormulaRow, and Shift makes them absolute once the body's place is known.
 * RegisterCalculationTemplate hands the finished text to the platform.
 */
#include "dataserver/operations/CalculationTemplates.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/afx/Dialog.h"
#include "platform/win/Dialogs.h"

namespace {

constexpr int kWidth = 300;
// The recording boxes are owner-drawn, their fields as high as their items:
// a thumbnail of 64 pixels above the title. What lies below a box in its
// group moves down by that much more than below a plain box (dialog units).
constexpr int kThumbnailRoom = 44;
constexpr const char* kRecordingBox = "CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP";

// The operation's controls moved down by dy.
std::string Shift(const std::string& body, int dy) {
  // Body lines end in "x, y, cx, cy[, style]" written with the placeholder
  // "@" for the y offset: "@+12" becomes the absolute y.
  std::string out;
  // With dy 273, "@+12" becomes 285. An "@" without a "+" is copied as it stands, and "@+" without
  // digits gives dy itself.
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '@' && i + 1 < body.size() && body[i + 1] == '+') {
      size_t j = i + 2;
      int value = 0;
      while (j < body.size() && body[j] >= '0' && body[j] <= '9') value = value * 10 + (body[j++] - '0');
      out += std::to_string(dy + value);
      // Stops on the last digit, since the loop's own increment steps past it.
      i = j - 1;
    } else {
      out += body[i];
    }
  }
  return out;
}

// Writes one source group with its corner at x, y; combo, channel, second and pick are control
// ids. With second 0 the second channel row is left out but its space stays, so the pick button
// keeps its place.
void SourceGroup(std::ostringstream& s, const CalculationTemplate& form, const char* title, int x, int y, int combo,
                 int channel, int second, int pick, bool firstImages, bool channelBox) {
  const int height = (firstImages ? 94 : 78) + kThumbnailRoom;
  s << "    GROUPBOX \"" << title << "\", -1, " << x << ", " << y << ", 140, " << height << "\n";
  s << "    COMBOBOX " << combo << ", " << x + 5 << ", " << y + 10 << ", 130, 120, " << kRecordingBox << "\n";
  // The frame and the recording box count from the real top, all later controls from a y lowered
  // by 44. For y = 7 the box is at 17 and the pick button at 51 + 60 = 111; it ends at 125, inside
  // a frame that ends at 129.
  y += kThumbnailRoom;
  // A hidden channel box takes its label with it.
  s << "    LTEXT \"" << form.channelLabel << "\", " << (combo == 2579 ? 1466 : -1) << ", " << x + 5 << ", " << y + 30
    << ", 40, 8" << (channelBox ? "" : ", NOT WS_VISIBLE") << "\n";
  // The hidden style is joined with "|" because this box already has styles, while the label above
  // has none and takes it as a new field. A hidden box is still created, so it can be found by its
  // id.
  s << "    COMBOBOX " << channel << ", " << x + 48 << ", " << y + 28
    << ", 87, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP" << (channelBox ? "" : " | NOT WS_VISIBLE") << "\n";
  if (second) {
    // Only the labels beside box 2579 have ids of their own; those of the other source have -1 and
    // cannot be looked up one by one.
    s << "    LTEXT \"" << form.secondChannelLabel << "\", " << (combo == 2579 ? 4381 : -1) << ", " << x + 5 << ", " << y + 46 << ", 40, 8\n";
    s << "    COMBOBOX " << second << ", " << x + 48 << ", " << y + 44
      << ", 87, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n";
  }
  s << "    PUSHBUTTON \"Click into window\", " << pick << ", " << x + 5 << ", " << y + 60 << ", 130, 14\n";
  if (firstImages) {
    s << "    AUTOCHECKBOX \"1st Images:\", 2516, " << x + 5 << ", " << y + 78 << ", 60, 10\n";
    s << "    EDITTEXT 2577, " << x + 68 << ", " << y + 76 << ", 40, 14, ES_AUTOHSCROLL\n";
  }
}

}  // namespace

std::string BuildCalculationTemplate(const CalculationTemplate& form) {
  std::ostringstream s;
  const int sourcesHeight = (form.firstImages ? 100 : 84) + kThumbnailRoom;
  // Example: without the "1st Images:" row the sources take 84 + 44 = 128 and a destination
  // another 128, so the body starts at 7 + 128 + 128 = 263. A body of 40 then puts the preview at
  // 323 and the buttons at 381, in a dialog 403 high.
  const int bodyTop = 7 + sourcesHeight + (form.destination ? 84 + kThumbnailRoom : 0);
  const int previewTop = bodyTop + form.bodyHeight + 20;
  const int buttonsTop = previewTop + (form.modal || !form.preview ? 0 : 58);
  s << form.id << " DIALOGEX 0, 0, " << kWidth << ", " << buttonsTop + 22 << "\n";
  s << "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU" << (form.modal ? "" : " | WS_VISIBLE") << "\n";
  s << "CAPTION \"" << form.caption << "\"\n";
  s << "FONT 8, \"MS Sans Serif\"\nBEGIN\n";
  SourceGroup(s, form, form.source1Title, 7, 7, 2579, 1473, form.secondChannels ? 4379 : 0, 2732, false, form.channelBoxes);
  if (form.source2) SourceGroup(s, form, form.source2Title, 153, 7, 2580, 1474, form.secondChannels ? 4380 : 0, 2733, form.firstImages, form.channelBoxes);
  if (form.destination) {
    const int y = 7 + sourcesHeight;
    const int below = y + kThumbnailRoom;
    s << "    GROUPBOX \" Destination\", -1, 7, " << y << ", 286, " << 78 + kThumbnailRoom << "\n";
    s << "    COMBOBOX 2578, 12, " << y + 10 << ", 130, 120, " << kRecordingBox << "\n";
    s << "    LTEXT \"Channel\", -1, 12, " << below + 30 << ", 40, 8\n";
    s << "    COMBOBOX 1469, 55, " << below + 28 << ", 87, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP\n";
    s << "    PUSHBUTTON \"Click into window\", 1697, 12, " << below + 60 << ", 130, 14\n";
    s << "    PUSHBUTTON \"New 8-bit\", 2293, 160, " << y + 10 << ", 60, 14\n";
    s << "    PUSHBUTTON \"New 12-bit\", 2294, 225, " << y + 10 << ", 60, 14\n";
  }
  // The frame is 14 higher than the body, 10 above it for the title and 4 below. Of the 20 units
  // counted in previewTop, 6 remain as the gap to what follows.
  if (form.bodyHeight > 0) {
    s << "    GROUPBOX \"" << form.groupTitle << "\", " << form.groupId << ", 7, " << bodyTop << ", 286, " << form.bodyHeight + 14 << "\n";
    s << Shift(form.body, bodyTop + 10);
  }
  if (!form.modal && form.preview) {
    const int y = previewTop;
    s << "    GROUPBOX \" Preview\", 2518, 7, " << y << ", 286, 52\n";
    s << "    AUTOCHECKBOX \"&Preview\", 2515, 12, " << y + 10 << ", 50, 10\n";
    s << "    LTEXT \"" << form.planeLabel << "\", 2526, 50, " << y + 12 << ", 48, 8\n";
    s << "    CONTROL \"\", 2524, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 100, " << y + 10
      << ", 120, 12\n";
    s << "    EDITTEXT 2523, 225, " << y + 10 << ", 40, 12, ES_AUTOHSCROLL\n";
    s << "    CONTROL \"\", 2525, \"msctls_updown32\", UDS_ARROWKEYS, 266, " << y + 10 << ", 10, 12\n";
    s << "    LTEXT \"" << form.timeLabel << "\", 2522, 70, " << y + 30 << ", 30, 8\n";
    s << "    CONTROL \"\", 2520, \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 100, " << y + 28
      << ", 120, 12\n";
    s << "    EDITTEXT 2519, 225, " << y + 28 << ", 40, 12, ES_AUTOHSCROLL\n";
    s << "    CONTROL \"\", 2521, \"msctls_updown32\", UDS_ARROWKEYS, 266, " << y + 28 << ", 10, 12\n";
  }
  // The modeless buttons use 8 and 3, not IDOK and IDCANCEL, so handlers of those two ids do not
  // answer them; the modal form uses 1 and 2, which are those ids.
  if (!form.modal) {
    s << "    PUSHBUTTON \"&Close\", 8, 7, " << buttonsTop << ", 60, 14\n";
    s << "    DEFPUSHBUTTON \"&Apply\", 3, 233, " << buttonsTop << ", 60, 14\n";
  } else {
    s << "    DEFPUSHBUTTON \"&OK\", 1, 7, " << buttonsTop << ", 60, 14\n";
    s << "    PUSHBUTTON \"&Cancel\", 2, 120, " << buttonsTop << ", 60, 14\n";
    s << "    PUSHBUTTON \"&Help\", 2193, 233, " << buttonsTop << ", 60, 14\n";
  }
  s << "END\n";
  return s.str();
}

bool RegisterCalculationTemplate(const CalculationTemplate& form) {
  static std::mutex lock;
  static std::set<int> registered;
  std::lock_guard<std::mutex> guard(lock);
  // The id alone decides: a second form with the same id counts as registered even if its content
  // differs. The id is recorded only after the script was accepted, so a failed attempt can be
  // repeated. The lock covers both steps, so two threads cannot add the same id twice.
  if (registered.count(form.id)) return true;
  if (!yrel::platform::AddDialogScript(AfxGetResourceHandle(), BuildCalculationTemplate(form))) return false;
  registered.insert(form.id);
  return true;
}

namespace {

// Estimates a label at 4 units per character plus 4, so a text of two characters takes 12; an edit
// field always takes 32 and its text is not used.
int PartWidth(const FormulaPart& part) {
  return part.editId ? 32 : static_cast<int>(std::string(part.text).size()) * 4 + 4;
}

// Writes the parts side by side and returns the x for a next one, 2 units after the last. From x =
// 10, a two-character label and an edit field take 10 to 22 and 24 to 56, and 58 is returned. y
// must not be negative, since Shift reads only digits after "@+".
int Line(std::ostringstream& s, int x, int y, const std::vector<FormulaPart>& parts) {
  for (const FormulaPart& part : parts) {
    const int width = PartWidth(part);
    if (part.editId)
      s << "    EDITTEXT " << part.editId << ", " << x << ", @+" << y << ", " << width << ", 12, ES_AUTOHSCROLL\n";
    else
      s << "    CTEXT \"" << part.text << "\", -1, " << x << ", @+" << y + 2 << ", " << width << ", 8\n";
    x += width + 2;
  }
  return x;
}

}  // namespace

std::string FormulaRow(int x, int y, const std::vector<FormulaPart>& numerator,
                       const std::vector<FormulaPart>& denominator, const std::vector<FormulaPart>& after) {
  std::ostringstream s;
  int end = Line(s, x, y, numerator);
  if (!denominator.empty()) {
    // The wider line sets the length of the bar, which lies at y + 14 between the numerator's
    // fields, ending at y + 12, and the denominator at y + 16. The rest of the formula starts 4
    // units past it, at y + 8 to sit level with the bar.
    end = std::max(end, Line(s, x, y + 16, denominator));
    s << "    CONTROL \"\", -1, \"Static\", SS_ETCHEDHORZ, " << x << ", @+" << y + 14 << ", " << end - x << ", 1\n";
  }
  Line(s, end + 4, denominator.empty() ? y : y + 8, after);
  return s.str();
}
