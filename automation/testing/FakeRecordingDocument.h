#pragma once
// FakeRecordingDocument: a stand-in for the automation host's recording
// document with X x Y x Z x T x C samples. Each channel has a data-type
// code (1 8-bit, 2 12-bit in words, 3 16-bit, 4 32-bit); samples are kept
// as 32-bit values. ScanLine follows the document's BytesPerPixel rules and
// delivers lines as direct arrays, or through a by-reference VARIANT the
// document keeps, when asked.
//
// Faults on request: a dimension, line read or line store that fails.
// Owner: the test; the reference count is checked, not used for deletion.
// Threads: the caller's.
#include <set>
#include <tuple>
#include <vector>

#include "automation/testing/NotImplementedMembers.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "platform/atl/IDispatchImpl.h"

// Every member answering E_NOTIMPL; the double plays the dimensions and the lines.
class FakeRecordingDocumentBase : public IDispatchImpl<IDarvoRecordingDoc> {
 public:
  YREL_DISP_NOT_IMPLEMENTED(IDARVORECORDINGDOC_MEMBERS)
};

class FakeRecordingDocument final : public FakeRecordingDocumentBase {
 public:
  // codes: one per channel.
  FakeRecordingDocument(LONG x, LONG y, LONG z, LONG t, std::vector<LONG> codes);
  ~FakeRecordingDocument();

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
  STDMETHODIMP GetDimensionX(LONG* size) override;
  STDMETHODIMP GetDimensionY(LONG* size) override;
  STDMETHODIMP GetDimensionZ(LONG* size) override;
  STDMETHODIMP GetDimensionTime(LONG* size) override;
  STDMETHODIMP GetDimensionChannels(LONG* size) override;
  STDMETHODIMP get_ScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes,
                            VARIANT* result) override;
  STDMETHODIMP put_ScanLine(LONG channel, LONG stack, LONG frame, LONG line, LONG* samples, LONG* bytes,
                            VARIANT value) override;

  LONG Sample(LONG c, LONG t, LONG z, LONG line, LONG x) const;
  void SetSample(LONG c, LONG t, LONG z, LONG line, LONG x, LONG value);
  // Every sample of channel c: value(t, z, line, x).
  template <class F>
  void Fill(LONG c, F value) {
    for (LONG t = 0; t < m_t; ++t)
      for (LONG z = 0; z < m_z; ++z)
        for (LONG line = 0; line < m_y; ++line)
          for (LONG x = 0; x < m_x; ++x) SetSample(c, t, z, line, x, value(t, z, line, x));
  }

  // References the test holds beyond its own one.
  ULONG ExtraReferences() const { return m_refs - 1; }
  // Faults: dimension number 0..4 (X, Y, Z, T, C) fails; a line read or
  // store at (z, line) fails; -1 turns off.
  LONG failDimension = -1;
  LONG failReadPlane = -1, failReadLine = -1;
  LONG failWritePlane = -1, failWriteLine = -1;
  // Lines come through a by-reference VARIANT.
  bool deliverByReference = false;
  // ScanLine put calls: (c, t, z, line).
  std::vector<std::tuple<LONG, LONG, LONG, LONG>> stored;
  LONG reads = 0;

 private:
  bool InRange(LONG c, LONG t, LONG z, LONG line) const;
  HRESULT Dimension(int number, LONG value, LONG* size) const;

  LONG m_x, m_y, m_z, m_t;
  std::vector<LONG> m_codes;
  std::vector<LONG> m_samples;
  std::vector<VARIANT*> m_kept;  // inner VARIANTs of by-reference lines
  ULONG m_refs = 1;
};
