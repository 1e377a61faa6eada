// What the printing tests share: a scratch directory, printers whose answers at a failing
// port are scripted, files read back whole and fake programs put first on the PATH.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "print/printer.h"
#include "support/scratch_directory.h"

namespace printtest {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps trying a given number of times, then gives up; remembers what it was told.
class ScriptedDialogs final : public print::PrinterDialogs {
 public:
  struct Call {
    Trouble trouble;
    int error;
  };
  explicit ScriptedDialogs(int triesBeforeGivingUp = 0) : tries_(triesBeforeGivingUp) {}

  bool KeepTrying(Trouble trouble, int error) override {
    calls.push_back({trouble, error});
    if (whileWaiting) whileWaiting();
    return static_cast<int>(calls.size()) <= tries_;
  }
  // Asks again as often as KeepTrying would; the reasons are kept.
  bool RetryFailedJob(const std::string& reason) override {
    reasons.push_back(reason);
    if (whileWaiting) whileWaiting();
    return static_cast<int>(calls.size() + reasons.size()) <= tries_;
  }
  void TroubleOver() override { ++over; }
  void FileFailed(int dosError) override { fileErrors.push_back(dosError); }

  // What happens while the box is up, such as the user mending the printer.
  std::function<void()> whileWaiting;
  std::vector<Call> calls;
  std::vector<std::string> reasons;  // of the refused jobs
  int over = 0;
  std::vector<int> fileErrors;

 private:
  int tries_;
};

// Sets an environment variable for the test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) {
      old_ = old;
      hadOld_ = true;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

// A scratch directory with a "bin" of fake programs that comes first on the PATH.
class PrintTest : public ::testing::Test {
 protected:
  PrintTest() : path_("PATH", Bin().string() + ":" + (getenv("PATH") ? getenv("PATH") : "")) {}

  std::filesystem::path Bin() const { return scratch_.Path() / "bin"; }

  // A shell script as a program of the given name.
  void FakeProgram(const std::string& name, const std::string& script) {
    std::filesystem::create_directories(Bin());
    const std::filesystem::path file = Bin() / name;
    WriteFile(file, "#!/bin/sh\n" + script);
    chmod(file.c_str(), 0755);
  }

  // An lp that keeps its words in lp.args and its input in lp.job<n> for its nth run.
  void FakeLp() {
    FakeProgram("lp",
                "n=$(ls lp.job* 2>/dev/null | wc -l)\n"
                "echo \"$@\" >> lp.args\n"
                "cat > lp.job$((n + 1))\n"
                "echo request id is fake-1\n");
  }

  testsupport::ScratchDirectory scratch_{"wlprint"};
  ScopedEnv path_;
};

}  // namespace printtest
