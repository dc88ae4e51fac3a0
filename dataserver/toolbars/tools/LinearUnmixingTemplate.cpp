/*
 * Builds the text of the dialog's middle section and hands it with the frame settings to the
 * shared calculation templates. Body writes each control as a line of template text, placed from
 * the start of the section; RegisterTemplate switches off the second source and the destination.
 * The channel rows share their area with the dye count and the information text, so these controls
 * overlap in the template.
 */
#include "dataserver/toolbars/tools/LinearUnmixingTemplate.h"

#include <sstream>
#include <string>

#include "dataserver/operations/CalculationTemplates.h"

namespace linear_unmixing {

namespace {

std::string Body() {
  std::ostringstream s;
  for (int i = 0; i < kChannels; ++i) {
    // Rows are 16 units apart and 14 high, so the eighth starts at 112 and ends at 126, the height
    // of the diagram area beside them.
    const int y = i * 16;
    s << "    AUTOCHECKBOX \"\", " << kEnableCheck[i] << ", 12, @+" << y + 2 << ", 10, 10, WS_TABSTOP\n";
    s << "    PUSHBUTTON \"\", " << kColorButton[i] << ", 26, @+" << y << ", 34, 14\n";
    s << "    PUSHBUTTON \"Dye...\", " << kDyeButton[i] << ", 64, @+" << y << ", 80, 14\n";
  }
  s << "    PUSHBUTTON \"\", " << kDiagramArea << ", 150, @+0, 136, 126, BS_OWNERDRAW\n";
  s << "    LTEXT \"Number dyes\", " << kDyeCountLabel << ", 12, @+2, 50, 8\n";
  s << "    EDITTEXT " << kDyeCountEdit << ", 64, @+0, 30, 12, ES_AUTOHSCROLL\n";
  s << "    CONTROL \"\", " << kDyeCountSpin << ", \"msctls_updown32\", UDS_ARROWKEYS, 95, @+0, 10, 12\n";
  s << "    LTEXT \"\", " << kInformation << ", 12, @+16, 274, 100\n";
  const struct {
    const char* text;
    int id, x, y;
  } checks[] = {{"MultiChannel Unmixing", kMultiChannel, 12, 132},
                {"Autoscale", kAutoscale, 150, 132},
                {"Generate Channel with Residuals", kResiduals, 12, 144},
                {"Ask for Background ROI", kAskBackground, 150, 144},
                {"Advanced Linear Unmixing", kAdvanced, 12, 156},
                {"Ignore Overexposed Pixels", kIgnoreOverexposed, 150, 156},
                {"Ignore Underexposed Pixels", kIgnoreUnderexposed, 12, 168}};
  for (const auto& c : checks)
    s << "    AUTOCHECKBOX \"" << c.text << "\", " << c.id << ", " << c.x << ", @+" << c.y << ", 134, 10, WS_TABSTOP\n";
  const struct {
    const char* text;
    int id, x, width;
  } buttons[] = {{"&Load From Image (Click)", kLoadFromImage, 12, 100},
                 {"&Write to DB", kWriteToDatabase, 116, 56},
                 {"&Load", kLoad, 176, 54},
                 {"&Save", kSave, 234, 52}};
  for (const auto& b : buttons)
    s << "    PUSHBUTTON \"" << b.text << "\", " << b.id << ", " << b.x << ", @+184, " << b.width << ", 14\n";
  return s.str();
}

}  // namespace

bool RegisterTemplate() {
  CalculationTemplate form;
  form.id = static_cast<int>(kTemplate);
  form.caption = "Linear Unmixing";
  form.source2 = false;
  form.destination = false;
  form.groupTitle = "";
  form.body = Body();
  // The button row starts at 184 and is 14 high, so it ends at 198; a control placed lower needs a
  // larger height here.
  form.bodyHeight = 200;
  return RegisterCalculationTemplate(form);
}

}  // namespace linear_unmixing
