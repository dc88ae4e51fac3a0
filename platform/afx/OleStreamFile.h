#pragma once
// A CFile over a stream of a structured storage, so that an archive can
// read or write a document's stream. Failures throw CFileException with the
// stream's HRESULT as the system error.
//
// Ownership: holds one reference to its stream (released by Close, Abort
// or the destructor). Threads: one thread at a time.
#include "platform/afx/File.h"
#include "platform/com/Storage.h"

class COleStreamFile : public CFile {
  DECLARE_DYNAMIC(COleStreamFile)
 public:
  explicit COleStreamFile(IStream* stream = nullptr);
  ~COleStreamFile() override;

  void Attach(IStream* stream);
  IStream* Detach();
  IStream* GetStream() const { return m_lpStream; }
  // The stream `name` of `storage`, opened or created with `mode`; FALSE
  // (and the cause in `error`) when that fails.
  BOOL OpenStream(IStorage* storage, const OLECHAR* name, DWORD mode, CFileException* error = nullptr);
  BOOL CreateStream(IStorage* storage, const OLECHAR* name, DWORD mode, CFileException* error = nullptr);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG length) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

 private:
  [[noreturn]] static void Throw(HRESULT hr);
  IStream* m_lpStream = nullptr;
};
