// Shared pieces of the store tests: a scratch directory per test, and a reader of index
// files straight from their bytes, independent of the store's own code.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "support/scratch_directory.h"

namespace storetest {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    platform::SetFs(nullptr);
    store::StoreInit();
    store::SetStoreFlush(false);
    store::StoreFatalDisplay = nullptr;
    store::KeyEncodeHook = store::IdentityKey;
    store::KeyDecodeHook = store::IdentityKey;
  }
  void TearDown() override { platform::SetFs(nullptr); }
  testsupport::ScratchDirectory scratch_{"wlstore"};
};

inline std::vector<std::uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first length bytes of a file that the store has open. A growing file is made longer
// ahead of the store with zeros, so everything past those bytes must be zero.
inline std::vector<std::uint8_t> OpenFileBytes(const std::string& name, std::size_t length) {
  std::vector<std::uint8_t> bytes = FileBytes(name);
  EXPECT_GE(bytes.size(), length) << name;
  if (bytes.size() < length) return bytes;
  EXPECT_EQ(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(length), bytes.end(), 0),
            static_cast<std::ptrdiff_t>(bytes.size() - length))
      << name << ": more than zeros past byte " << length;
  bytes.resize(length);
  return bytes;
}

inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 |
                                   bytes[offset + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

struct Header {
  std::int32_t freeHead, freeCount, userValue;
  int recordSize;
};

inline Header HeaderOf(const std::vector<std::uint8_t>& bytes) {
  return {Int32At(bytes, 0), Int32At(bytes, 4), Int32At(bytes, 8), bytes[12] | bytes[13] << 8};
}

struct RawItem {
  std::string key;
  std::int32_t ref;
  std::int32_t child;
};

struct RawPage {
  std::int32_t left = 0;
  std::vector<RawItem> items;
};

// Pages of an index file as they lie on disk.
class RawIndex {
 public:
  RawIndex(const std::string& name, int keyLength) : RawIndex(FileBytes(name), keyLength) {}
  RawIndex(std::vector<std::uint8_t> bytes, int keyLength)
      : bytes_(std::move(bytes)), keyLength_(keyLength), pageSize_(20 * keyLength + 185) {}

  Header header() const { return HeaderOf(bytes_); }
  std::size_t size() const { return bytes_.size(); }

  RawPage page(std::int32_t number) const {
    const std::size_t base = static_cast<std::size_t>(number) * pageSize_;
    RawPage p;
    p.left = Int32At(bytes_, base + 1);
    for (int i = 0; i < bytes_[base]; ++i) {
      const std::size_t item = base + 5 + i * (keyLength_ + 9);
      const int length = bytes_[item + 8];
      p.items.push_back({std::string(bytes_.begin() + item + 9, bytes_.begin() + item + 9 + length),
                         Int32At(bytes_, item), Int32At(bytes_, item + 4)});
    }
    return p;
  }
  int itemCount(std::int32_t number) const { return bytes_[number * pageSize_]; }

 private:
  std::vector<std::uint8_t> bytes_;
  int keyLength_;
  int pageSize_;
};

// What an integrity check found, one message a line, for a failing expectation.
inline std::string Describe(const store::IndexCheck& check) {
  std::string text = std::to_string(check.Errors) + " damaged:";
  for (const std::string& message : check.Messages) {
    text += "\n  " + platform::cp437::ToUtf8(message);
  }
  return text;
}

}  // namespace storetest
