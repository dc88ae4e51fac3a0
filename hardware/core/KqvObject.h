#pragma once
// CKqvObject: what every device object and collection of the server shares:
// its table and name, status text and state code, the dummy marks, the last
// error code, the error-report path and the resolution of its beam-path and
// signal-path links. Device kinds derive from it and read their own columns
// after the common ones.
#include <string>
#include <vector>

#include "hardware/core/DeviceRecord.h"
#include "platform/com/Variant.h"
#include "platform/base/WinTypes.h"

class CComVariant;

namespace yrel::hardware {
// A number or a text bound into a selection.
struct CComVariantValue {
  CComVariantValue(long number) : isText(false), number(number) {}
  CComVariantValue(int number) : isText(false), number(number) {}
  CComVariantValue(std::string text) : isText(true), text(std::move(text)) {}
  CComVariantValue(const char* text) : isText(true), text(text) {}
  bool isText;
  long number = 0;
  std::string text;
};
}  // namespace yrel::hardware

namespace yrel::hardware {

class CSystemInfo;

class CKqvObject {
 public:
  // A parsed path link: the element's table and name, and whether the light
  // is reflected there. An empty name means no element.
  struct PathLink {
    std::string table, name;
    bool reflected = false;
  };

  explicit CKqvObject(std::string className = "CKqvObject") : className_(std::move(className)) {}
  virtual ~CKqvObject() = default;

  // Connects the object to its hardware; the base reports the missing
  // override and answers FALSE.
  virtual BOOL Init();
  // Reads the object's columns from the current record; the base reports
  // the missing override and answers FALSE.
  virtual BOOL ReadFieldsData(const DeviceRecord& record);
  const std::string& ClassName() const { return className_; }
  // The kinds' writes of their columns and their calibration columns; the
  // base reports the missing override and answers FALSE.
  virtual BOOL WriteFieldsToDatabase();
  virtual BOOL ReadCalibrationFieldsDataFromDb();
  virtual BOOL WriteCalibrationFieldsDataToDb();
  // The firmware automation kind (column "Kind of FW Automation"): the
  // device has one unless it is empty or contains "none"; "Only for adjust"
  // marks one used for adjustment alone.
  virtual bool HasFWAutomation() const;
  virtual bool IsOnlyForAdjust() const;
  // Switches the firmware automation; the base reports the missing override
  // and answers 0.
  virtual long EnableFWAutomation(bool on);
  void SetFirmwareAutomationKind(std::string kind) { fwAutomation_ = std::move(kind); }
  const std::string& FirmwareAutomationKind() const { return fwAutomation_; }
  // Read by the kinds from their columns: the address behind the interface
  // node, the shortest time between two commands to the node (milliseconds),
  // the hardware kind (its name's message number) and whether the device can
  // also be moved by hand (then it is polled).
  void SetSubAddress(long address) { subAddress_ = address; }
  long SubAddressOnNode() const { return subAddress_; }
  void SetNodeInterval(double milliseconds) { nodeIntervalMs_ = milliseconds; }
  double NodeInterval() const { return nodeIntervalMs_; }
  void SetHardwareKind(long kind) { hardwareKind_ = kind; }
  long HardwareKind() const { return hardwareKind_; }
  void SetManualControl(bool manual) { manualControl_ = manual; }
  bool ManualControl() const { return manualControl_; }
  // Reads the object's own record again and connects it anew (the shared
  // step of a collection's reboot): leaves polling when it is moved by
  // hand, selects its record by name, reads its fields when the record is
  // found, closes the table and answers whether Init succeeded.
  bool Reboot();
  // Whether the device is moving or otherwise busy; the kinds that can be
  // busy answer it.
  virtual bool IsBusy() { return false; }
  // One polling step of the update thread; the base reports the missing
  // override.
  virtual void Update();
  // Hands the object to the system's update thread, which updates it in
  // every pass, and takes it back; false without a system object.
  bool RegisterForPolling();
  bool UnregisterFromPolling();
  bool RegisteredForPolling() const { return polled_; }
  // The flag alone; the polling list is not touched.
  void SetRegisteredFlag(bool on) { polled_ = on; }

  // The name, or the class name when the name is empty.
  std::string GetName() const { return name_.empty() ? className_ : name_; }
  const std::string& Name() const { return name_; }
  const std::string& TableName() const { return table_; }
  void SetTableName(std::string table) { table_ = std::move(table); }
  const std::string& StatusText() const { return status_; }
  long StateCode() const { return stateCode_; }
  long LastErrorCode() const { return lastErrorCode_; }
  void SetLastErrorCode(long code) { lastErrorCode_ = code; }
  const std::string& Summary() const { return summary_; }
  const std::string& InterfaceText() const { return interface_; }

  // Reads "ID Available", "Status" (then the dummy marks), "Summary" and the
  // interface column of the current record.
  void ReadCommonFields(const DeviceRecord& record, const char* interfaceColumn = "Control");
  // Dummy := status "Dummy", not dummy := status "Not Dummy" (without case);
  // answers dummy and not not-dummy.
  bool ParseDummyMode();
  bool IsDummy() const { return dummy_; }
  bool IsNotDummy() const { return notDummy_; }
  // Whether hardware access is skipped: never for a "Not Dummy" object;
  // always without a system, in a dummy boot, or for a dummy object.
  bool IsSimulated() const;
  // What the running system is (the stand and system queries of the
  // devices ask it); null without a system object or before its boot step.
  static const CSystemInfo* SystemInformation();
  // The stand text of the running system names a fixed-stage stand ("FS");
  // false without a system.
  static bool IsFsStand();
  // The stand is a Tolmarin stand without the fixed stage.
  static bool IsTolmarinStandNotFs();
  // The later Tolmarin model; the Velmoral stand without the fixed stage;
  // the Ulvikton and the Dravinel models (each by its name in the stand
  // text, without case). False without a system.
  static bool IsTolmarinVariantStand();
  static bool IsVelmoralStandNotFs();
  static bool IsUlviktonStand();
  static bool IsDravinelStand();
  // The system's dummy-boot flag; true without a system.
  bool IsSystemDummy() const { return !hasSystem_ || systemDummy_; }
  void AttachSystem(bool dummyBoot) {
    hasSystem_ = true;
    systemDummy_ = dummyBoot;
  }

  // Status text := message id; state code by id. Answers id - 200.
  long SetState(int id);
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }
  void ReportError(const std::string& text) const;
  // Sets the last error code for the id and reports the message's text.
  void ReportErrorCode(int id);
  // The default body of an operation a derived class must supply.
  void ReportBaseClassCall(const char* className, const char* operation) const;
  // "<ID Available>: no HWType found".
  void ReportNoHardwareType(const DeviceRecord& record) const;

  // The beam-path link ("[letter/]name[/Reflection]" or a quoted name) and the
  // signal-path link, each resolved to a table and element name.
  static PathLink ParseBeamPathLink(const std::string& link);
  static PathLink ParseSignalPathLink(const std::string& link);

  // The optical factors of the element for a wavelength (nanometres): 1.0
  // unless the kind says otherwise (filters).
  virtual double ReflectionFactorForFilter(double wavelength, const std::string& filter);
  virtual double TransmissionFactorForFilter(double wavelength, const std::string& filter, long range);
  virtual double ReflectionFactor(double wavelength);
  virtual double TransmissionFactor(double wavelength);

  // The links to the elements in front of this one (as read from the kind's
  // columns).
  void SetBeamPathLink(std::string link) { beamLink_ = std::move(link); }
  void SetSignalPathLink(std::string link) { signalLink_ = std::move(link); }
  const std::string& SignalPathLink() const { return signalLink_; }
  // The element the beam-path (signal-path) link names, through the
  // system's directory, and whether the light is reflected there; null
  // without a link, a system or a name ("none" is no name). A missing shutter
  // is looked for among the switches; a missing element is reported.
  CKqvObject* FindUpstreamElement(bool* reflected);
  CKqvObject* FindSignalElement(bool* reflected);
  // The factor of the beam path up to and including this element: its own
  // factor (reflection when reflected) times that of the elements in front.
  // A path that leads back to itself is reported and counts as 0.
  double ChainFactor(double wavelength, bool reflected);
  // The same with the filter forms; the filter name is the one of five that
  // applies to this element's name (EF1-4 and NDD_EF5-8, NT1, NT2, NT3, FW1
  // and HT).
  double ChainFactorForFilter(double wavelength, bool reflected, const std::string (&filters)[5], long range);

  static std::string RemoveBlanks(std::string text) { return RemoveCharacter(std::move(text), ' '); }
  static std::string RemoveCharacter(std::string text, char character);

  // The database services on the object's table, through the system's
  // database client; 0 or false without one. Opening is retried up to 100
  // times 20 ms apart and a failure reports "<table> can't open". The key
  // of SelectByAvailableId is bound, never written into the request.
  long OpenTable();
  long SelectByAvailableId(const std::string& name);
  // The rows of the object's table whose columns equal (or differ from)
  // the bound values, opened like OpenTable; their count.
  struct Condition {
    std::string column;
    CComVariantValue value;
    bool equal = true;
  };
  long OpenSelection(const std::vector<Condition>& conditions);
  void CloseTable();
  bool MoveNextRecord();
  bool AddRecord();
  bool DeleteRecord();
  bool MoveToRecord(long index);
  bool FieldExists(const std::string& column);
  // The column of the current record; a failed read shows "Can't get value
  // from <column> in <table>", no database "No DB".
  bool ReadField(const std::string& column, VARIANT* value);
  // Each sets its result to empty, 0 or false first. A text is read only
  // from a text, a flag (-1 for true) only from a flag, a date only from a
  // date; a null number reports "<column> is Empty".
  void ReadStringField(std::string& value, const std::string& column);
  void ReadLongField(long& value, const std::string& column);
  void ReadDoubleField(double& value, const std::string& column);
  void ReadBoolField(long& value, const std::string& column);
  void ReadDateField(double& value, const std::string& column);
  // The hardware kind of the column (504 for a record not to be used), 0
  // when no kind's name equals it.
  long ReadEnumeratedField(const std::string& column);
  bool WriteField(const std::string& column, const VARIANT& value);
  // An empty text sets the column to null.
  bool WriteStringField(const std::string& column, const std::string& text);
  bool WriteDoubleField(const std::string& column, double value);
  bool WriteLongField(const std::string& column, long value);
  bool WriteBoolField(const std::string& column, bool value);
  // The current record of the system's database client, or null.
  static const DeviceRecord* CurrentRecord();

 protected:
  // For objects that take their identity from elsewhere than a record.
  void SetIdentity(const std::string& name, const std::string& summary) {
    name_ = name;
    summary_ = summary;
  }
  void SetStatusText(const std::string& status) { status_ = status; }
  void SetStateCode(long code) { stateCode_ = code; }

 private:
  // The column as a number of `type`; false (and "<column> is Empty" for a
  // null) when it is not one.
  bool ReadNumberField(const std::string& column, VARTYPE type, CComVariant& value);

  std::string className_, table_, name_, status_, interface_, summary_;
  long stateCode_ = 0, lastErrorCode_ = 0;
  bool dummy_ = false, notDummy_ = false, quiet_ = false;
  bool hasSystem_ = false, systemDummy_ = false, polled_ = false;
  std::string beamLink_, signalLink_;
  std::string fwAutomation_;
  long subAddress_ = 0, hardwareKind_ = 0;
  double nodeIntervalMs_ = 0;  // milliseconds
  bool manualControl_ = false;
};

}  // namespace yrel::hardware
