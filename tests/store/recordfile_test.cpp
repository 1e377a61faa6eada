/*
 * Drives the record file calls of the store and checks each result twice: through the store's own
 * fields and reads, and through the raw bytes that a separate stream reads from disk. Record n
 * starts at byte n times the record size, because the header fills the place of record 0; the
 * offsets in the tests rest on that. While a file is open, zeros may follow its last record, so
 * lengths are compared exactly after a close and through OpenFileBytes before it. Several tests
 * repeat their body per buffer mode, and must put the global flush setting and file system back
 * for the next round.
 */
#include "store/recordfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "platform/fault_filesystem.h"
#include "store_fixture.h"

namespace {

using storetest::FileBytes;
using storetest::HeaderOf;
using storetest::Int32At;
using storetest::OpenFileBytes;

// The header fields take 14 bytes, so a 20-byte record leaves 6 spare bytes in the header's place.
constexpr std::uint16_t kSize = 20;

// All bytes are alike, so looking at one byte of a record on disk is enough to tell which write
// put it there.
std::array<std::uint8_t, kSize> RecordOf(char fill) {
  std::array<std::uint8_t, kSize> r;
  r.fill(static_cast<std::uint8_t>(fill));
  return r;
}

// The data buffer maps files where the file system can, and keeps a copy of blocks
// where it cannot (the test double); FLUSH turns it off.
struct BufferMode {
  const char* name;
  // Passed to SetStoreFlush; true makes each GetRecord go to the file system.
  bool flush;
  bool viaDouble;
};
constexpr BufferMode kBufferModes[] = {
    {"mapped buffer", false, false}, {"block copy", false, true}, {"FLUSH on", true, false}};

class RecordFileTest : public storetest::StoreTest {
 protected:
  // Both settings are global, not part of file_. The tests call this before MakeRecordFile, so
  // that the file is created and used through the chosen file system; null selects the default
  // one.
  void UseBufferMode(const BufferMode& mode) {
    store::SetStoreFlush(mode.flush);
    platform::SetFs(mode.viaDouble ? &double_ : nullptr);
  }
  // Must stay declared before double_, which keeps a reference to it: members are built in this
  // order and destroyed in reverse.
  std::unique_ptr<platform::FileSystem> posix_ = platform::MakePosixFileSystem();
  platform::FaultFileSystem double_{*posix_};
  store::RecordFile file_;
};

TEST_F(RecordFileTest, NewFileHoldsOnlyTheHeaderAndAppendsFromOne) {
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  ASSERT_TRUE(store::StoreOK);
  // The header counts as a record, so an empty file has a count of 1, which is also the number the
  // first added record gets.
  EXPECT_EQ(file_.RecordCount, 1);
  EXPECT_EQ(file_.FreeHead, -1);
  EXPECT_EQ(FileBytes("DATA.DAT").size(), kSize);
  const auto r = RecordOf('x');
  EXPECT_EQ(store::AddRecord(file_, r.data()), 1);
  EXPECT_EQ(store::AddRecord(file_, r.data()), 2);
  store::CloseRecordFile(file_);
}

// Deleted records form a stack. Deleting 5 makes it the head with link -1; deleting 9 makes 9 the
// head with link 5. New numbers therefore come as 9, then 5, and with the chain empty the next is
// 11, after the header and ten records.
TEST_F(RecordFileTest, FreeChainIsReusedLastDeletedFirstThenTheFileGrows) {
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  for (char c = 'a'; c < 'a' + 10; ++c) store::AddRecord(file_, RecordOf(c).data());
  store::DeleteRecord(file_, 5);
  store::DeleteRecord(file_, 9);
  EXPECT_EQ(file_.FreeCount, 2);
  // The deleted records hold the chain in their first four bytes.
  const auto bytes = FileBytes("DATA.DAT");
  EXPECT_EQ(Int32At(bytes, 9 * kSize), 5);
  EXPECT_EQ(Int32At(bytes, 5 * kSize), -1);

  EXPECT_EQ(store::NewRecordNumber(file_), 9);
  EXPECT_EQ(store::NewRecordNumber(file_), 5);
  EXPECT_EQ(store::NewRecordNumber(file_), 11);
  EXPECT_EQ(file_.FreeCount, 0);
  EXPECT_EQ(file_.FreeHead, -1);
  store::CloseRecordFile(file_);
}

TEST_F(RecordFileTest, HeaderReachesTheDiskOnlyAtClose) {
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  for (int i = 0; i < 3; ++i) store::AddRecord(file_, RecordOf('r').data());
  store::DeleteRecord(file_, 2);
  // Changes the field in memory; the bytes read next must still show the header as it was written
  // at creation.
  file_.UserValue = 77;
  // Plain FileBytes will do here although the file is open: HeaderOf looks at the first 14 bytes,
  // so zeros at the end don't matter.
  auto header = HeaderOf(FileBytes("DATA.DAT"));
  EXPECT_EQ(header.freeHead, -1);
  EXPECT_EQ(header.freeCount, 0);
  EXPECT_EQ(header.userValue, 0);

  store::CloseRecordFile(file_);
  header = HeaderOf(FileBytes("DATA.DAT"));
  EXPECT_EQ(header.freeHead, 2);
  EXPECT_EQ(header.freeCount, 1);
  EXPECT_EQ(header.userValue, 77);
  EXPECT_EQ(header.recordSize, kSize);

  store::OpenRecordFile(file_, "DATA.DAT", kSize);
  ASSERT_TRUE(store::StoreOK);
  EXPECT_EQ(file_.FreeHead, 2);
  EXPECT_EQ(file_.FreeCount, 1);
  EXPECT_EQ(file_.UserValue, 77);
  // The header has no field for the count. It follows from the length, 80 bytes / 20 = 4: the
  // header and three records, the deleted one included.
  EXPECT_EQ(file_.RecordCount, 4);
  std::array<std::uint8_t, kSize> back{};
  store::GetRecord(file_, 3, back.data());
  EXPECT_EQ(back, RecordOf('r'));
  store::CloseRecordFile(file_);
}

TEST_F(RecordFileTest, ACheckpointPutsTheHeaderOnTheDiskAndTheFileStaysOpen) {
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  for (int i = 0; i < 3; ++i) store::AddRecord(file_, RecordOf('r').data());
  store::DeleteRecord(file_, 2);
  file_.UserValue = 77;
  store::CheckpointRecordFile(file_);
  const auto header = HeaderOf(FileBytes("DATA.DAT"));
  EXPECT_EQ(header.freeHead, 2);
  EXPECT_EQ(header.freeCount, 1);
  EXPECT_EQ(header.userValue, 77);
  // The checkpoint must leave the free chain in memory usable: record 2 was deleted, so it is
  // handed out again before the file grows to 4.
  EXPECT_EQ(store::AddRecord(file_, RecordOf('s').data()), 2) << "the file is still in use";
  store::CloseRecordFile(file_);
}

TEST_F(RecordFileTest, MissingFileOnlySetsStoreOkFalse) {
  store::OpenRecordFile(file_, "NONE.DAT", kSize);
  EXPECT_FALSE(store::StoreOK);
  EXPECT_EQ(store::StoreStatus, platform::kFileNotFound);
  // Creating a file in a directory that doesn't exist has to fail in the same quiet way as opening
  // a missing one.
  store::MakeRecordFile(file_, "NODIR/NONE.DAT", kSize);
  EXPECT_FALSE(store::StoreOK);
}

// With 14 bytes a record is exactly as long as the header fields, so the header has no padding and
// can be compared whole.
TEST_F(RecordFileTest, ByteLayoutOfASmallFile) {
  store::MakeRecordFile(file_, "SMALL.DAT", 14);
  std::uint8_t record[14];
  for (int i = 0; i < 3; ++i) {
    std::memset(record, 'A' + i, sizeof record);
    store::AddRecord(file_, record);
  }
  store::DeleteRecord(file_, 2);
  store::CloseRecordFile(file_);

  const std::vector<std::uint8_t> bytes = FileBytes("SMALL.DAT");
  ASSERT_EQ(bytes.size(), 4u * 14);
  // Little-endian fields: free head 2, free count 1, user value 0, then the record size 14 in two
  // bytes.
  const std::vector<std::uint8_t> header = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 14, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 14), header);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 14, bytes.begin() + 28),
            std::vector<std::uint8_t>(14, 'A'));
  // Record 2 starts at 2 * 14 = 28 and was the first one deleted, so its link is -1, four bytes of
  // 0xFF. Bytes 32 to 41, the rest of the deleted record, are left unchecked.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 28, bytes.begin() + 32),
            std::vector<std::uint8_t>(4, 0xFF));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 42, bytes.end()),
            std::vector<std::uint8_t>(14, 'C'));
}

// A damaged header whose free count stands at the end of its range: the count wraps as
// the 32-bit field on disk does.
TEST_F(RecordFileTest, FreeCountAtTheEndOfItsRangeWraps) {
  store::MakeRecordFile(file_, "WRAP.DAT", 14);
  std::uint8_t record[14] = {};
  store::AddRecord(file_, record);
  store::DeleteRecord(file_, 1);
  // Forced by hand while one record is really free, so that the close writes it into the header
  // and the reopen reads it back.
  file_.FreeCount = INT32_MIN;
  store::CloseRecordFile(file_);
  store::OpenRecordFile(file_, "WRAP.DAT", 14);
  // Reuse must follow the chain head, not the sign of the count: record 1 is handed out although
  // the count is negative. INT32_MIN less one then becomes INT32_MAX, and the deletion below turns
  // it back.
  EXPECT_EQ(store::NewRecordNumber(file_), 1);
  EXPECT_EQ(file_.FreeCount, INT32_MAX);
  store::DeleteRecord(file_, 1);
  EXPECT_EQ(file_.FreeCount, INT32_MIN);
  store::CloseRecordFile(file_);
  EXPECT_EQ(Int32At(FileBytes("WRAP.DAT"), 4), INT32_MIN);
}

// The data buffer must never change what is on disk, and must keep reads correct
// whatever the order of writes, reads and switching it on and off.
TEST_F(RecordFileTest, DataBufferKeepsDiskAndReadsInStep) {
  for (const BufferMode& mode : kBufferModes) {
    SCOPED_TRACE(mode.name);
    UseBufferMode(mode);
    store::MakeRecordFile(file_, "DATA.DAT", 200);
    // What the file should hold; index i stands for record i + 1.
    std::vector<std::array<std::uint8_t, 200>> model;
    for (int i = 0; i < 900; ++i) {  // more than one 64 KiB block
      std::array<std::uint8_t, 200> r;
      // The low byte of i fills the record and the high byte goes in front, so records 256 apart
      // still differ: i = 44 gives 0 then 44s, i = 300 gives 1 then 44s.
      r.fill(static_cast<std::uint8_t>(i));
      r[0] = static_cast<std::uint8_t>(i >> 8);
      const int n = store::AddRecord(file_, r.data());
      ASSERT_EQ(n, i + 1);
      model.push_back(r);
      if (i % 97 == 0) {
        std::array<std::uint8_t, 200> back;
        store::GetRecord(file_, n, back.data());
        ASSERT_EQ(back, r);
        // The header and i + 1 records make i + 2 places of 200 bytes. The bytes are compared
        // while the file is open, so a write held back in the buffer would show.
        const auto disk = OpenFileBytes("DATA.DAT", (i + 2) * 200u);
        ASSERT_TRUE(std::equal(r.begin(), r.end(), disk.begin() + n * 200));
      }
      // Switched with blocks already in use and not switched back until the round ends, so the
      // later appends, the overwrites and the final reads all run under the opposite setting.
      if (i == 450) store::SetStoreFlush(!mode.flush);
    }
    for (int i = 0; i < 900; i += 7) {
      model[i][5] = 0xEE;
      store::PutRecord(file_, i + 1, model[i].data());
    }
    for (int i = 0; i < 900; ++i) {
      std::array<std::uint8_t, 200> back;
      store::GetRecord(file_, i + 1, back.data());
      ASSERT_EQ(back, model[i]) << "record " << i + 1;
    }
    store::CloseRecordFile(file_);
    // Closing must cut off the zeros kept ahead: 900 records and the header, 180,200 bytes.
    EXPECT_EQ(FileBytes("DATA.DAT").size(), 901 * 200u);
    // Undoes the switch made at i == 450, which would otherwise carry over into later tests.
    store::SetStoreFlush(false);
  }
}

// A run of records numbered ahead goes to the file in one write, far past the zeros a
// mapped file keeps ahead; the records around it are stored as usual.
TEST_F(RecordFileTest, ARunOfRecordsWrittenAtOnceReadsBackAndEndsTheFile) {
  constexpr int kRun = 5000;  // 100,000 bytes
  for (const BufferMode& mode : kBufferModes) {
    SCOPED_TRACE(mode.name);
    UseBufferMode(mode);
    store::MakeRecordFile(file_, "DATA.DAT", kSize);
    for (int i = 0; i < 3; ++i) store::AddRecord(file_, RecordOf('a').data());
    std::vector<std::uint8_t> run;
    for (int i = 0; i < kRun; ++i) {
      // Takes the numbers before there is any data. Nothing was deleted, so they follow one
      // another from 4, which PutRecords needs for one unbroken run.
      ASSERT_EQ(store::NewRecordNumber(file_), 4 + i);
      // The fill repeats after 64 records, so a run shifted by a few places would not match.
      const auto record = RecordOf(static_cast<char>('0' + i % 64));
      run.insert(run.end(), record.begin(), record.end());
    }
    EXPECT_EQ(store::PutRecords(file_, 4, run.data(), kRun), kRun);
    EXPECT_TRUE(store::StoreOK);
    // The numbers taken ahead count as used, so the next append lands right behind the run, at
    // 5004.
    EXPECT_EQ(store::AddRecord(file_, RecordOf('z').data()), 4 + kRun);
    std::array<std::uint8_t, kSize> back{};
    for (const int i : {0, 1, kRun / 2, kRun - 1}) {
      store::GetRecord(file_, 4 + i, back.data());
      EXPECT_EQ(back, RecordOf(static_cast<char>('0' + i % 64))) << "record " << 4 + i;
    }
    // 5005 places: the header, three records, the run of 5000 and the last append.
    const auto bytes = OpenFileBytes("DATA.DAT", (5u + kRun) * kSize);
    EXPECT_TRUE(std::equal(run.begin(), run.end(), bytes.begin() + 4 * kSize));
    EXPECT_EQ(bytes[(4 + kRun) * kSize], 'z');
    store::CloseRecordFile(file_);
    EXPECT_EQ(FileBytes("DATA.DAT").size(), (5u + kRun) * kSize);
  }
}

// A run that the disk takes only in part tells how many of its records reached the file
// whole and leaves the report to the caller.
TEST_F(RecordFileTest, ARunCutShortSaysHowManyRecordsReachedTheFile) {
  for (const bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "mapped" : "not mapped");
    platform::SetFs(&double_);
    double_.AllowMapping(mapped);
    store::MakeRecordFile(file_, "DATA.DAT", kSize);
    constexpr int kRun = 5000;  // 100,000 bytes
    std::vector<std::uint8_t> run;
    for (int i = 0; i < kRun; ++i) {
      store::NewRecordNumber(file_);
      const auto record = RecordOf('r');
      run.insert(run.end(), record.begin(), record.end());
    }
    // Set after the file has been made, so the cut falls on the write of the run and not on the
    // header.
    double_.FailNth(platform::FaultOp::kWrite, 1, platform::FaultKind::kShort);
    // Of 100,000 bytes 50,000 arrive, which is 2500 whole records of 20.
    EXPECT_EQ(store::PutRecords(file_, 1, run.data(), kRun), kRun / 2);  // half the bytes
    EXPECT_FALSE(store::StoreOK);
    EXPECT_EQ(store::StoreStatus, store::kShortWrite);
    store::GetRecord(file_, kRun / 2, run.data());
    EXPECT_EQ(run[0], 'r');
    // The test stands in for the caller that has dealt with the failure, and clears the status
    // before using the store again.
    store::StoreStatus = 0;
    store::CloseRecordFile(file_);
  }
}

TEST_F(RecordFileTest, WritingPastTheEndFillsTheGapWithZeros) {
  for (const BufferMode& mode : kBufferModes) {
    SCOPED_TRACE(mode.name);
    UseBufferMode(mode);
    store::MakeRecordFile(file_, "DATA.DAT", kSize);
    store::AddRecord(file_, RecordOf('a').data());
    store::PutRecord(file_, 40, RecordOf('b').data());
    // Lands inside the gap; it must neither shorten the file nor disturb record 40.
    store::PutRecord(file_, 20, RecordOf('c').data());
    const auto bytes = OpenFileBytes("DATA.DAT", 41u * kSize);
    // Records 2 to 19 are 18 records of zeros, and 21 to 39 below are 19.
    EXPECT_EQ(std::count(bytes.begin() + 2 * kSize, bytes.begin() + 20 * kSize, 0), 18 * kSize);
    EXPECT_EQ(std::count(bytes.begin() + 21 * kSize, bytes.begin() + 40 * kSize, 0), 19 * kSize);
    std::array<std::uint8_t, kSize> back{};
    store::GetRecord(file_, 20, back.data());
    EXPECT_EQ(back, RecordOf('c'));
    store::GetRecord(file_, 40, back.data());
    EXPECT_EQ(back, RecordOf('b'));
    store::CloseRecordFile(file_);
    EXPECT_EQ(FileBytes("DATA.DAT").size(), 41u * kSize);
  }
}

// What a store call wrote is in the file even when the program dies right after it,
// without closing anything; only zeros written ahead may follow the last record.
TEST_F(RecordFileTest, WritesSurviveTheProgramBeingKilled) {
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  for (int i = 0; i < 5; ++i) store::AddRecord(file_, RecordOf('a').data());
  const pid_t child = fork();
  if (child == 0) {
    store::PutRecord(file_, 2, RecordOf('o').data());  // an overwrite
    store::AddRecord(file_, RecordOf('n').data());     // an append
    store::DeleteRecord(file_, 4);
    // SIGKILL can't be caught, so no destructor, exit handler or close gets to write anything
    // late.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto bytes = OpenFileBytes("DATA.DAT", 7u * kSize);
  // OpenFileBytes reports a short file without ending the test and returns the short vector, so
  // this has to stop before the indexing below runs past its end.
  ASSERT_EQ(bytes.size(), 7u * kSize);
  EXPECT_EQ(bytes[2 * kSize], 'o');
  EXPECT_EQ(bytes[6 * kSize], 'n');
  // Record 4 is the sole deleted record, so its link ends the chain.
  EXPECT_EQ(Int32At(bytes, 4 * kSize), -1);
  EXPECT_EQ(HeaderOf(bytes).freeHead, -1);  // the header waits for the close
  store::CloseRecordFile(file_);
}

// Counts the syncs the store asks for.
class SyncCounter : public platform::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int Sync(platform::FileHandle h) override {
    ++syncs;
    // Passes the call on, so the file is still synced and the store sees the real result.
    return ForwardingFileSystem::Sync(h);
  }
  int syncs = 0;
};

// A checkpoint syncs a file the store wrote or cut since its last sync, and one it has
// not synced since the open; a file left as it was is on the disk already.
TEST_F(RecordFileTest, ACheckpointSyncsOnlyAFileWrittenSinceItsLastSync) {
  for (const BufferMode& mode : kBufferModes) {
    SCOPED_TRACE(mode.name);
    UseBufferMode(mode);
    // Wraps whatever file system the mode has just selected, so it must come after UseBufferMode.
    SyncCounter counter(platform::Fs());
    platform::SetFs(&counter);
    store::MakeRecordFile(file_, "DATA.DAT", kSize);
    // The steps build on each other on one open file: each "nothing" step expects 0 because the
    // checkpoint before it has already synced.
    const struct {
      const char* change;
      std::function<void()> make;
      int syncs;
    } steps[] = {
        {"the new file", [] {}, 1},
        {"nothing", [] {}, 0},
        {"an append", [this] { store::AddRecord(file_, RecordOf('a').data()); }, 1},
        {"nothing after it", [] {}, 0},
        {"an overwrite", [this] { store::PutRecord(file_, 1, RecordOf('b').data()); }, 1},
        {"a header field", [this] { file_.UserValue = 7; }, 1},
        {"a deletion", [this] { store::DeleteRecord(file_, 1); }, 1},
        {"a reopen",
         [this] {
           // Closing and reopening changes no record, yet the next checkpoint must sync once,
           // since the reopened file hasn't been synced since its open.
           store::CloseRecordFile(file_);
           store::OpenRecordFile(file_, "DATA.DAT", kSize);
         },
         1},
        {"nothing since", [] {}, 0},
    };
    for (const auto& step : steps) {
      step.make();
      // Read after the change is made, so syncs during the change itself, such as in the close of
      // the reopen step, are not counted.
      const int before = counter.syncs;
      store::CheckpointRecordFile(file_);
      EXPECT_EQ(counter.syncs - before, step.syncs) << step.change;
    }
    store::CloseRecordFile(file_);
    // The counter dies at the end of this round, so the global pointer must leave it first, and
    // the file must be closed before that.
    platform::SetFs(mode.viaDouble ? &double_ : nullptr);
  }
  store::SetStoreFlush(false);
}

TEST_F(RecordFileTest, BufferedReadsCostNoFileSystemCalls) {
  auto posix = platform::MakePosixFileSystem();
  platform::FaultFileSystem counting(*posix);
  platform::SetFs(&counting);
  // The header and 50 records take 1020 bytes, well within one 64 KiB block.
  store::MakeRecordFile(file_, "DATA.DAT", kSize);
  for (int i = 0; i < 50; ++i) store::AddRecord(file_, RecordOf('z').data());
  std::array<std::uint8_t, kSize> back{};
  store::GetRecord(file_, 1, back.data());
  // The first read may have to load the block, so the baseline is taken after it; the 50 reads
  // that follow must add nothing.
  const int readsAfterFirst = counting.Calls(platform::FaultOp::kRead);
  for (int i = 1; i <= 50; ++i) store::GetRecord(file_, i, back.data());
  EXPECT_EQ(counting.Calls(platform::FaultOp::kRead), readsAfterFirst);

  // With the buffer off, each of the 50 reads costs exactly one call.
  store::SetStoreFlush(true);
  for (int i = 1; i <= 50; ++i) store::GetRecord(file_, i, back.data());
  EXPECT_EQ(counting.Calls(platform::FaultOp::kRead), readsAfterFirst + 50);
  store::CloseRecordFile(file_);
}

}  // namespace
