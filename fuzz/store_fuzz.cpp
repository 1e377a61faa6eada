// A damaged record file or index file, opened and worked on by a script of store calls.
// The store may end in its fatal report (caught here); it must not crash, corrupt memory
// or walk without end. An index that the integrity check finds sound must stay sound and
// must never end in the fatal report.
//
// Input: config #WL# file bytes #WL# script.
//   config[0] bit 0: 0 = data file, 1 = index file; config[1]: item size (data file,
//   14..200) or key length (index, 1..71); config[2] bit 0: index with duplicates.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/cp437.h"
#include "store/indexfile.h"
#include "store/recordfile.h"

namespace {

constexpr const char* kFileName = "FUZZ.DAT";
constexpr int kMaxScriptOps = 64;

struct Config {
  bool isIndex = false;
  std::uint16_t itemSize = 14;
  int keyLength = 1;
  bool duplicates = false;
};

Config ReadConfig(std::string_view bytes) {
  auto at = [&](std::size_t i) -> std::uint8_t {
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
  };
  Config config;
  config.isIndex = (at(0) & 1) != 0;
  config.itemSize = static_cast<std::uint16_t>(14 + at(1) % 187);
  config.keyLength = 1 + at(1) % store::kMaxKeyLength;
  config.duplicates = (at(2) & 1) != 0;
  return config;
}

std::int32_t RecordNumber(fuzz::Script& script, const store::RecordFile& file) {
  // Mostly numbers inside the file, as callers pass them; now and then one past it.
  const std::int32_t range = std::max<std::int32_t>(file.RecordCount + 1, 1);
  const std::int32_t low = script.Byte();
  const std::int32_t high = script.Byte();
  return (low | high << 8) % range;
}

void RunDataScript(store::RecordFile& file, fuzz::Script& script, std::uint16_t itemSize) {
  std::vector<std::uint8_t> buffer(itemSize, 0);
  for (int op = 0; op < kMaxScriptOps && !script.Done(); ++op) {
    switch (script.Byte() % 5) {
      case 0:
        store::GetRecord(file, RecordNumber(script, file), buffer.data());
        break;
      case 1:
        buffer[0] = script.Byte();
        store::AddRecord(file, buffer.data());
        break;
      case 2: {
        const std::int32_t n = RecordNumber(script, file);
        if (n >= 1) store::DeleteRecord(file, n);
        break;
      }
      case 3:
        store::NewRecordNumber(file);
        break;
      default: {
        const std::int32_t n = RecordNumber(script, file);
        if (n >= 1 && n < file.RecordCount) store::PutRecord(file, n, buffer.data());
        break;
      }
    }
  }
}

// Steps through the whole index. A damaged tree whose pages refer back to pages above
// them is walked again on each level until the path is too deep, so a walk may hand out
// each item once per level of the cursor path, never more; more would be a walk without
// end.
void Walk(store::IndexFile& index, bool forward) {
  const std::int64_t limit = static_cast<std::int64_t>(std::max(index.File.RecordCount, 1)) *
                             store::kPageItems * store::kMaxPathDepth;
  store::ResetCursor(index);
  std::int32_t ref = 0;
  std::string key;
  for (std::int64_t steps = 0;; ++steps) {
    if (forward) {
      store::StepForward(index, ref, key);
    } else {
      store::StepBackward(index, ref, key);
    }
    if (!store::StoreOK) return;
    if (steps > limit) fuzz::Finding("index walk without end");
  }
}

void RunIndexScript(store::IndexFile& index, fuzz::Script& script) {
  std::int32_t ref = 0;
  for (int op = 0; op < kMaxScriptOps && !script.Done(); ++op) {
    const int what = script.Byte() % 8;
    std::string key = script.Text(80);
    switch (what) {
      case 0:
        store::FindExact(index, ref, key);
        break;
      case 1:
        store::FindAtLeast(index, ref, key);
        break;
      case 2:
        store::StepForward(index, ref, key);
        break;
      case 3:
        store::StepBackward(index, ref, key);
        break;
      case 4:
        store::InsertKey(index, script.Byte(), key);
        break;
      case 5:
        store::RemoveKey(index, ref, key);
        break;
      case 6:
        Walk(index, true);
        break;
      default:
        Walk(index, false);
        break;
    }
  }
}

void RunOnDataFile(const Config& config, fuzz::Script& script) {
  store::RecordFile file;
  store::OpenRecordFile(file, fuzz::ScratchPath(kFileName), config.itemSize);
  if (!store::StoreOK) return;
  RunDataScript(file, script, config.itemSize);
  store::CloseRecordFile(file);
  // What the store wrote back must open again.
  store::OpenRecordFile(file, fuzz::ScratchPath(kFileName), config.itemSize);
  if (store::StoreOK) store::CloseRecordFile(file);
}

// A sound index must stay sound whatever the script does with it, and no call on it may
// end in the store's fatal report: that only fits damaged files.
void ExpectSound(store::IndexFile& index, const char* after) {
  const store::IndexCheck check = store::CheckIndexFile(index, 1);
  if (check.Errors == 0) return;
  const std::string what = std::string("a sound index damaged after ") + after + ": " +
                           platform::cp437::ToUtf8(check.Messages.front());
  fuzz::Finding(what.c_str());
}

void WorkOnIndexFile(const Config& config, fuzz::Script& script, bool& sound) {
  store::IndexFile index;
  const std::string name = fuzz::ScratchPath(kFileName);
  store::OpenIndexFile(index, name, config.keyLength, config.duplicates);
  if (!store::StoreOK) return;
  sound = store::CheckIndexFile(index).Errors == 0;
  RunIndexScript(index, script);
  Walk(index, true);
  if (sound) ExpectSound(index, "the script");
  store::CloseIndexFile(index);
  store::OpenIndexFile(index, name, config.keyLength, config.duplicates);
  if (!store::StoreOK) return;
  if (sound) ExpectSound(index, "closing and opening");
  Walk(index, true);
  Walk(index, false);
  store::CloseIndexFile(index);
}

void RunOnIndexFile(const Config& config, fuzz::Script& script) {
  bool sound = false;
  try {
    WorkOnIndexFile(config, script, sound);
  } catch (const fuzz::ProgramHalted&) {
    if (sound) fuzz::Finding("the store's fatal report on a sound index");
    throw;
  }
}

// ---- Seeds: real files made by the store ----

std::string SeedKey(int i) {
  return "K" + std::to_string((i * 7919) % 1000);
}

// Look-ups, inserts, removals and both walks.
const std::string kMixedScript("\x00\x02K7\x04\x02K1\x05\x05\x03K14\x06\x00\x07\x00", 17);

// Removals of every third of the keys, as many as a script holds: leaves fall below half
// full and are refilled or merged.
std::string RemovalScript() {
  std::string script;
  for (int i = 0; i < 3 * kMaxScriptOps; i += 3) {
    const std::string key = SeedKey(i);
    script += '\x05';
    script += static_cast<char>(key.size());
    script += key;
  }
  return script;
}

std::string IndexSeed(int keyLength, bool duplicates, int keys,
                      const std::string& script = kMixedScript) {
  fuzz::BeginRun();
  store::IndexFile index;
  const std::string name = fuzz::ScratchPath(kFileName);
  store::MakeIndexFile(index, name, keyLength, duplicates);
  for (int i = 0; i < keys; ++i) {
    std::string key = SeedKey(i);
    store::InsertKey(index, i, key);
  }
  store::CloseIndexFile(index);
  fuzz::EndRun();
  const std::string config{'\x01', static_cast<char>(keyLength - 1), duplicates ? '\x01' : '\x00'};
  return fuzz::JoinParts({config, fuzz::ReadScratchFile(kFileName), script});
}

std::string DataSeed(std::uint16_t itemSize, int records) {
  fuzz::BeginRun();
  store::RecordFile file;
  store::MakeRecordFile(file, fuzz::ScratchPath(kFileName), itemSize);
  std::vector<std::uint8_t> buffer(itemSize, 'x');
  for (int i = 0; i < records; ++i) store::AddRecord(file, buffer.data());
  store::DeleteRecord(file, 2);
  store::DeleteRecord(file, 4);
  store::CloseRecordFile(file);
  fuzz::EndRun();
  const std::string config{'\x00', static_cast<char>(itemSize - 14), '\x00'};
  const std::string script = std::string("\x00\x01\x00\x01\x07\x03\x02\x03\x00\x04\x05\x00", 12);
  return fuzz::JoinParts({config, fuzz::ReadScratchFile(kFileName), script});
}

std::vector<std::string> MakeSeeds() {
  return {IndexSeed(71, false, 15),
          IndexSeed(71, false, 300),
          IndexSeed(71, false, 300, RemovalScript()),
          IndexSeed(68, false, 60),
          IndexSeed(10, true, 45),
          IndexSeed(1, false, 5),
          DataSeed(200, 6),
          DataSeed(14, 20)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("store", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::SplitInput(data, size, 3);
  const Config config = ReadConfig(parts[0]);
  fuzz::BeginRun();
  fuzz::WriteScratchFile(kFileName, parts[1]);
  fuzz::Script script(parts[2]);
  try {
    if (config.isIndex) {
      RunOnIndexFile(config, script);
    } else {
      RunOnDataFile(config, script);
    }
  } catch (const fuzz::ProgramHalted&) {
    // The store's fatal report: the expected end for a damaged file.
  }
  fuzz::EndRun();
  return 0;
}
