/*
 * Turns a list of file names into documents and fills them, or writes documents out, in two
 * stages. The first stage runs in the caller: it sorts the names by kind, makes and titles the
 * documents, and attaches the job to them, which starts the thread. Run then picks reading, saving
 * or exporting by the stored work code and calls the file formats. The per-file lists share one
 * index, and for opening a second index leads from a file to its document, as several JCAMP files
 * share one. Whatever Run reads has to be stored before the job is attached.
 */
#include "fcs/display/evaluation/FcsFileJob.h"

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/app/FcsAppMessageBox.h"
#include "fcs/display/data/FcsDataInterface.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/document/FcsMeasureHost.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/files/JcampFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/com/Apartment.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

CFcsFileJob::CFcsFileJob(IFcsMeasureHost* host) : m_host(host) {}

CFcsFileJob::~CFcsFileJob() = default;

std::vector<std::string> CFcsFileJob::ParseNames(const char* text) {
  std::vector<std::string> names;
  const std::string all = text ? text : "";
  if (all.find('"') == std::string::npos) {
    if (!all.empty()) names.push_back(all);
    return names;
  }
  // The step looks for the next opening quote from just past the last closing one. In "a" "b" the
  // first pair is at 0 and 2, the search resumes at 3 and finds the next opening quote at 4. An
  // empty pair adds no name.
  for (size_t open = all.find('"'); open != std::string::npos; open = all.find('"', open)) {
    const size_t close = all.find('"', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) names.push_back(all.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

// Numbers the documents in the order their first files appear. Files of the kinds raw, JCAMP, FCS,
// JCAMP get the indexes 0, 1, 2, 1, and the result is 3. A file that is not recognised keeps index
// -1 and kind 0, takes no number, and may leave its reason in messages.
int CFcsFileJob::AssignDocuments(CSafeString& messages) {
  const size_t n = m_names.size();
  m_documentIndex.assign(n, -1);
  m_kinds.assign(n, 0);
  m_fileDocuments.assign(n, nullptr);
  int documents = 0, jcampIndex = -1;
  for (size_t i = 0; i < n; ++i) {
    int kind = 0;
    if (!CFcsDataFile::DetectFileType(m_names[i].c_str(), messages, kind)) continue;
    m_kinds[i] = kind;
    if (kind == kFcsFileJcamp) {
      if (jcampIndex < 0) jcampIndex = documents++;
      m_documentIndex[i] = jcampIndex;
    } else {
      m_documentIndex[i] = documents++;
    }
  }
  return documents;
}

BOOL CFcsFileJob::CreateDocuments() {
  m_documents.clear();
  for (size_t i = 0; i < m_names.size(); ++i) {
    const int index = m_documentIndex[i];
    if (index < 0) continue;
    // New indexes come up in ascending order without gaps, so one beyond the list is exactly its
    // size and push_back puts the document at its own index. A smaller index is a JCAMP file
    // joining the document already made.
    if (index >= static_cast<int>(m_documents.size())) {
      CFcsDocument* document = m_host ? m_host->CreateMeasureDocument() : nullptr;
      if (!document) {
        // The documents made so far are closed again, so a failure leaves the job with none; a
        // missing host ends here too.
        DestroyDocuments();
        ReportOutOfMemory();
        return FALSE;
      }
      m_documents.push_back(document);
    }
    m_fileDocuments[i] = m_documents[index];
  }
  return TRUE;
}

void CFcsFileJob::DestroyDocuments() {
  for (CFcsDocument* document : m_documents) {
    document->SetAutoDelete(TRUE);
    document->OnCloseDocument();
  }
  m_documents.clear();
  // The per-file pointers go to the same documents, so they are cleared along with the list.
  std::fill(m_fileDocuments.begin(), m_fileDocuments.end(), nullptr);
}

// Makes room for the JCAMP files before the thread imports them. Three files give one data set
// with 3 repeats when merged, otherwise three data sets of one repeat each. The layout has to
// match the set and repeat numbers that RunOpen hands out. Without JCAMP files there is nothing to
// prepare.
BOOL CFcsFileJob::PrepareImportDocuments() {
  int jcamps = 0;
  CFcsDocument* target = nullptr;
  for (size_t i = 0; i < m_names.size(); ++i) {
    if (m_kinds[i] != kFcsFileJcamp) continue;
    ++jcamps;
    target = m_fileDocuments[i];
  }
  if (!target) return TRUE;
  IFcsData* data = target->GetData();
  if (m_mergeImports) return data->AddDataSet(1, 1, jcamps, 1, 1);
  for (int i = 0; i < jcamps; ++i) {
    if (!data->AddDataSet(1, 1, 1, 1, 1)) return FALSE;
  }
  return TRUE;
}

BOOL CFcsFileJob::SetTitles() {
  for (size_t d = 0; d < m_documents.size(); ++d) {
    CFcsDocument* document = m_documents[d];
    size_t file = 0;
    while (file < m_names.size() && m_documentIndex[file] != static_cast<int>(d)) ++file;
    if (!document->OpenWindow(0, TRUE)) return FALSE;
    CSafeString title;
    // A JCAMP document can hold several files, so it gets a general title instead of one file's
    // name.
    if (m_kinds[file] == kFcsFileJcamp) {
      title.LoadString(IDS_FCS_IMPORTED_FILES);
    } else if (m_kinds[file] == kFcsFileRawData) {
      title.LoadString(IDS_FCS_RAW_DATA_FILE);
      title.Append(" ");
      title.Append(m_names[file].c_str());
      document->MarkMadeFromRawData(m_names[file].c_str());
    } else {
      title.Assign(m_names[file].c_str());
    }
    document->SetTitle(title);
  }
  return TRUE;
}

BOOL CFcsFileJob::AttachToDocuments(int work) {
  // The work code is stored before the thread starts, since Run chooses its branch by it. Resume
  // comes last, when every document already has the job attached.
  m_work = work;
  for (CFcsDocument* document : m_documents) {
    if (!document->AttachJob(this)) return FALSE;
  }
  return Create() && Resume();
}

BOOL CFcsFileJob::OpenFiles(const char* names) {
  try {
    m_names = ParseNames(names);
    SetStatusTextId(IDS_FCS_READING_FILES);
    CSafeString messages;
    const int documents = AssignDocuments(messages);
    if (!messages.IsEmpty()) {
      // Some files were recognised, so the user may go on with those; with none left the messages
      // are only shown. Both happen before any document exists, so there is nothing to undo on
      // these returns.
      if (documents > 0) {
        CSafeString question;
        question.LoadString(IDS_FCS_CONTINUE);
        messages.Append(question);
        if (ShowMessageText((kBoxKindYesNo << 28) | kCategoryUserInput, messages) != IDYES) return FALSE;
      } else {
        ShowMessageText(kCategoryUserInput, messages);
        return FALSE;
      }
    }
    // No document at this point means no name was given, as rejected files with messages have
    // returned above.
    if (documents == 0 || !CreateDocuments()) return FALSE;
    if (!PrepareImportDocuments()) {
      DestroyDocuments();
      return ReportOutOfMemory(), FALSE;
    }
    if (!SetTitles()) {
      DestroyDocuments();
      return FALSE;
    }
    if (!AttachToDocuments(kFcsFileWorkOpen)) throw new CLowOnMemoryError();
    return TRUE;
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  return FALSE;
}

BOOL CFcsFileJob::SaveDocument(const char* path, CFcsDocument* document) {
  if (!path || !document) return FALSE;
  m_names = {path};
  m_documents = {document};
  IFcsData* data = document->GetData();
  long long cells = 0;
  int channels = 0, correlations = 0, repeats = 0, kinetics = 0, positions = 0;
  for (int set = 0; data->GetDataSetDimensions(set, channels, correlations, repeats, kinetics, positions); ++set) {
    // The first factor is widened so that the product is formed in 64 bits. A set with 3 repeats,
    // 2 kinetic steps and 4 positions adds 24 cells, and alone it gives a progress step of 1/24.
    // With no cells the step is left alone, which avoids a division by zero.
    cells += static_cast<long long>(repeats) * kinetics * positions;
  }
  if (cells > 0) SetProgressStep(1.0 / static_cast<double>(cells));
  SetStatusTextId(IDS_FCS_SAVING_FILES);
  return AttachToDocuments(kFcsFileWorkSave);
}

BOOL CFcsFileJob::ExportDocument(const char* path, CFcsDocument* document, BOOL selectedOnly, BOOL currentOnly) {
  if (!path || !document) return FALSE;
  m_names = {path};
  m_documents = {document};
  // Both choices are stored before the attach, because the export reads them on the job's thread.
  m_selectedOnly = selectedOnly;
  m_currentOnly = currentOnly;
  SetStatusTextId(IDS_FCS_SAVING_FILES);
  return AttachToDocuments(kFcsFileWorkExport);
}

// The table's first row is its current one: its entry becomes the data's
// current entry, whose curves the diagrams draw when the window opens.
void CFcsFileJob::ShowFirstEntry(CFcsDocument& document) {
  IFcsData* data = document.GetData();
  if (!data) return;
  int record = -1, repeat = -1;
  // A current entry with a valid record is kept; the first one is set only when there is none and
  // the data holds at least one correlation.
  if (data->GetTotalNumberCorrelations() > 0 && (!data->GetCurrentCorrelation(record, repeat) || record < 0))
    data->SetCurrentCorrelation(0, 0);
}

BOOL CFcsFileJob::TakeRawDataOptions(size_t file, CFcsDocument* document, FcsRawDataOptions& options) {
  options = m_rawOptions;
  if (!m_askRawOptions || m_reuseRawOptions) return TRUE;
  BOOL answered = FALSE, reuse = FALSE;
  // The dialog and its message are the main thread's; this thread waits.
  yrel::platform::RunOnUiThread([&] {
    // Cancel ends the loop with answered still FALSE. An answer without a channel brings the
    // message and then the question again, with the options as they were left.
    while (m_askRawOptions(m_names[file].c_str(), document, options, reuse)) {
      if (options.channel1 || options.channel2) {
        answered = TRUE;
        return;
      }
      ShowMessageText(kCategoryUserInput, "\"You must select at least one channel!\"");
    }
  });
  // The answer is kept for later files only when it was confirmed, so a Cancel never replaces the
  // stored options.
  if (answered && reuse) {
    m_rawOptions = options;
    m_reuseRawOptions = TRUE;
  }
  return answered;
}

// The formats' calls of the job's thread, per file i.
BOOL CFcsFileJob::ReadDataFile(CFcsDocument& document, size_t i) {
  return CFcsDataFile::Read(*document.GetData(), m_names[i].c_str(), m_kinds[i], this);
}

BOOL CFcsFileJob::WriteDataFile(size_t i) {
  // One index serves both lists here. That holds for saving and exporting, where each has one
  // entry; after an open, m_documents can be shorter than m_names.
  return CFcsDataFile::Write(*m_documents[i]->GetData(), m_names[i].c_str(), m_textForm, this);
}

int CFcsFileJob::ConfirmOverwrite(const char* path) {
  CSafeString text;
  text.Format("\"%s\"\nThe file already exists!\nOverwrite?", path);
  return ShowAppMessageBox(text, kBoxYesYesToAllNo);
}

BOOL CFcsFileJob::ExportJcamp(size_t i) {
  return CJcampFile::Export(*m_documents[i]->GetData(), m_names[i].c_str(), m_selectedOnly, m_currentOnly,
                            &CFcsFileJob::ConfirmOverwrite, this);
}

BOOL CFcsFileJob::ImportJcamp(CFcsDocument& document, size_t i, int dataSet, int repeat, LONG fitAverageType) {
  return CJcampFile::Import(*document.GetData(), dataSet, repeat, m_names[i].c_str(), fitAverageType, m_mergeImports);
}

BOOL CFcsFileJob::CountJcampPoints(size_t i, int& correlationPoints, int& countRatePoints) {
  return CJcampFile::CountPoints(m_names[i].c_str(), correlationPoints, countRatePoints);
}

void CFcsFileJob::ShowWindows(BOOL show) {
  for (CFcsDocument* document : m_documents)
    if (document) document->PostCommandToViews(show ? kFcsCommandShowWindows : kFcsCommandHideWindows);
}

BOOL CFcsFileJob::RunOpen() {
  CFcsDocument* jcampDocument = nullptr;
  for (size_t i = 0; i < m_names.size(); ++i) {
    if (m_kinds[i] == kFcsFileJcamp) jcampDocument = m_fileDocuments[i];
  }
  if (m_mergeImports && jcampDocument) {
    // Merged files become repeats of one data set, so its arrays are sized for the largest before
    // the first import. Files with 100 and 160 correlation points and 50 and 40 count rate points
    // give 160 and 50, each maximum taken on its own.
    int most = 0, mostRates = 0;
    for (size_t i = 0; i < m_names.size(); ++i) {
      if (m_kinds[i] != kFcsFileJcamp) continue;
      int points = 0, rates = 0;
      if (!CountJcampPoints(i, points, rates)) return FALSE;
      most = std::max(most, points);
      mostRates = std::max(mostRates, rates);
    }
    if (most > 0 && mostRates > 0) jcampDocument->GetData()->SetArraySizes(0, most, mostRates, -1, -1);
  }
  // The windows stay hidden while their files are read; each shows again
  // when its file is done, and every one whatever way the run ends.
  ShowWindows(FALSE);
  struct ShownAtTheEnd {
    CFcsFileJob& job;
    // As a destructor this also runs on the early returns below and when an exception leaves the
    // function.
    ~ShownAtTheEnd() { job.ShowWindows(TRUE); }
  } shownAtTheEnd{*this};
  FcsElement head = Items().GetHead();
  head.correlation = 0;
  Items().SetHead(head);
  const LONG averageType = m_parameters ? m_parameters->FitAverageType : 0;
  int jcamps = 0;
  const int files = static_cast<int>(m_names.size());
  // Files are read from the last to the first. With 4 files the progress is 0 at i = 3, 0.25 at i
  // = 2 and 0.75 at i = 0; the 1.0 is set after the loop.
  for (int i = files - 1; i >= 0; --i) {
    if (WaitForStopRequest(0)) return FALSE;
    SetProgress(static_cast<double>(files - 1 - i) / files);
    CFcsDocument* document = m_fileDocuments[i];
    if (!document) continue;
    const char* name = m_names[i].c_str();
    switch (m_kinds[i]) {
      case kFcsFileJcamp: {
        // The numbers count in reading order, so of three JCAMP files the last listed gets set 0
        // and the first listed set 2, or repeats 0 and 2 when merged.
        const int set = m_mergeImports ? 0 : jcamps, repeat = m_mergeImports ? jcamps : 0;
        ++jcamps;
        if (!ImportJcamp(*document, i, set, repeat, averageType)) return FALSE;
        if (!Items().Push(0, 0, repeat, 0, set)) throw new CLowOnMemoryError();
        // The head follows the set just imported.
        FcsElement current = Items().GetHead();
        current.dataSet = set;
        Items().SetHead(current);
        break;
      }
      case kFcsFileVersion20:
      case kFcsFileVersion21:
        if (!ReadDataFile(*document, i)) {
          // A damaged file leaves no half-read document behind.
          document->SetModifiedFlag(FALSE);
          document->PostCommandToViews(kFcsCommandCloseWindow);
          // This ends the whole run, so files earlier in the list are not read.
          return FALSE;
        }
        ShowFirstEntry(*document);
        break;
      case kFcsFileRawData: {
        // Asked between the files: a Cancel leaves the files read so far.
        FcsRawDataOptions options;
        if (!TakeRawDataOptions(i, document, options)) return FALSE;
        document->SetRawDataOptions(options);
        // The window is shown before the re-correlation starts, unlike the other kinds, which stay
        // hidden until their file is done.
        document->PostCommandToViews(kFcsCommandShowWindows);
        CFcsRawRecorrelation recorrelation;
        if (!m_parameters || !recorrelation.SetUp(options, *m_parameters)) return FALSE;
        recorrelation.RecorrelateRawFile(document, name, document->GetAutomationRoot());
        ShowFirstEntry(*document);
        break;
      }
      default:
        break;
    }
    document->PostCommandToViews(kFcsCommandFitResults);
    document->PostCommandToViews(kFcsCommandShowWindows);
  }
  SetProgress(1.0);
  return TRUE;
}

DWORD CFcsFileJob::Run() {
  BOOL ok = TRUE;
  // OLE is set up for this thread, and the matching OleUninitialize below runs only if this
  // succeeded. It stands after the handlers, so a caught exception reaches it too.
  const bool ole = SUCCEEDED(OleInitialize(nullptr));
  try {
    if (m_work == kFcsFileWorkSave) {
      // The first document that fails ends the loop and makes the job's result 0.
      for (size_t i = 0; ok && i < m_documents.size(); ++i) {
        ok = WriteDataFile(i);
      }
    } else if (m_work == kFcsFileWorkExport) {
      for (size_t i = 0; ok && i < m_documents.size(); ++i) ok = ExportJcamp(i);
    } else {
      ok = RunOpen();
    }
  } catch (CFcsException* e) {
    e->ShowMessage();
    e->Delete();
    ok = FALSE;
  } catch (...) {
    // Everything else thrown is reported as lack of memory, and no exception leaves the thread's
    // function.
    ReportOutOfMemory();
    ok = FALSE;
  }
  if (ole) OleUninitialize();
  return ok ? 1 : 0;
}
