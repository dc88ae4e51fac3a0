#pragma once
// CFcsFileJob: opening, saving and exporting FCS files in the background.
// The document manager makes one job per action; the job prepares its
// documents on the caller's thread (names parsed, files recognised,
// documents made, windows opened, the job attached) and does the reading,
// writing or exporting on its own thread, through the formats: the FCS data
// file, JCAMP-DX and the re-correlation of raw photon files (whose "Raw
// Data" options are asked as each raw file comes up, between the files).
//
// Owner: reference counted like every job (the manager's reference,
// released after the start; the documents' job lists). Threads: OpenFiles,
// SaveDocument and ExportDocument on the main thread; Run on its own.
#include <functional>
#include <string>
#include <vector>

#include "fcs/display/document/FcsJob.h"
#include "fcs/display/evaluation/FcsRawRecorrelation.h"

class CFcsDocument;
class CFcsMeasureParameters;
class IFcsMeasureHost;

inline constexpr int kFcsFileWorkOpen = 0;
inline constexpr int kFcsFileWorkSave = 1;
inline constexpr int kFcsFileWorkExport = 2;

class CFcsFileJob : public CFcsJob {
 public:
  explicit CFcsFileJob(IFcsMeasureHost* host);
  ~CFcsFileJob() override;

  // Every non-empty stretch between a pair of double quotes, or the whole
  // text when it holds none; an unpaired quote ends the list.
  static std::vector<std::string> ParseNames(const char* text);

  BOOL OpenFiles(const char* names);
  BOOL SaveDocument(const char* path, CFcsDocument* document);
  BOOL ExportDocument(const char* path, CFcsDocument* document, BOOL selectedOnly, BOOL currentOnly);
  CFcsDocument* FirstDocument() const { return m_documents.empty() ? nullptr : m_documents.front(); }
  const std::vector<CFcsDocument*>& Documents() const { return m_documents; }

  void SetTextForm(BOOL text) { m_textForm = text; }
  void SetMergeImports(BOOL merge) { m_mergeImports = merge; }
  // The session's current parameters (raw files take their sizes there).
  void SetMeasureParameters(CFcsMeasureParameters* parameters) { m_parameters = parameters; }
  void SetRawDataOptions(const FcsRawDataOptions& options) { m_rawOptions = options; }
  // The "Raw Data" options question of a raw photon file, asked on the
  // main thread while the job's thread waits, before the file is read:
  // TRUE with the options and whether later raw files of the job take them
  // without asking; FALSE for Cancel, which ends the job at that file.
  // Without a question every raw file takes the options set above. The
  // document is the one the file is read into (its window owns the question).
  using RawOptionsQuestion =
      std::function<BOOL(const char* path, CFcsDocument* document, FcsRawDataOptions& options, BOOL& reuse)>;
  void SetRawOptionsQuestion(RawOptionsQuestion ask) { m_askRawOptions = std::move(ask); }
  int GetFileKind(int file) const { return file >= 0 && file < int(m_kinds.size()) ? m_kinds[file] : 0; }

 protected:
  DWORD Run() override;

 private:
  // Recognises the files; the number of documents to make.
  int AssignDocuments(CSafeString& messages);
  BOOL CreateDocuments();
  void DestroyDocuments();
  BOOL PrepareImportDocuments();
  // Opens each document's window and gives it its title.
  BOOL SetTitles();
  // Attaches the job to every document and starts the work.
  BOOL AttachToDocuments(int work);
  // Hides or shows the windows of every document of the job (posted to
  // their views, so the main thread does it).
  void ShowWindows(BOOL show);
  BOOL RunOpen();
  // The options of the raw file about to be read (the job's thread): the
  // kept ones, or asked until a channel is chosen; FALSE for Cancel.
  BOOL TakeRawDataOptions(size_t file, CFcsDocument* document, FcsRawDataOptions& options);
  static void ShowFirstEntry(CFcsDocument& document);
  BOOL ReadDataFile(CFcsDocument& document, size_t file);
  BOOL WriteDataFile(size_t file);
  BOOL ExportJcamp(size_t file);
  BOOL ImportJcamp(CFcsDocument& document, size_t file, int dataSet, int repeat, LONG fitAverageType);
  BOOL CountJcampPoints(size_t file, int& correlationPoints, int& countRatePoints);
  // The export's question for an existing file: IDYES, IDNO or kAnswerYesToAll.
  static int ConfirmOverwrite(const char* path);

  IFcsMeasureHost* const m_host;
  std::vector<std::string> m_names;
  std::vector<int> m_documentIndex;  // per file; -1 rejected
  std::vector<int> m_kinds;          // per file (FcsFileKind)
  std::vector<CFcsDocument*> m_fileDocuments;  // per file
  std::vector<CFcsDocument*> m_documents;      // per document index
  BOOL m_textForm = FALSE;
  BOOL m_mergeImports = FALSE;
  BOOL m_selectedOnly = FALSE, m_currentOnly = FALSE;
  CFcsMeasureParameters* m_parameters = nullptr;
  FcsRawDataOptions m_rawOptions;   // the kept options once reuse was chosen
  RawOptionsQuestion m_askRawOptions;
  BOOL m_reuseRawOptions = FALSE;   // later raw files take m_rawOptions unasked
  int m_work = kFcsFileWorkOpen;
};
