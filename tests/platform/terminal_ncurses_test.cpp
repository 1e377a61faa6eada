// The terminal backend on a pseudo-terminal: what it sends, what it reads, and that the
// terminal comes back as it was on every way out.
#include "platform/terminal_ncurses.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/halt.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (auto pos = haystack.find(needle); pos != std::string::npos;
       pos = haystack.find(needle, pos + needle.size())) {
    ++n;
  }
  return n;
}

ScreenImage Desktop() {
  ScreenImage image;
  for (auto& row : image.cells) {
    for (auto& cell : row) cell = {176, 0x19};
  }
  return image;
}

// A pseudo-terminal whose far end is read all the time, as a terminal would.
class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct winsize ws = {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    tcgetattr(slave_, &original_);
    if (ReadInBackground()) {
      reader_ = std::thread([this] { ReadLoop(); });
    } else {
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
  }

  // Full redraws outgrow the pseudo-terminal's buffer, so its far end is read by a
  // thread; death tests (which fork) do without and read in Output().
  virtual bool ReadInBackground() const { return true; }

  void TearDown() override {
    terminal_.reset();
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    close(slave_);
    close(master_);
  }

  void Open(const std::string& term, const std::string& colorTerm = "", bool signals = false) {
    TerminalOptions options;
    options.inFd = options.outFd = slave_;
    options.term = term;
    options.colorTerm = colorTerm;
    options.handleSignals = signals;
    std::string why;
    terminal_ = MakeTerminalOnFds(options, &why);
    ASSERT_NE(terminal_, nullptr) << why;
  }

  // Everything the terminal got since the last call. A marker written behind it on the
  // same pseudo-terminal shows when all of it has arrived.
  std::string Output() {
    static constexpr std::string_view kMarker = "<<sync>>";
    EXPECT_EQ(write(slave_, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    for (int i = 0; i < 5000; ++i) {
      if (!reader_.joinable()) ReadAvailable();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto at = received_.find(kMarker);
        if (at != std::string::npos) {
          std::string out = received_.substr(0, at);
          received_.erase(0, at + kMarker.size());
          return out;
        }
      }
      usleep(1000);
    }
    ADD_FAILURE() << "the pseudo-terminal delivered nothing";
    return {};
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void Resize(int cols, int rows) {
    struct winsize ws = {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  bool ModesRestored() {
    struct termios now;
    tcgetattr(slave_, &now);
    return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag;
  }

  int master_ = -1, slave_ = -1;
  struct termios original_ = {};
  std::unique_ptr<Terminal> terminal_;

 private:
  void ReadLoop() {
    while (!stop_) {
      struct pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 5) > 0) ReadAvailable();
    }
  }

  void ReadAvailable() {
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(n));
  }

  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string received_;
};

TEST_F(PtyTest, SwitchesModesOnAndBackOff) {
  Open("xterm-256color");
  struct termios raw;
  tcgetattr(slave_, &raw);
  EXPECT_FALSE(raw.c_iflag & IXON) << "flow control must be off for Ctrl-S";
  EXPECT_FALSE(raw.c_iflag & ICRNL) << "Enter must stay 13, Ctrl-J 10";
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  const std::string setUp = Output();
  EXPECT_THAT(setUp, HasSubstr("\x1b[?1049h"));  // alternate screen
  EXPECT_THAT(setUp, HasSubstr("\x1b[?1003h"));  // mouse motion
  EXPECT_THAT(setUp, HasSubstr("\x1b[?1006h"));  // SGR mouse reports
  EXPECT_THAT(setUp, HasSubstr("\x1b[>31u"));    // kitty keyboard
  EXPECT_THAT(setUp, HasSubstr("\x1b[>4;1m"));   // modifyOtherKeys

  terminal_.reset();
  const std::string reset = Output();
  EXPECT_THAT(reset, HasSubstr("\x1b[?1049l"));
  EXPECT_THAT(reset, HasSubstr("\x1b[?1003l"));
  EXPECT_THAT(reset, HasSubstr("\x1b[?1006l"));
  EXPECT_THAT(reset, HasSubstr("\x1b[<u"));
  EXPECT_THAT(reset, HasSubstr("\x1b[>4m"));
  EXPECT_THAT(reset, HasSubstr("\x1b]104\x07"));  // the terminal's own colours back
  EXPECT_TRUE(ModesRestored());
}

TEST_F(PtyTest, SendsOnlyWhatChanged) {
  Open("tmux-256color");
  ScreenImage image = Desktop();
  terminal_->Present(image);
  const std::string first = Output();
  EXPECT_EQ(Count(first, "░"), 2000u);

  image.cells[4][9] = {'X', 0x1E};
  terminal_->Present(image);
  const std::string second = Output();
  EXPECT_THAT(second, HasSubstr("\x1b[5;10H"));
  EXPECT_THAT(second, HasSubstr("X"));
  EXPECT_THAT(second, Not(HasSubstr("░")));
  EXPECT_LT(second.size(), 60u);

  terminal_->Present(image);
  EXPECT_EQ(Output(), "");
}

TEST_F(PtyTest, ShowsCodePageGlyphsAndRoundedCorners) {
  Open("tmux-256color");
  ScreenImage image;
  const unsigned char codes[] = {1, 3, 24, 127, 176, 196, 218, 191, 192, 217, 0, 142};
  for (int i = 0; i < 12; ++i) image.cells[0][i].ch = codes[i];
  terminal_->Present(image);
  EXPECT_THAT(Output(), HasSubstr("☺♥↑⌂░─┌┐└┘ Ä"));
  terminal_->SetRoundedCorners(true);
  EXPECT_THAT(Output(), HasSubstr("☺♥↑⌂░─╭╮╰╯ Ä"));  // redrawn at once
}

TEST_F(PtyTest, ShowsTheCursorWhereAndAsTheScreenSays) {
  Open("tmux-256color");
  ScreenImage image;
  image.cursorVisible = true;
  image.cursorCol = 5;
  image.cursorRow = 3;
  image.cursorShape = CursorShape::kBlock;
  terminal_->Present(image);
  std::string out = Output();
  EXPECT_THAT(out, HasSubstr("\x1b[3;5H\x1b[34h\x1b[?25h\x1b[1 q"));  // shown, block

  image.cursorShape = CursorShape::kUnderline;
  terminal_->Present(image);
  EXPECT_EQ(Output(), "\x1b[3 q");  // nothing moved, only the shape changes

  image.cursorVisible = false;
  terminal_->Present(image);
  EXPECT_EQ(Output(), "\x1b[?25l");
  terminal_.reset();
  EXPECT_THAT(Output(), HasSubstr("\x1b[0 q"));  // the user's own cursor shape back
}

TEST_F(PtyTest, LinuxConsoleCursorSize) {
  Open("linux");
  ScreenImage image;
  image.cursorVisible = true;
  terminal_->Present(image);
  EXPECT_THAT(Output(), HasSubstr("\x1b[?25h\x1b[?0c\x1b[?2c"));  // after cnorm: underline
}

struct ColourCase {
  const char* term;
  const char* colorTerm;
  unsigned char attr;
  std::string expected;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.term << (*c.colorTerm ? " " : "") << c.colorTerm << " attr " << int(c.attr);
}

class ColourTest : public PtyTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, MapsDosColours) {
  Open(GetParam().term, GetParam().colorTerm);
  ScreenImage image;
  image.cells[0][0] = {'A', GetParam().attr};
  terminal_->Present(image);
  EXPECT_THAT(Output(), HasSubstr(GetParam().expected + "A"));
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourTest,
    ::testing::Values(
        // Exact VGA values where the terminal takes RGB.
        ColourCase{"xterm-256color", "truecolor", 0x1E, "\x1b[38;2;255;255;85m\x1b[48;2;0;0;170m"},
        // Terminal colours redefined: DOS yellow 14 is ANSI 11, DOS blue 1 is ANSI 4.
        ColourCase{"xterm-256color", "", 0x1E, "\x1b[93m\x1b[44m"},
        ColourCase{"xterm-256color", "", 0x46, "\x1b[33m\x1b[41m"},  // brown on red
        // The nearest of the fixed 256 colours.
        ColourCase{"tmux-256color", "", 0x1E, "\x1b[38;5;227m\x1b[48;5;19m"},
        ColourCase{"tmux-256color", "", 0x70, "\x1b[38;5;16m\x1b[48;5;248m"},
        // Eight colours: bright foregrounds bold, bright backgrounds the nearest.
        ColourCase{"xterm", "", 0x1E, "\x1b[1m\x1b[33m\x1b[44m"},
        ColourCase{"xterm", "", 0xC0, "\x1b[30m\x1b[41m"},
        ColourCase{"linux", "", 0x1E, "\x1b[1m\x1b[33m\x1b[44m"}));

TEST_F(PtyTest, DefinesVgaColoursWhereTheTerminalCan) {
  Open("linux");
  const std::string setUp = Output();
  EXPECT_THAT(setUp, HasSubstr("\x1b]P40000aa"));  // DOS 1 blue in ANSI slot 4
  EXPECT_THAT(setUp, HasSubstr("\x1b]P3aa5500"));  // DOS 6 brown in ANSI slot 3
  EXPECT_THAT(setUp, HasSubstr("\x1b]Pc5555ff"));  // DOS 9 in ANSI slot 12
  std::array<Rgb, 16> pastel = StandardPalette();
  pastel[1] = {0x80, 0x80, 0xFF};
  EXPECT_TRUE(terminal_->SetPalette(pastel));
  EXPECT_THAT(Output(), HasSubstr("\x1b]P48080ff"));
  terminal_.reset();
  EXPECT_THAT(Output(), HasSubstr("\x1b]R"));  // the console's palette back
}

TEST_F(PtyTest, SaysWhereItCannotShowOtherColourValues) {
  std::array<Rgb, 16> pastel = StandardPalette();
  pastel[1] = {0x80, 0x80, 0xFF};
  Open("xterm");  // eight fixed colours
  EXPECT_FALSE(terminal_->SetPalette(pastel));
  terminal_.reset();
  Open("tmux-256color");  // the nearest of 256
  EXPECT_TRUE(terminal_->SetPalette(pastel));
  terminal_.reset();
  Open("xterm", "truecolor");
  EXPECT_TRUE(terminal_->SetPalette(pastel));
}

TEST_F(PtyTest, DecodesInput) {
  Open("xterm-256color");
  InputEvent event;
  Type("\x1bx\x1b[1;5D");
  ASSERT_TRUE(terminal_->Poll(1000, event));
  EXPECT_EQ(event.key, 173);
  ASSERT_TRUE(terminal_->Poll(1000, event));
  EXPECT_EQ(event.key, 243);
  Type("\x1b");
  ASSERT_TRUE(terminal_->Poll(1000, event));  // Esc alone, once nothing followed
  EXPECT_EQ(event.key, 27);
  Type("\x1b[<0;120;40M");  // beyond the 80 x 25 of the program
  ASSERT_TRUE(terminal_->Poll(1000, event));
  EXPECT_EQ(event.type, InputEvent::Type::kMouse);
  EXPECT_EQ(event.col, 80);
  EXPECT_EQ(event.row, 25);
  EXPECT_TRUE(event.left);
  EXPECT_FALSE(terminal_->Poll(0, event));
}

TEST_F(PtyTest, TooSmallTerminalShowsWhyAndRedrawsWhenLargeEnough) {
  Open("tmux-256color");
  terminal_->Present(Desktop());
  Output();
  Resize(60, 20);
  InputEvent event;
  EXPECT_FALSE(terminal_->Poll(0, event));
  const std::string message = Output();
  EXPECT_THAT(message, HasSubstr("Das Terminal ist zu klein"));
  EXPECT_THAT(message, HasSubstr("vergrößern"));
  EXPECT_THAT(message, HasSubstr("60\u00a0x\u00a020)"));
  EXPECT_THAT(message, Not(HasSubstr("░")));

  Type("a");  // typed blind: dropped
  EXPECT_FALSE(terminal_->Poll(50, event));
  Resize(100, 30);
  EXPECT_FALSE(terminal_->Poll(0, event));
  EXPECT_EQ(Count(Output(), "░"), 2000u);  // everything again, without a new Present
}

TEST_F(PtyTest, PictureWithHalfBlocksOnlyWithManyColours) {
  Picture picture;
  picture.pixels.assign(320 * 200, 1);
  picture.palette[1] = {63, 0, 0};
  Open("xterm");
  EXPECT_FALSE(terminal_->ShowPicture(picture));
  terminal_.reset();
  Output();

  Open("tmux-256color");
  ASSERT_TRUE(terminal_->ShowPicture(picture));
  const std::string shown = Output();
  EXPECT_EQ(Count(shown, "▀"), 2000u);
  EXPECT_THAT(shown, HasSubstr("\x1b[38;5;196m"));  // pure red
  terminal_->Present(Desktop());
  EXPECT_EQ(Count(Output(), "░"), 2000u);  // the text screen whole again
}

TEST_F(PtyTest, BellRings) {
  Open("tmux-256color");
  Output();
  terminal_->Bell();
  EXPECT_EQ(Output(), "\a");
}

TEST_F(PtyTest, SendsNothingOnceTheCleanupsRan) {
  Open("tmux-256color");
  Output();
  RunCleanups();  // an orderly end restores the terminal before the program lets it go
  EXPECT_TRUE(ModesRestored());
  EXPECT_THAT(Output(), HasSubstr("\x1b[?1049l"));
  terminal_->Present(Desktop());
  terminal_->Bell();
  InputEvent event;
  EXPECT_FALSE(terminal_->Poll(0, event));
  EXPECT_EQ(Output(), "");
}

// Ways out that end the process: the terminal must be back when it is gone.
class PtyDeathTest : public PtyTest {
  bool ReadInBackground() const override { return false; }
};

TEST_F(PtyDeathTest, CrashSignalRestoresTheTerminal) {
  EXPECT_EXIT(
      {
        Open("xterm-256color", "", true);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_TRUE(ModesRestored());
  EXPECT_THAT(Output(), HasSubstr("\x1b[?1049l"));
}

TEST_F(PtyDeathTest, QuitSignalEndsAtTheNextPoll) {
  EXPECT_EXIT(
      {
        Open("xterm-256color", "", true);
        raise(SIGTERM);
        InputEvent event;
        terminal_->Poll(1000, event);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(ModesRestored());
  EXPECT_THAT(Output(), HasSubstr("\x1b[?1003l"));
}

TEST_F(PtyDeathTest, SecondQuitSignalEndsAtOnce) {
  EXPECT_EXIT(
      {
        Open("xterm-256color", "", true);
        raise(SIGHUP);
        raise(SIGINT);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(ModesRestored());
}

// Busy without polling, whatever signals come in between.
void BusyFor(int ms) {
  struct timespec left;
  left.tv_sec = ms / 1000;
  left.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  while (nanosleep(&left, &left) != 0) {
  }
}

// A program busy past the old three seconds of grace still ends through its cleanups
// (where it closes its box) when it polls again; a second signal ends it at once.
TEST_F(PtyDeathTest, QuitSignalWaitsForABusyProgramToPollAgain) {
  EXPECT_EXIT(
      {
        Open("xterm-256color", "", true);
        AtHalt([] { std::fprintf(stderr, "cleanups ran"); });
        raise(SIGTERM);
        BusyFor(3500);
        InputEvent event;
        terminal_->Poll(0, event);
        _exit(1);  // not reached: the poll ends the program
      },
      ::testing::ExitedWithCode(0), "cleanups ran");
  EXPECT_TRUE(ModesRestored());
  EXPECT_EXIT(
      {
        Open("xterm-256color", "", true);
        raise(SIGTERM);
        raise(SIGTERM);
        for (;;) pause();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(ModesRestored());
}

TEST_F(PtyDeathTest, HaltRestoresTheTerminal) {
  EXPECT_EXIT(
      {
        Open("xterm-256color");
        Halt(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(ModesRestored());
  EXPECT_THAT(Output(), HasSubstr("\x1b[?1049l"));
}

bool RawMode(int fd) {
  struct termios mode;
  tcgetattr(fd, &mode);
  return !(mode.c_lflag & ICANON) && !(mode.c_iflag & IXON);
}

TEST_F(PtyDeathTest, StopHandsTheTerminalBackAndContinueTakesItOver) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own whose parent stands outside it: the kernel ignores stop
    // signals in orphaned process groups, which is what a CI run may hand us.
    setpgid(0, 0);
    Open("xterm-256color", "", true);
    terminal_->Present(Desktop());
    raise(SIGTSTP);  // as kill -TSTP does
    InputEvent event;
    terminal_->Poll(0, event);
    _exit(RawMode(slave_) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(ModesRestored());
  EXPECT_THAT(Output(), HasSubstr("\x1b[?1049l"));
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "raw mode not taken again";
  const std::string again = Output();
  EXPECT_THAT(again, HasSubstr("\x1b[?1049h"));
  EXPECT_EQ(Count(again, "░"), 2000u);  // the whole screen again
}

// Polls a terminal whose other end has been closed.
void PollAfterTheTerminalWentAway() {
  int master = -1;
  int slave = -1;
  struct winsize ws = {};
  ws.ws_col = 80;
  ws.ws_row = 25;
  openpty(&master, &slave, nullptr, nullptr, &ws);
  TerminalOptions options;
  options.inFd = options.outFd = slave;
  options.handleSignals = false;
  auto terminal = MakeTerminalOnFds(options);
  close(master);
  InputEvent event;
  for (int i = 0; i < 100; ++i) terminal->Poll(100, event);
}

TEST(TerminalGone, EndsTheProgramInsteadOfSpinning) {
  EXPECT_EXIT(
      {
        PollAfterTheTerminalWentAway();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TerminalRefusal, RefusesWhatIsNoTerminal) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  TerminalOptions options;
  options.inFd = pipeFds[0];
  options.outFd = pipeFds[1];
  std::string why;
  EXPECT_EQ(MakeTerminalOnFds(options, &why), nullptr);
  EXPECT_THAT(why, HasSubstr("Terminal"));
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
}  // namespace platform
