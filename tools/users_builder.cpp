/*
 * Builds user records byte by byte and writes them to disk, either from a list held in memory or
 * one at a time from a callback. Both ways go through UserRecordBytes, which lays the pattern
 * first and the fields over it, so the same users in the same order give the same record bytes. A
 * record's number is its position in the file, counted from 0, and it shapes the pattern.
 */
#include "tools/users_builder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "common/le_bytes.h"

namespace kivo {

namespace {

// Stores the length byte and the characters; the bytes behind them keep the pattern.
void PutString(std::vector<uint8_t>& record, size_t offset, size_t capacity,
               const std::string& text) {
  // Text longer than the field is cut, not refused: a name of 40 characters in a field of 35 is
  // stored with length byte 35 and its first 35 characters.
  const size_t length = std::min(text.size(), capacity);
  record[offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, record.begin() + static_cast<long>(offset) + 1);
}

std::ofstream OpenForWriting(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return out;
}

void Put(std::ofstream& out, const std::vector<uint8_t>& bytes, const std::filesystem::path& file) {
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

uint8_t UserFillerByte(int64_t recordNo, size_t offset) {
  // Record 1, offset 2 gives 131 + 14 + 90 = 235, or 0xEB. The mask keeps the low byte of larger
  // sums.
  return static_cast<uint8_t>((recordNo * 131 + static_cast<int64_t>(offset) * 7 + 0x5A) & 0xFF);
}

std::vector<uint8_t> UserRecordBytes(const UserSpec& user, int64_t recordNo) {
  std::vector<uint8_t> record(kUserRecordSize);
  // The pattern must go in before the fields, or it would overwrite them.
  for (size_t i = 0; i < record.size(); ++i) record[i] = UserFillerByte(recordNo, i);
  PutString(record, 0, 35, user.name);
  // A string field takes its capacity plus the length byte: this one covers offsets 113 to 163,
  // and the next starts at 164.
  PutString(record, 113, 50, user.address1);
  PutString(record, 164, 50, user.address2);
  PutString(record, 215, 50, user.address3);
  PutString(record, 266, 35, user.handle);
  PutString(record, 387, 15, user.dataPhone);
  PutString(record, 403, 15, user.voicePhone);
  std::copy(user.flags.begin(), user.flags.end(), record.begin() + 436);
  StoreU16(&record[448], user.msgsPosted);
  StoreU16(&record[450], user.security);
  StoreI32(&record[456], user.calls);
  StoreI32(&record[460], user.uploads);
  StoreI32(&record[464], user.downloads);
  StoreI32(&record[468], user.uploadsK);
  StoreI32(&record[472], user.downloadsK);
  StoreU16(&record[485], user.group);
  PutString(record, 896, 8, user.birthDate);
  PutString(record, 905, 8, user.subscriptionDate);
  record[915] = user.language;
  record[961] = user.sex;
  return record;
}

UsersBuilder& UsersBuilder::Add(const UserSpec& user) {
  users_.push_back(user);
  return *this;
}

UsersBuilder& UsersBuilder::Add(const std::string& name) {
  UserSpec user;
  user.name = name;
  return Add(user);
}

UsersBuilder& UsersBuilder::TrailingBytes(std::vector<uint8_t> bytes) {
  // Replaces bytes given by an earlier call; they do not add up.
  trailing_ = std::move(bytes);
  return *this;
}

std::vector<uint8_t> UsersBuilder::Image() const {
  std::vector<uint8_t> image;
  image.reserve(users_.size() * kUserRecordSize + trailing_.size());
  for (size_t i = 0; i < users_.size(); ++i) {
    // The index is the record number, so adding a user earlier in the list changes the pattern
    // bytes of those behind it.
    const std::vector<uint8_t> record = UserRecordBytes(users_[i], static_cast<int64_t>(i));
    image.insert(image.end(), record.begin(), record.end());
  }
  image.insert(image.end(), trailing_.begin(), trailing_.end());
  return image;
}

void UsersBuilder::WriteTo(const std::filesystem::path& file) const {
  std::ofstream out = OpenForWriting(file);
  Put(out, Image(), file);
}

void WriteUsersFile(const std::filesystem::path& file, int64_t count,
                    const std::function<UserSpec(int64_t)>& userAt) {
  std::ofstream out = OpenForWriting(file);
  // Each record is built, written and dropped before the next userAt call, so memory use does not
  // grow with count. A count of 0 leaves an empty file.
  for (int64_t i = 0; i < count; ++i) Put(out, UserRecordBytes(userAt(i), i), file);
}

void WriteExcludeList(const std::filesystem::path& file, const std::vector<std::string>& lines,
                      const std::string& lineEnd) {
  std::ofstream out = OpenForWriting(file);
  for (const std::string& line : lines) out << line << lineEnd;
  // A failed write leaves the stream failed and the later ones do nothing, so one check behind the
  // loop is enough.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace kivo
