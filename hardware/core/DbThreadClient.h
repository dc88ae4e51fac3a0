#pragma once
// CDbThreadClient: the hardware server's way into its configuration
// database. The database and its one open record set live on a thread of
// their own; a client hands it one request at a time and waits for the
// answer. One request and its answer form one locked exchange, so threads
// sharing a client never see each other's answers. Table names are checked
// against the database's tables and column names against the record set's
// fields before they are used; values are bound, never written into SQL.
//
// The system object owns the one client; devices reach it from the boot, main
// and client threads. The thread starts with the first attached client and
// ends with the last.
#include <memory>
#include <string>
#include <vector>

#include "hardware/core/DeviceRecord.h"
#include "platform/com/Variant.h"

namespace yrel::hardware {

class CDbThreadClient : public DeviceRecord {
 public:
  CDbThreadClient();
  ~CDbThreadClient();
  CDbThreadClient(const CDbThreadClient&) = delete;
  CDbThreadClient& operator=(const CDbThreadClient&) = delete;

  bool Attach();
  void Detach();
  bool IsAttached() const;
  // The priority of the database thread while attached (above normal while
  // it serves), else THREAD_PRIORITY_ERROR_RETURN.
  int DatabaseThreadPriority() const;

  void SetDatabasePath(const std::string& path);
  const std::string& DatabasePath() const { return path_; }
  // Opens the database (when its path is new) and shows the table; false for
  // a table the database does not have. count receives its record count.
  bool OpenTable(const std::string& table, long* count);
  // OpenTable tried up to `attempts` times, 20 ms apart, while the file is
  // busy; a table the file lacks fails at once.
  bool OpenTableWaiting(const std::string& table, long* count, int attempts);
  // OpenTableWaiting with 100 attempts; the record count, 0 when it never opens.
  long OpenDeviceTable(const std::string& table);
  bool OpenDatabase();
  bool TableExists(const std::string& table, bool* exists);
  bool FieldExists(const std::string& field, bool* exists);
  // The column of the current record; value (an initialised VARIANT) is
  // cleared first and stays empty when the read fails.
  bool GetFieldValue(const std::string& field, VARIANT* value);
  bool SetFieldValue(const std::string& field, const VARIANT& value);
  bool NextRecord();
  // Record index (0 = first) of the open table becomes current; false from
  // the record count on, for a negative index and for an empty table.
  bool MoveTo(long index);
  bool AddRecord();
  // Deletes the current record (in one transaction of the engine) and makes
  // the first remaining record current. False, and nothing deleted, without
  // a current record or when the table cannot be changed.
  bool DeleteRecord();
  bool CloseRecordset();
  // The first row of table whose keyColumn equals key becomes current; false
  // when none does. matches, when given, receives how many rows do.
  bool FindRecord(const std::string& table, const std::string& keyColumn, const VARIANT& key,
                  long* matches = nullptr);
  // One condition of a selection: the column (checked against the table's
  // fields) equals, or with `equal` false differs from, the bound value.
  struct Match {
    std::string column;
    VARIANT value;  // owned by the caller
    bool equal = true;
  };
  // Shows the rows of table that meet every condition, in table order;
  // false for an unknown table or column. count receives their number.
  bool OpenSelection(const std::string& table, const std::vector<Match>& conditions, long* count);

  // DeviceRecord over the current record.
  bool ColumnExists(const char* column) const override;
  bool ReadText(const char* column, std::string& value) const override;
  bool ReadDouble(const char* column, double& value) const override;
  bool ReadInt(const char* column, long& value) const override;
  bool ReadBool(const char* column, bool& value) const override;

  struct Thread;

 private:
  std::string path_;
  std::shared_ptr<Thread> thread_;
  bool attached_ = false;
};

}  // namespace yrel::hardware
