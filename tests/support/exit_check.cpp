// Linked into every test program: a test during which the process ends (a fatal path of
// the program, which ends it with exit code 0) fails instead of passing unnoticed, as
// CTest sees only the exit code. Death tests and forked children end as they like.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const ::testing::TestInfo* running = nullptr;
pid_t testProcess = 0;

void FailAnExitInsideATest() {
  if (running == nullptr || getpid() != testProcess) return;
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
  std::fprintf(stderr, "\n%s.%s ended the process before it was done.\n",
               running->test_suite_name(), running->name());
  std::fflush(stderr);
  _exit(1);
}

class ExitCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& test) override {
    static const bool registered = std::atexit(FailAnExitInsideATest) == 0;
    (void)registered;
    running = &test;
    testProcess = getpid();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { running = nullptr; }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ExitCheck);
  return true;
}();

}  // namespace
