/*
 * Turns a correlation curve and its count-rate trace into labelled text and back. Export picks the
 * curves and their names, then Write has BuildText compose the whole text in memory before a file
 * is touched. In the other direction Import and CountPoints load a file whole, find each block by
 * its "##DATA TYPE" label and pass it to ParseBlock, which walks the lines with NextLine. Nothing
 * is kept between calls: the two directions meet only in the labels, the number formats and the
 * units (ms and kHz in the file, s and Hz in the document), so change these in pairs.
 */
#include "fcs/display/files/JcampFile.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsExchangeProgress.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/files/FcsDataFile.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Cp1252.h"
#include "platform/base/PathLayer.h"
#include "platform/com/OleDate.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kJcampYesToAll = 10000;

// Reads "a<sep>b<sep>c"; a number past the range of long refuses the whole field.
bool ReadNumbers(const char* text, char separator, long& a, long& b, long& c) {
  // Each number is stored as soon as it is read, so a failure at the third leaves the first two
  // changed. A caller that carries on after false must reset all three, as ReadDate does for the
  // time.
  long* out[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && *text++ != separator) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    *out[i] = value;
    text = end;
  }
  return true;
}

// Output beyond 511 characters is cut, so only labels and numbers go through here. BuildText joins
// user texts with + instead, where their length does not matter.
void AppendLine(std::string& text, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text += line;
  text += "\r\n";
}

// A user text on one line of the file, in the file's single-byte code page:
// line breaks become blanks, so no text starts a label or block.
std::string OneLine(const CSafeString& value) {
  std::string text = yrel::platform::Utf8ToCp1252(static_cast<const char*>(value));
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// Owns the new[] arrays that the document's getters hand out, so every return from BuildText frees
// them. Keep it a local and do not copy it: two copies would delete the same arrays.
struct Curve {
  double* values = nullptr;
  double* axis = nullptr;
  double* marks = nullptr;
  int n = 0;
  ~Curve() {
    delete[] values;
    delete[] axis;
    delete[] marks;
  }
};

bool LineStarts(const char* line, const char* label) { return std::strncmp(line, label, std::strlen(label)) == 0; }

// Zero bytes can be read from any file that opens, so an empty file counts as existing too.
bool Exists(const char* path) {
  std::unique_ptr<char, decltype(&std::free)> start(CFcsDataFile::ReadFileStart(path, 0), &std::free);
  return start != nullptr;
}

}  // namespace

const char* CJcampFile::NextLine(const char* text) {
  if (!text) return nullptr;
  while (*text && *text != '\r' && *text != '\n') ++text;
  if (!*text) return nullptr;
  // Only the opposite character completes a break: CR LF is one break, while LF LF is two, and the
  // empty line between them is returned as a line of its own.
  const char other = *text == '\r' ? '\n' : '\r';
  ++text;
  if (*text == other) ++text;
  return *text ? text : nullptr;
}

BOOL CJcampFile::BuildText(IFcsData& data, int g, int repeat, std::string& text) {
  IFcsRunParameters* parameters = data.GetMeasureParameters(g);
  IFcsCarrierLayout* carrier = parameters ? parameters->GetCarrierLayout() : nullptr;
  if (!parameters || !carrier || g < 0 || g >= data.GetTotalNumberCorrelations()) {
    ReportInternalError(IDS_FCS_INVALID_WRITE_PARAMETER);
    return FALSE;
  }
  Curve correlation, rate;
  correlation.n = data.GetCorrelation(g, repeat, &correlation.values, &correlation.axis);
  // A negative second channel marks an autocorrelation, which has one detector whose rate can go
  // into the file. A cross-correlation leaves rate.n at 0 and gets the single zero pair at the
  // end.
  const bool autoCorrelation = data.GetChannelIndex(g, 1) < 0;
  if (autoCorrelation) {
    rate.n = data.GetCountRate(g, repeat, data.GetChannelIndex(g, 0), &rate.values, &rate.axis, &rate.marks);
  }
  // With rates alone the correlogram block is left out, and the data type line in the head serves
  // as the label of the rate block.
  const bool ratesOnly = autoCorrelation && rate.n >= 2 && correlation.n == 0;
  SYSTEMTIME time{};
  // A date that cannot be converted is written as 00/00/00; ReadDate refuses that for its month 0
  // and answers 0.
  if (!VariantTimeToSystemTime(parameters->GetMeasureDateTime(), &time)) time = SYSTEMTIME{};
  CSafeString user, project, group, name, comment;
  parameters->GetMeasureUser(user);
  parameters->GetMethodName(project);
  parameters->GetMeasureTask(group);
  parameters->GetMeasureSampleComment(comment);
  data.GetCorrelationName(g, name);
  text.clear();
  AppendLine(text, "##TITLE=");
  AppendLine(text, "##JCAMP-DX=4.24");
  AppendLine(text, "##ORIGIN=KVIST Cirvexon2 Version 2.50.000");
  AppendLine(text, "##DATE=%02ld/%02ld/%02ld", long(time.wYear % 100), long(time.wMonth), long(time.wDay));
  AppendLine(text, "##TIME=%02ld:%02ld:%02ld", long(time.wHour), long(time.wMinute), long(time.wSecond));
  AppendLine(text, ratesOnly ? "##DATA TYPE=FCS Count Rates" : "##DATA TYPE=FCS Correlogram");
  text += "User=" + OneLine(user) + "\r\n";
  text += "Project=" + OneLine(project) + "\r\n";
  text += "ExperimentGroup=" + OneLine(group) + "\r\n";
  AppendLine(text, "SerialNo=%ld", long(data.GetCorrelationInDataSet(g)));
  const int row = data.GetChamberRow(g), column = data.GetChamberColumn(g);
  // Without a well, the position stored for the correlation is written; with one, it is worked out
  // from the carrier's geometry. Both are scaled from metres to millimetres.
  if (row < 0 || column < 0) {
    AppendLine(text, "SamplePositionX=%.3lf mm", data.GetSamplePositionX(g) * 1000);
    AppendLine(text, "SamplePositionY=%.3lf mm", data.GetSamplePositionY(g) * 1000);
  } else {
    double referenceX = 0, referenceY = 0, rowGap = 0, columnGap = 0;
    carrier->GetWellGeometry(referenceX, referenceY, rowGap, columnGap);
    const LONG rows = carrier->GetRows(), columns = carrier->GetColumns();
    // Row 1, column 2 on a carrier of 8 rows and 12 columns gives "B-3/H-12".
    AppendLine(text, "SamplePosition=%c-%ld/%c-%ld", char('A' + row), long(column + 1), char('A' + rows - 1),
               long(columns));
    AppendLine(text, "SamplePositionX=%.3lf mm", (column * columnGap + referenceX) * 1000);
    AppendLine(text, "SamplePositionY=%.3lf mm", (row * rowGap + referenceY) * 1000);
  }
  std::string commentLine = "Comment=" + OneLine(name);
  if (!name.IsEmpty()) commentLine += ",";
  text += commentLine + OneLine(comment) + "\r\n";
  const int repeats = data.GetRepeatCount(g);
  // Repeats count from 1 in the file and 0 means the average: of three repeats the first is "1/3"
  // and the average "0/3".
  if (repeats >= 0) AppendLine(text, "Repeat=%ld/%ld", long(repeat < 0 ? 0 : repeat + 1), long(repeats));
  if (!ratesOnly) {
    AppendLine(text, "##NPOINTS=%ld", long(correlation.n));
    AppendLine(text, "##XYPOINTS=(XY..XY)");
    // A curve that starts after lag zero gets an extra origin point, which Import drops again by
    // the same 1e-10 limit.
    if (correlation.n > 0 && correlation.axis[0] > 1e-10) AppendLine(text, "%.4lf, %.6lf", 0.0, 0.0);
    for (int i = 0; i < correlation.n; ++i) {
      AppendLine(text, "%.4lf, %.6lf", correlation.axis[i] * 1000, correlation.values[i]);
    }
    AppendLine(text, "##DATA TYPE=FCS Count Rates");
  }
  // The mean spacing divides by n - 1, hence at least two points: five samples from 10 s to 12 s
  // give 0.5. Times are written relative to the first sample.
  if (rate.n >= 2) {
    AppendLine(text, "##NPOINTS=%ld", long(rate.n));
    AppendLine(text, "##DELTAX=%.6lf", (rate.axis[rate.n - 1] - rate.axis[0]) / (rate.n - 1));
    AppendLine(text, "##XYPOINTS=(XY..XY)");
    for (int i = 0; i < rate.n; ++i) {
      AppendLine(text, "%.6lf, %.6lf", rate.axis[i] - rate.axis[0], rate.values[i] * 0.001);
    }
  } else {
    // An empty block would make ParseBlock fail and CountPoints refuse the file, so one zero pair
    // is written when there is no trace.
    AppendLine(text, "##NPOINTS=%ld", 1L);
    AppendLine(text, "##DELTAX=%.6lf", 0.0);
    AppendLine(text, "##XYPOINTS=(XY..XY)");
    AppendLine(text, "%.6lf, %.6lf", 0.0, 0.0);
  }
  return TRUE;
}

BOOL CJcampFile::Write(IFcsData& data, int g, int repeat, const char* path) {
  std::string text;
  if (!path) {
    ReportInternalError(IDS_FCS_INVALID_WRITE_PARAMETER);
    return FALSE;
  }
  if (!BuildText(data, g, repeat, text)) return FALSE;
  text.push_back('\0');
  std::string posix;
  if (!yrel::platform::TranslatePath(path, posix) || !yrel::platform::WriteFileAtomically(posix, text)) {
    ReportMessage(kCategoryUserInput | IDS_FCS_UNABLE_TO_WRITE_FILE, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CJcampFile::MakeNumberedName(CSafeString& name, const char* path, int index, int total) {
  const std::string whole = path ? path : "";
  const size_t slash = whole.find_last_of("\\/:");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = whole.find_last_of('.');
  // A dot counts as an extension only behind the last separator: "C:\run.1\curve" has none.
  const bool extension = dot != std::string::npos && dot >= start;
  const std::string folder = whole.substr(0, start);
  std::string title = whole.substr(start, extension ? dot - start : std::string::npos);
  std::string suffix = extension ? whole.substr(dot) : "";
  char number[32];
  // Index 7 turns "curve.jdx" into "curve007.jdx" and "curve" into "curve.007".
  if (total <= 1000) {
    std::snprintf(number, sizeof number, "%03ld", long(index));
    if (extension) {
      title += number;
    } else {
      suffix = std::string(".") + number;
    }
  } else {
    // For 5000 files log10(5001) is about 3.7, so the width is 3. It is only a minimum: index 7
    // gives "007" and index 4999 keeps its four digits, so names stay distinct.
    const int width = static_cast<int>(std::log10(total + 1.0));
    std::snprintf(number, sizeof number, "%0*ld", width, long(index));
    title += number;
  }
  const std::string joined = folder + title + suffix;
  return name.Assign(joined.c_str(), static_cast<int>(joined.size())) == 1;
}

BOOL CJcampFile::Export(IFcsData& data, const char* path, BOOL selectedOnly, BOOL currentOnly,
                        const OverwriteQuestion& ask, IFcsExchangeProgress* progress) {
  if (!path) {
    ReportInternalError(IDS_FCS_INVALID_WRITE_PARAMETER);
    return FALSE;
  }
  bool yesToAll = false;
  // FALSE when the answer ends the export.
  auto confirm = [&](const char* name) {
    // After one "yes to all" the question is not put again. Without a question function an
    // existing file counts as answered with no.
    if (yesToAll || !Exists(name)) return true;
    const int answer = ask ? ask(name) : IDNO;
    if (answer == kJcampYesToAll) yesToAll = true;
    return answer == IDYES || answer == kJcampYesToAll;
  };
  // A request for the selected curves with nothing selected falls back to the current curve, and
  // its name gets no number.
  if (currentOnly || (selectedOnly && !data.HasSelection())) {
    int g = -1, repeat = -1;
    if (!data.GetCurrentCorrelation(g, repeat) || !data.IsComplete(g, repeat)) {
      ReportInternalError(IDS_FCS_INVALID_WRITE_PARAMETER);
      return FALSE;
    }
    return confirm(path) && Write(data, g, repeat, path);
  }
  struct Item {
    int g, repeat;
  };
  // The list is complete before the first write, because both the number format and the progress
  // step depend on its length.
  std::vector<Item> items;
  const int total = data.GetTotalNumberCorrelations();
  for (int g = 0; g < total; ++g) {
    const int repeats = data.GetRepeatCount(g);
    for (int r = 0; r < repeats; ++r) {
      if (data.IsComplete(g, r) && (!selectedOnly || data.GetSelected(g, r))) items.push_back({g, r});
    }
    // The average, repeat -1, follows its repeats: three complete repeats give four files. A
    // single repeat gets no separate average.
    if (repeats > 1 && data.IsComplete(g, 0) && (!selectedOnly || data.GetSelected(g, -1))) items.push_back({g, -1});
  }
  if (progress && !items.empty()) progress->SetExchangeStep(1.0 / items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    CSafeString name;
    if (!MakeNumberedName(name, path, static_cast<int>(i), static_cast<int>(items.size()))) {
      ReportOutOfMemory();
      return FALSE;
    }
    // Files written before a refusal, a failed write or a stop stay on the disc.
    if (!confirm(name) || !Write(data, items[i].g, items[i].repeat, name)) return FALSE;
    if (progress) {
      int set = 0, position = 0, kinetics = 0, correlation = 0;
      data.GetCorrelationLocation(items[i].g, set, position, kinetics, correlation);
      progress->OnExchangeCorrelation(FcsElement{position, kinetics, items[i].repeat, correlation, set});
      if (progress->IsExchangeStopRequested()) return FALSE;
    }
  }
  return TRUE;
}

double CJcampFile::ReadDate(const char* text) {
  const char* date = text ? std::strstr(text, "##DATE=") : nullptr;
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!date || !ReadNumbers(date + 7, '/', year, month, day)) return 0;
  if (year < 0 || year > 9999) return 0;
  // Two-digit years cover 1980 to 2079: 85 becomes 1985 and 26 becomes 2026. BuildText writes the
  // year modulo 100, so this must stay its inverse.
  if (year < 100) year += year >= 80 ? 1900 : 2000;
  if (const char* clock = std::strstr(text, "##TIME=")) {
    // An unreadable time falls back to midnight and keeps the date. A readable one out of range,
    // such as hour 25, discards both below.
    if (!ReadNumbers(clock + 7, ':', hour, minute, second)) hour = minute = second = 0;
  }
  // Checked while the values are still long, since the casts to WORD would wrap a negative or
  // large number into a plausible one.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return 0;
  }
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  double value = 0;
  return SystemTimeToVariantTime(&time, &value) ? value : 0;
}

BOOL CJcampFile::ParseBlock(DWORD messageId, const char* path, const char* blockStart, std::vector<double>& x,
                            std::vector<double>& y, double xFactor, double yFactor) {
  x.clear();
  y.clear();
  const char* data = nullptr;
  // The search starts behind the label line, so the block's own "##DATA TYPE" does not end it. The
  // next one does, which keeps a block without a table from taking its neighbour's pairs.
  for (const char* line = NextLine(blockStart); line; line = NextLine(line)) {
    if (LineStarts(line, "##NPOINTS=")) continue;
    if (LineStarts(line, "##XYPOINTS=(XY..XY)")) {
      data = NextLine(line);
      break;
    }
    if (LineStarts(line, "##DATA TYPE")) break;
  }
  // A line starting with '#' ends the table. Lines without two numbers are passed over, and x and
  // y always grow together.
  for (const char* line = data; line && *line != '#'; line = NextLine(line)) {
    double a = 0, b = 0;
    if (std::sscanf(line, "%lf, %lf", &a, &b) == 2) {
      x.push_back(a * xFactor);
      y.push_back(b * yFactor);
    }
  }
  if (x.empty()) {
    ReportMessage(messageId, path);
    return FALSE;
  }
  return TRUE;
}

BOOL CJcampFile::CountPoints(const char* path, int& correlationPoints, int& countRatePoints) {
  correlationPoints = countRatePoints = 0;
  std::unique_ptr<char, decltype(&std::free)> text(CFcsDataFile::ReadWholeFile(path), &std::free);
  if (!text) return ReportOutOfMemory(), FALSE;
  std::vector<double> x, y;
  const char* correlogram = std::strstr(text.get(), "##DATA TYPE=FCS Correlogram");
  if (!correlogram) return ReportMessage(IDS_FCS_NO_CORRELATION_DATA, path), FALSE;
  if (!ParseBlock(IDS_FCS_NO_CORRELATION_DATA, path, correlogram, x, y, 0.001, 1)) return FALSE;
  // Set before the rates are looked for, so it can be filled although the answer is FALSE. An
  // origin point is counted here but dropped by Import, so the count is never too small for what
  // Import stores.
  correlationPoints = static_cast<int>(x.size());
  const char* rates = std::strstr(text.get(), "##DATA TYPE=FCS Count Rates");
  if (!rates) return ReportMessage(IDS_FCS_NO_COUNT_RATE_DATA, path), FALSE;
  if (!ParseBlock(IDS_FCS_NO_COUNT_RATE_DATA, path, rates, x, y, 1, 1000)) return FALSE;
  countRatePoints = static_cast<int>(x.size());
  return TRUE;
}

BOOL CJcampFile::Import(IFcsData& data, int dataSet, int repeat, const char* path, LONG fitAverageType,
                        BOOL allAsRepeats) {
  int g = -1;
  // The curves go to position 0, kinetic 0, correlation 0. The new parameters are made from the
  // data set's present ones, so that set must already have some.
  IFcsRunParameters* current = data.GetGlobalIndex(g, dataSet, 0, 0, 0) ? data.GetMeasureParameters(g) : nullptr;
  std::unique_ptr<IFcsRunParameters> fresh(current ? current->CreateEmpty() : nullptr);
  if (!fresh || !fresh->PrepareForImport(fitAverageType)) {
    ReportInternalError(IDS_FCS_INVALID_READ_PARAMETER);
    return FALSE;
  }
  std::unique_ptr<char, decltype(&std::free)> text(CFcsDataFile::ReadWholeFile(path), &std::free);
  if (!text) return ReportOutOfMemory(), FALSE;
  const double date = ReadDate(text.get());
  std::vector<double> x, y;
  const char* correlogram = std::strstr(text.get(), "##DATA TYPE=FCS Correlogram");
  if (correlogram && ParseBlock(IDS_FCS_NO_CORRELATION_DATA, path, correlogram, x, y, 0.001, 1)) {
    // Sized by all pairs read, a leading origin point included, which leaves room for the n points
    // stored below.
    if (!allAsRepeats && !data.SetArraySizes(dataSet, static_cast<int>(x.size()), -1, -1, -1)) {
      return ReportOutOfMemory(), FALSE;
    }
    size_t skip = 0;
    while (skip < x.size() && x[skip] <= 1e-10) ++skip;
    const int n = static_cast<int>(x.size() - skip);
    if ((n > 0 && data.SetCorrelation(dataSet, 0, 0, repeat, 0, y.data() + skip, x.data() + skip, n) != n) ||
        !data.SetMeasureFlags(dataSet, 0, 0, repeat, 0, 2) || !data.SetMeasureDate(g, repeat, date) ||
        !data.SetMeasureParameters(dataSet, fresh.get())) {
      ReportInternalError(IDS_FCS_INVALID_READ_PARAMETER);
      return FALSE;
    }
  } else if (!correlogram) {
    // Reached only without a label; for a labelled block without pairs ParseBlock has already
    // reported, so each case shows one message. The rates are still tried afterwards.
    ReportMessage(IDS_FCS_NO_CORRELATION_DATA, path);
  }
  const char* rates = std::strstr(text.get(), "##DATA TYPE=FCS Count Rates");
  if (rates && ParseBlock(IDS_FCS_NO_COUNT_RATE_DATA, path, rates, x, y, 1, 1000)) {
    // The text holds no marks, so each point gets the same filler value.
    const std::vector<double> marks(x.size(), -1e20);
    if (repeat == 0 && !allAsRepeats && !data.SetArraySizes(dataSet, -1, static_cast<int>(x.size()), -1, -1)) {
      ReportOutOfMemory();
    }
    const int n = static_cast<int>(x.size());
    if (data.SetCountRate(dataSet, 0, 0, repeat, 0, y.data(), x.data(), marks.data(), n) != n) ReportOutOfMemory();
  }
  return TRUE;
}
