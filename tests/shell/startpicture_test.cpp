/*
 * Runs the start pictures on a fake clock and a terminal that notes when a picture arrives, its
 * first pixel and how many screens were presented before it. A test writes its CAP files into the
 * scratch directory, installs the terminal, calls ShowStartPictures and then reads the notes and
 * the clock. Poll moves the clock itself, so the seconds of waiting take no real time.
 */
#include "shell/startpicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/scratch_directory.h"
#include "tui/keyreader.h"
#include "tui/screen.h"

namespace {

// A terminal that can show pictures (or not) and records them; time passes as the
// program waits, and a key can be put in after a given time.
class PictureTerminal final : public platform::Terminal {
 public:
  PictureTerminal(platform::FakeClock& clock, bool canShow) : clock_(clock), canShow_(canShow) {}

  void Present(const platform::ScreenImage&) override { ++presents_; }
  bool Poll(int timeoutMs, platform::InputEvent& event) override {
    // A key that falls within this wait moves the clock to the key's own time, not to the end of
    // the wait: at 1400 with a timeout of 200, a key set for 1500 returns at 1500. Going back to
    // -1 delivers it once.
    if (keyAtMs_ >= 0 && clock_.NowMs() + timeoutMs >= keyAtMs_) {
      clock_.Advance(std::max<std::int64_t>(keyAtMs_ - clock_.NowMs(), 0));
      keyAtMs_ = -1;
      event.type = platform::InputEvent::Type::kKey;
      event.key = ' ';
      return true;
    }
    clock_.Advance(timeoutMs);
    return false;
  }
  void Bell() override {}
  platform::Modifiers HeldModifiers() override { return {}; }
  bool SetPalette(const std::array<platform::Rgb, 16>&) override { return true; }
  void SetRoundedCorners(bool) override {}
  bool ShowPicture(const platform::Picture& picture) override {
    shownAtMs_.push_back(clock_.NowMs());
    firstPixels_.push_back(picture.pixels.front());
    presentsBefore_.push_back(presents_);
    return canShow_;
  }

  void KeyAt(std::int64_t ms) { keyAtMs_ = ms; }
  std::vector<std::int64_t> shownAtMs_;
  std::vector<int> firstPixels_;
  std::vector<int> presentsBefore_;

 private:
  platform::FakeClock& clock_;
  bool canShow_;
  int presents_ = 0;
  std::int64_t keyAtMs_ = -1;
};

// Builds run-length data: a count byte of 128 + n, then the value to repeat n times, with n at
// most 127. The 768 leading zeros take six runs of 127 and one of 6, the 64000 pixels 503 full
// runs and one of 119.
std::string CapOfColour(char pixel) {
  std::string s;
  for (int left = 768; left > 0; left -= 127)
    s += {static_cast<char>(128 + std::min(left, 127)), 0};
  for (int left = 64000; left > 0; left -= 127) {
    s += {static_cast<char>(128 + std::min(left, 127)), pixel};
  }
  return s + '\0';
}

class StartPictures : public ::testing::Test {
 protected:
  void TearDown() override { tui::UninstallTerminal(); }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  PictureTerminal& Install(bool canShow) {
    // A second call destroys the earlier terminal, so a reference returned before must not be used
    // after it.
    terminal_ = std::make_unique<PictureTerminal>(clock_, canShow);
    tui::InstallTerminal(*terminal_, clock_);
    return *terminal_;
  }

  platform::FakeClock clock_;
  std::unique_ptr<PictureTerminal> terminal_;
  testsupport::ScratchDirectory scratch_{"wortlux_pictures"};
};

TEST_F(StartPictures, BothAreShownForSixAndFourSeconds) {
  Write("QJ.CAP", CapOfColour(3));
  Write("wortlux.cap", CapOfColour(5));  // found in any case, as copied from DOS media
  PictureTerminal& term = Install(true);
  tui::Scr().Write(1, 1, "x", 7);
  shell::ShowStartPictures();
  ASSERT_EQ(term.shownAtMs_.size(), 2u);
  EXPECT_EQ(term.shownAtMs_[0], 0);
  EXPECT_EQ(term.shownAtMs_[1], 6000);
  EXPECT_EQ(clock_.NowMs(), 10000);
  EXPECT_EQ(term.firstPixels_[0], 3);
  EXPECT_EQ(term.firstPixels_[1], 5);
  // The pending screen went out first, so it does not replace the picture.
  EXPECT_GE(term.presentsBefore_[0], 1);
}

TEST_F(StartPictures, AKeyEndsTheWait) {
  Write("QJ.CAP", CapOfColour(3));
  PictureTerminal& term = Install(true);
  term.KeyAt(1500);
  shell::ShowStartPictures();
  // The wait stops at 1500 instead of 6000, and the key is used up, so it does not reach whatever
  // reads the keyboard next.
  EXPECT_EQ(clock_.NowMs(), 1500);
  EXPECT_FALSE(tui::Keys().KeyPressed());
}

TEST_F(StartPictures, SkippedSilentlyWithoutFilesOrColours) {
  {
    PictureTerminal& term = Install(true);
    shell::ShowStartPictures();
    EXPECT_TRUE(term.shownAtMs_.empty());
    EXPECT_EQ(clock_.NowMs(), 0);
  }
  Write("QJ.CAP", CapOfColour(3));
  Write("WORTLUX.CAP", "\x05kaputt");
  PictureTerminal& term = Install(false);
  shell::ShowStartPictures();
  EXPECT_EQ(term.shownAtMs_.size(), 1u);  // the damaged one is not even offered
  EXPECT_EQ(clock_.NowMs(), 0);
}

}  // namespace
