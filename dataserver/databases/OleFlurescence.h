#pragma once
// COleFlurescence: one fluorophore of the fluorescence database, with its
// two excitation and two emission ranges (nanometres, 0 when unused). Made by
// the fluorescence collection without owner, so it has no lock and reaches
// no scan controller; its values are never written back to the database.
// Its automation references are the references of the object itself.
#include "dataserver/parameters/OleAndDatabaseCommandTarget.h"
#include "interfaces/dataserver/IOleFlurescence.h"
#include "platform/afx/InterfacePart.h"

class COleFlurescence : public COleAndDatabaseCommandTarget,
                        public AfxInterfacePart<COleFlurescence, IOleFlurescence> {
 public:
  COleFlurescence();

  // Column names of a fluorescence row, in field order after "Name".
  static const char* const kRangeColumns[8];

  CSafeString GetName() const { return m_name; }
  void SetName(const char* value);
  // index 0 to 7: excitation 1 from, to, excitation 2 from, to, emission 1
  // from, to, emission 2 from, to. Out of range: 0 / ignored.
  long GetRange(int index) const;
  void SetRange(int index, long value);

  BOOL HasName(const char* name) const override { return NameMatches(m_name, name); }
  COleAndDatabaseCommandTarget* Assign(const COleAndDatabaseCommandTarget* source) override;
  // Reads the current row; FALSE when access is null or "Name" cannot be read.
  BOOL ReadRecord(CDaoDatabaseAccess* access);

  STDMETHODIMP_(ULONG) AddRef() override { return COleAndDatabaseCommandTarget::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return COleAndDatabaseCommandTarget::Release(); }
  STDMETHODIMP get_Name(BSTR* value) override;
  STDMETHODIMP put_Name(BSTR value) override;
  STDMETHODIMP get_Exitation1From(LONG* value) override { return GetRangeValue(0, value); }
  STDMETHODIMP put_Exitation1From(LONG value) override { return PutRangeValue(0, value); }
  STDMETHODIMP get_Exitation1To(LONG* value) override { return GetRangeValue(1, value); }
  STDMETHODIMP put_Exitation1To(LONG value) override { return PutRangeValue(1, value); }
  STDMETHODIMP get_Exitation2From(LONG* value) override { return GetRangeValue(2, value); }
  STDMETHODIMP put_Exitation2From(LONG value) override { return PutRangeValue(2, value); }
  STDMETHODIMP get_Exitation2To(LONG* value) override { return GetRangeValue(3, value); }
  STDMETHODIMP put_Exitation2To(LONG value) override { return PutRangeValue(3, value); }
  STDMETHODIMP get_Emission1From(LONG* value) override { return GetRangeValue(4, value); }
  STDMETHODIMP put_Emission1From(LONG value) override { return PutRangeValue(4, value); }
  STDMETHODIMP get_Emission1To(LONG* value) override { return GetRangeValue(5, value); }
  STDMETHODIMP put_Emission1To(LONG value) override { return PutRangeValue(5, value); }
  STDMETHODIMP get_Emission2From(LONG* value) override { return GetRangeValue(6, value); }
  STDMETHODIMP put_Emission2From(LONG value) override { return PutRangeValue(6, value); }
  STDMETHODIMP get_Emission2To(LONG* value) override { return GetRangeValue(7, value); }
  STDMETHODIMP put_Emission2To(LONG value) override { return PutRangeValue(7, value); }

  DECLARE_DISPATCH_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  HRESULT GetRangeValue(int index, LONG* value);
  HRESULT PutRangeValue(int index, LONG value);

  CSafeString m_name;
  long m_ranges[8] = {};
};
