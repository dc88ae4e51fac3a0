#pragma once
// CFcsReportBuilder: writes the report of an FCS document into its notes
// and report document: per reported entry a header block (measurement,
// method, beam path), the correlation curve with the fitted model as a
// picture (and in the full report the fit deviation), and the results
// block; or, compressed, the result table in parts that fit the page. All
// data come through the view's data operations; the print bar chooses the
// kind and the entries, the table bar hides unused rows and, in the
// standard report, the result lines of its hidden columns.
//
// Owner: the preview view that made it (through the report link).
// Threads: the main thread.
#include <string>

#include "fcs/display/ui/FcsReportLink.h"
#include "platform/win/gdi/WinGdi.h"

class CFcsView;
class CReportEditor;

class CFcsReportBuilder : public IFcsReport {
 public:
  enum Kind { kFull = 1, kStandard = 2, kCompressed = 3 };

  explicit CFcsReportBuilder(CFcsView& view) : m_view(view) {}

  BOOL RefreshReport() override;
  BOOL BuildReport(int record, int repetition, int kind, BOOL forceAll) override;
  int GetEntriesWritten() const override { return m_entries; }
  void ResetEntries() override { m_entries = 0; }

  // The n-th reported entry (from 0) of the print bar's choice: complete
  // correlations, without excluded ones while unused rows are hidden.
  BOOL GetReportEntry(int n, int& record, int& repetition, BOOL forceAll);
  BOOL BuildHeaderText(BOOL full, int record, int repetition, std::string& text);
  BOOL BuildResultsText(BOOL full, int record, int repetition, std::string& text);
  // The measured curve with its fitted model, and the fit's residuals;
  // null when there is nothing to draw. The caller deletes the picture.
  HENHMETAFILE CreateCorrelationPicture(int record, int repetition);
  HENHMETAFILE CreateFitDeviationPicture(int record, int repetition);
  // The fit model at the lag times of the fit range (the curve's leading
  // zero lag times dropped) and the measured values less the model; new
  // arrays (delete[] by the caller), FALSE and none without a fit curve.
  BOOL ComputeFitCurve(int record, int repetition, double** x, double** y, int& count);
  BOOL ComputeFitDeviation(int record, int repetition, double** x, double** y, int& count);
  // Indent blanks, the label, blanks up to column indent + width, the
  // value (its line breaks continue at that column), CR LF.
  static void AppendLabelLine(std::string& text, int indent, const std::string& label, int width,
                              const std::string& value);

  // The colour of a curve index: black without a correlation bar.
  COLORREF GetCurveColor(int index) const;

 private:
  CReportEditor* Engine() const;
  HWND Window() const;
  BOOL Append(CReportEditor& engine, const std::string& text);
  BOOL WriteCompressed(CReportEditor& engine, BOOL currentOnly, BOOL selected);
  // The correlation curve without its leading zero lag times.
  int GetCorrelationCurve(int record, int repetition, double** values, double** lagTimes);
  // The model's points over the fit range from the curve's start index.
  BOOL FitPoints(int record, int repetition, double** x, double** y, int& count, int& start, BOOL deviation);
  HENHMETAFILE CreatePicture(int record, int repetition, BOOL deviation);

  CFcsView& m_view;
  int m_entries = 0;
};

// Enters the builder into the report link.
void RegisterFcsReportBuilder();
