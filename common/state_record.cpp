/*
 * Moves the state record between memory and its file, and maps counter names to word indexes and
 * back. A missing file is a returned code in ReadStateRecord but an exception in WriteStateRecord,
 * which overwrites an existing file; CreateStateFile makes a new one, in one form from the record
 * that NewStateRecord fills. Since the whole record is written each time, of two nodes that write,
 * the later one also replaces the fields it did not change.
 */
#include "common/state_record.h"

#include <cstring>
#include <string>

#include "common/dates.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "platform/whole_file.h"

namespace kivo {

// CounterIndex and CounterMetastring both search this table, so each name must stay paired with
// the word that holds its counter in the file. Index 945 has no entry: the weekly total is at 946.
const std::array<CounterName, 56> kCounterNames = {{
    {"SYSDROPPOSTED", 890},     {"USERDROPPOSTED", 891},    {"SYSUPLDPOSTED", 892},
    {"USERUPLDPOSTED", 893},    {"SYSWELCPOSTED", 894},     {"USERWELCPOSTED", 895},
    {"SYSWDOGPOSTED", 896},     {"USERWDOGPOSTED", 897},    {"SYSBDAYPOSTED", 898},
    {"USERBDAYPOSTED", 899},    {"SYSTIMESONPOSTED", 900},  {"USERTIMESONPOSTED", 901},
    {"SYSKEYWORDPOSTED", 902},  {"USERKEYWORDPOSTED", 903}, {"USERMSGS", 904},
    {"SYSMSGS", 905},           {"TOTALMSGS", 906},         {"SYSDAILYPOSTED", 907},
    {"SYSNTHCALLPOSTED", 908},  {"USERNTHCALLPOSTED", 909}, {"SYSMONTHLYPOSTED", 910},
    {"USERMONTHLYPOSTED", 911}, {"SYSYEARLYPOSTED", 912},   {"USERYEARLYPOSTED", 913},
    {"SYSREGULARPOSTED", 914},  {"USERREGULARPOSTED", 915}, {"SYSSUBSPOSTED", 916},
    {"USERSUBSPOSTED", 917},    {"SYSDROPWEEK", 918},       {"USERDROPWEEK", 919},
    {"SYSUPLDWEEK", 920},       {"USERUPLDWEEK", 921},      {"SYSWELCWEEK", 922},
    {"USERWELCWEEK", 923},      {"SYSWDOGWEEK", 924},       {"USERWDOGWEEK", 925},
    {"SYSBDAYWEEK", 926},       {"USERBDAYWEEK", 927},      {"SYSDAILYWEEK", 928},
    {"USERTIMESONWEEK", 929},   {"SYSTIMESONWEEK", 930},    {"SYSKEYWORDWEEK", 931},
    {"USERKEYWORDWEEK", 932},   {"SYSNTHCALLWEEK", 933},    {"USERNTHCALLWEEK", 934},
    {"USERMONTHLYWEEK", 935},   {"SYSMONTHLYWEEK", 936},    {"USERYEARLYWEEK", 937},
    {"SYSYEARLYWEEK", 938},     {"USERREGULARWEEK", 939},   {"SYSREGULARWEEK", 940},
    {"USERSUBSWEEK", 941},      {"SYSSUBSWEEK", 942},       {"SYSMSGSWEEK", 943},
    {"USERMSGSWEEK", 944},      {"TOTALMSGSWEEK", 946},
}};

// The pairs are listed because the distance between them varies: 918 takes 890 and 929 takes 901,
// both 28 apart, but 928 takes 907, 930 takes 900 and 946 takes 906.
const std::array<WeeklyCounterSource, 28> kWeeklyCounterSources = {{
    {918, 890}, {919, 891}, {920, 892}, {921, 893}, {922, 894}, {923, 895}, {924, 896},
    {925, 897}, {926, 898}, {927, 899}, {928, 907}, {929, 901}, {930, 900}, {931, 902},
    {932, 903}, {933, 908}, {934, 909}, {935, 911}, {936, 910}, {937, 913}, {938, 912},
    {939, 915}, {940, 914}, {941, 917}, {942, 916}, {943, 905}, {944, 904}, {946, 906},
}};

// The comparison is case-sensitive, so a lower-case name finds nothing.
std::optional<int> CounterIndex(std::string_view name) {
  for (const auto& counter : kCounterNames) {
    if (counter.name == name) return counter.index;
  }
  return std::nullopt;
}

std::string_view CounterMetastring(int index) {
  for (const auto& counter : kCounterNames) {
    if (counter.index == index) return counter.name;
  }
  return {};
}

ResultCode ReadStateRecord(StateRecord& record, std::string_view dosPath) {
  SharedFile file;
  if (ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, file); !rc.ok()) return rc;
  // Read into a buffer of our own so that a failed read leaves the caller's record as it was.
  std::array<uint8_t, StateRecord::kSize> bytes{};
  ReadExactly(file, bytes.data(), bytes.size(), dosPath);
  (void)file.Close();
  std::memcpy(record.data(), bytes.data(), bytes.size());
  return ResultCode::Success();
}

namespace {

// Writes the record at the start of an open file and closes it; a failure of either is a
// failed write.
void WriteAndClose(SharedFile& file, const StateRecord& record, std::string_view dosPath) {
  // The file is closed even when the write failed, and both results are checked afterwards,
  // because an error may surface only on closing.
  ResultCode written = file.Write(record.data(), StateRecord::kSize);
  ResultCode closed = file.Close();
  if (!written.ok() || !closed.ok()) {
    throw RuntimeError(runtime::kDiskWrite, std::string(dosPath), "write");
  }
}

}  // namespace

void WriteStateRecord(const StateRecord& record, std::string_view dosPath) {
  SharedFile file;
  if (ResultCode rc = SharedFile::Open(dosPath, ShareMode::kReadWrite, file); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(dosPath), "open");
  }
  WriteAndClose(file, record, dosPath);
}

OwnedRecord<StateRecord> NewStateRecord(std::string_view fileAttachPath,
                                        std::string_view msgBasePath) {
  OwnedRecord<StateRecord> record;
  // The mark is 30 characters long, exactly the capacity of the field.
  record->setLastSessionMark(kNewStateFileMark);
  record->setLastRunDate(TodayRunDate());
  record->setFileAttachPath(fileAttachPath);
  record->setMsgBasePath(msgBasePath);
  record->setWhoToCount(1);
  record->setBirthdayNameCount(1);
  // If the return makes a copy, the copy constructor of OwnedRecord points the new view at the new
  // bytes, not at those of this local.
  return record;
}

void CreateStateFile(const StateRecord& record, std::string_view dosPath) {
  const WholeFileResult written = WriteWholeFile(dosPath, {record.bytes()});
  // This case is tested first because it passes on the DOS error; a failure after the create
  // becomes runtime error 101 instead.
  if (written.createFailed) throw RuntimeError(written.code.code(), std::string(dosPath), "create");
  if (!written.code.ok()) throw RuntimeError(runtime::kDiskWrite, std::string(dosPath), "write");
}

OwnedRecord<StateRecord> CreateStateFile(std::string_view fileAttachPath,
                                         std::string_view msgBasePath, std::string_view dosPath) {
  // The record written is also the one returned, so the caller need not read the file back.
  OwnedRecord<StateRecord> record = NewStateRecord(fileAttachPath, msgBasePath);
  CreateStateFile(record.view(), dosPath);
  return record;
}

}  // namespace kivo
