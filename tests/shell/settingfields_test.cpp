// The input boxes of the settings: a value typed and then left with Esc is never taken;
// Enter takes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "shell_test_support.h"
#include "tui/keys.h"

namespace {

namespace key = tui::key;
using session::Settings;

// One row per input box. The test types the same way into each, so a further box needs only a new
// row.
struct SettingField {
  const char* name;
  void (*command)(session::Session&);
  // Empty when the command opens its box at once; the two rows ending in ByHand press a letter
  // first.
  std::vector<unsigned char> before;  // the keys up to the field
  const char* typed;                  // what is typed into the emptied field
  std::function<int(const Settings&)> value;
  int entered;  // the setting after Enter
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// SettingField. Failures then show the name, not a dump of the struct's bytes.
void PrintTo(const SettingField& f, std::ostream* os) {
  *os << f.name;
}

class SettingFields : public ::testing::TestWithParam<SettingField> {};

TEST_P(SettingFields, EscKeepsTheSettingAndEnterTakesTheValue) {
  const SettingField& f = GetParam();
  // Each end key gets its own test object and so a fresh session; the value Enter stores in one
  // pass cannot leak into another.
  for (unsigned char end : {key::kEsc, key::kEnter}) {
    shelltest::ShellScreenTest test;
    const int before = f.value(test.session.settings);
    for (unsigned char k : f.before) test.Term().Key(k);
    // All keys are queued before the command runs, since the command reads them while it is
    // running.
    test.Term().Key(key::kCtrlY).Type(f.typed).Key(end);
    f.command(test.session);
    // Keys left over would mean that the box closed early or never asked, and an unchanged setting
    // would then prove nothing about Esc.
    EXPECT_TRUE(test.Term().ScriptEmpty());
    // A row is only useful if entered differs from the default setting. Otherwise Esc and Enter
    // expect the same number.
    EXPECT_EQ(f.value(test.session.settings), end == key::kEsc ? before : f.entered)
        << (end == key::kEsc ? "Esc" : "Enter");
  }
}

// The last argument names the tests after their rows, so names must be unique and made of letters,
// digits or underscores. The braces in int{...} reject a narrowing conversion at compile time.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingFields,
    ::testing::Values(SettingField{"Attempts",
                                   shell::AskAttempts,
                                   {},
                                   "7",
                                   [](const Settings& s) { return int{s.attempts}; },
                                   7},
                      SettingField{"CardSize",
                                   shell::AskCardSize,
                                   {},
                                   "30",
                                   [](const Settings& s) { return int{s.cardSize}; },
                                   30},
                      SettingField{"SampleSpeedByHand",
                                   shell::AdjustSampleSpeed,
                                   {'N'},
                                   "55",
                                   [](const Settings& s) { return int{s.sampleSpeed}; },
                                   55},
                      SettingField{"RecordRateByHand",
                                   shell::AdjustRecordRate,
                                   {'J'},
                                   "8000",
                                   [](const Settings& s) { return int{s.recordRate}; },
                                   8000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
