#include "platform/terminal_ncurses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/halt.h"
#include "platform/keydecoder.h"
#include "platform/terminal_ncurses_terminfo.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------------
// What the signal handlers need, prepared before they are installed. Only
// async-signal-safe calls (write, tcsetattr, _exit, raise) use it there.

constexpr std::size_t kMaxResetBytes = 512;
char resetBytes[kMaxResetBytes];
std::size_t resetLength = 0;
int resetOutFd = -1;
int resetInFd = -1;
struct termios savedMode;
volatile sig_atomic_t terminalRestored = 1;
volatile sig_atomic_t quitRequested = 0;
volatile sig_atomic_t resumed = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
// A file size limit (ulimit -f) would end the program in the middle of a write; ignored,
// the write fails with EFBIG, which the program treats as a full disk.
constexpr int kIgnoredSignals[] = {SIGXFSZ};
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP,   SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                   SIGILL, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT, SIGXFSZ};
constexpr int kHandledCount = sizeof(kHandledSignals) / sizeof(kHandledSignals[0]);
struct sigaction previousActions[kHandledCount];

// The handlers write a byte here and a waiting Poll watches it: a signal that comes just
// before the poll() call wakes it all the same.
int wakePipe[2] = {-1, -1};

void WakePoll() {
  const int saved = errno;
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
  }
  errno = saved;
}

void DrainWakePipe() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone: nothing more to do
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Switches everything off that the program switched on; safe in a signal handler.
void RestoreTerminalNow() {
  if (terminalRestored) return;
  terminalRestored = 1;
  WriteAll(resetOutFd, resetBytes, resetLength);
  tcsetattr(resetInFd, TCSAFLUSH, &savedMode);
}

// The program ends at its next Poll, through Halt, so that it closes its box first: a
// handler cannot, and a program ended here would leave the box for the repair program.
// Every long walk polls within a few milliseconds, so the program goes at once; it
// waits however long a step takes. A second quit signal ends it at once.
void OnQuitSignal(int) {
  if (quitRequested) {
    RestoreTerminalNow();
    _exit(0);
  }
  quitRequested = 1;
  WakePoll();
}

void OnCrashSignal(int sig) {
  RestoreTerminalNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Stopped from outside (Ctrl-Z itself is a key here): the shell gets its terminal back
// while the program waits; it takes the terminal over again when continued.
void OnStop(int) {
  RestoreTerminalNow();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  signal(SIGTSTP, OnStop);  // continued
}

void OnContinue(int) {
  resumed = 1;
  WakePoll();
}

// Only wakes a waiting poll(); the size is read afresh at every Poll and Present, so a
// resize is never missed and no handler draws.
void OnResize(int) {
  WakePoll();
}

void InstallSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = -1;
  for (int i = 0; i < kHandledCount; ++i) {
    const int sig = kHandledSignals[i];
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    if (std::find(std::begin(kIgnoredSignals), std::end(kIgnoredSignals), sig) !=
        std::end(kIgnoredSignals)) {
      action.sa_handler = SIG_IGN;
    } else if (std::find(std::begin(kQuitSignals), std::end(kQuitSignals), sig) !=
               std::end(kQuitSignals)) {
      action.sa_handler = OnQuitSignal;
    } else if (std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) !=
               std::end(kCrashSignals)) {
      action.sa_handler = OnCrashSignal;
      action.sa_flags = SA_RESETHAND | SA_NODEFER;
    } else if (sig == SIGTSTP) {
      action.sa_handler = OnStop;
    } else if (sig == SIGCONT) {
      action.sa_handler = OnContinue;
    } else {
      action.sa_handler = OnResize;  // no SA_RESTART: a waiting poll() wakes up
    }
    sigaction(sig, &action, &previousActions[i]);
  }
}

void UninstallSignalHandlers() {
  for (int i = 0; i < kHandledCount; ++i)
    sigaction(kHandledSignals[i], &previousActions[i], nullptr);
  for (int& fd : wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// ---------------------------------------------------------------------------------

std::int64_t MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// DOS colour order is blue-green-red in the low bits, ANSI order red-green-blue.
constexpr int kAnsiOfDos[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int Distance(const Rgb& a, int r, int g, int b) {
  const int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// The nearest of the fixed 256-colour entries 16..255 (colour cube and grey ramp).
int Nearest256(const Rgb& c) {
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  auto level = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    }
    return best;
  };
  const int r = level(c.r), g = level(c.g), b = level(c.b);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cubeDistance = Distance(c, kLevels[r], kLevels[g], kLevels[b]);
  const int grey = std::clamp(((c.r + c.g + c.b) / 3 - 3) / 10, 0, 23);  // 8, 18, .. 238
  const int greyValue = 8 + 10 * grey;
  const int greyDistance = Distance(c, greyValue, greyValue, greyValue);
  return greyDistance < cubeDistance ? 232 + grey : cube;
}

// terminfo takes colour values as 0..1000 and scales them back to 0..255 rounding down;
// rounding up here makes the round trip exact.
int PerMille(int value) {
  return (value * 1000 + 254) / 255;
}

int Luminance(const Rgb& c) {
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

constexpr unsigned char kCornerTopLeft = 218, kCornerTopRight = 191;
constexpr unsigned char kCornerBottomLeft = 192, kCornerBottomRight = 217;

// The sizes are joined by no-break spaces so that wrapping keeps them whole.
std::string TooSmallText(int cols, int rows) {
  return "Das Terminal ist zu klein: Wortlux braucht mindestens 80\u00a0x\u00a025 Zeichen. "
         "Bitte vergrößern Sie das Fenster. (Jetzt: " +
         std::to_string(cols) + "\u00a0x\u00a0" + std::to_string(rows) + ")";
}

int CodePoints(const std::string& utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char ch) {
    return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  }));
}

// Breaks a text into lines of at most width characters at blanks.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    std::string& line = lines.back();
    if (!line.empty() && CodePoints(line) + 1 + CodePoints(word) > width) {
      lines.push_back(word);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  return lines;
}

class NcursesTerminal;
NcursesTerminal* active = nullptr;
void ShutdownActive();

class NcursesTerminal final : public Terminal {
 public:
  NcursesTerminal(const TerminalOptions& options, bool ownsFd)
      : options_(options), ownsFd_(ownsFd) {}
  ~NcursesTerminal() override {
    Shutdown();
    if (ownsFd_) close(options_.inFd);
  }

  bool Start(std::string& error);
  void Shutdown();

  void Present(const ScreenImage& image) override;
  bool Poll(int timeoutMs, InputEvent& event) override;
  void Bell() override {
    if (started_) Send(bell_);
  }
  Modifiers HeldModifiers() override;
  bool SetPalette(const std::array<Rgb, 16>& palette) override;
  void SetRoundedCorners(bool on) override;
  bool ShowPicture(const Picture& picture) override;
  int BackgroundColours() const override { return trueColour_ || colours_ >= 16 ? 16 : 8; }

 private:
  // Switches the terminal into the program's modes (at start and after a stop).
  void TakeOver();
  void EnterRawMode();
  void ChooseColours();
  std::string SetUpBytes() const;
  std::string ResetBytes() const;
  std::string DefinePalette() const;
  void BuildAttributes();
  void BuildGlyphs();

  void Send(const std::string& bytes) const {
    WriteAll(options_.outFd, bytes.data(), bytes.size());
  }
  std::string MoveTo(int row, int col) const { return terminfo::Str("cup", row, col); }
  std::string Colour(const Rgb& c, bool background) const;

  // Reacts to quit signals and size changes; redraws what a resize spoiled.
  void Service();
  void CheckSize();
  void Draw(bool full);
  void DrawTooSmall();
  void AppendCursor(std::string& out, bool cellsDrawn);
  void ReadInput(std::int64_t nowMs);
  bool TakeEvent(InputEvent& event);

  TerminalOptions options_;
  bool ownsFd_;
  bool started_ = false;
  bool linuxConsole_ = false;

  // Colours: exact RGB, terminal colours redefined to the palette, or the nearest.
  bool trueColour_ = false;
  bool definable_ = false;
  int colours_ = 0;
  std::array<Rgb, 16> palette_ = StandardPalette();
  std::array<std::string, 256> attrBytes_;
  std::array<std::string, 256> glyphs_;
  bool rounded_ = false;

  std::string bell_, clear_, sgr0_, showCursor_, hideCursor_;
  bool cursorShapes_ = false;  // DECSCUSR

  KeyDecoder decoder_;
  ScreenImage image_;
  bool haveImage_ = false;
  std::array<std::array<Cell, kScreenCols>, kScreenRows> shown_{};
  bool needFull_ = true;
  int currentAttr_ = -1;  // -1: unknown after a clear or a picture
  bool cursorShownVisible_ = false;
  int cursorShownShape_ = -1;
  int cursorShownRow_ = -1, cursorShownCol_ = -1;
  int cols_ = 0, rows_ = 0;
  bool tooSmall_ = false;
  bool messageShown_ = false;
};

bool NcursesTerminal::Start(std::string& error) {
  if (active != nullptr) {
    error = "Das Terminal ist schon in Gebrauch.";
    return false;
  }
  if (!isatty(options_.inFd)) {
    error = "Wortlux braucht ein Terminal (die Eingabe ist keins).";
    return false;
  }
  std::string why;
  if (!terminfo::Load(options_.term.c_str(), options_.outFd, why)) {
    error = "Terminaltyp \"" + options_.term + "\": " + why + ".";
    return false;
  }
  if (terminfo::Str("cup", 0, 0).empty()) {
    terminfo::Unload();
    error = "Terminaltyp \"" + options_.term + "\" kann den Cursor nicht setzen.";
    return false;
  }
  if (tcgetattr(options_.inFd, &savedMode) != 0) {
    terminfo::Unload();
    error = "Der Terminalmodus lässt sich nicht lesen.";
    return false;
  }
  linuxConsole_ = options_.term.rfind("linux", 0) == 0;
  bell_ = terminfo::Str("bel");
  if (bell_.empty()) bell_ = "\a";
  clear_ = terminfo::Str("clear");
  sgr0_ = terminfo::Str("sgr0");
  showCursor_ = terminfo::Str("cnorm");
  hideCursor_ = terminfo::Str("civis");
  cursorShapes_ = !terminfo::Str("Ss", 1).empty();
  ChooseColours();
  BuildAttributes();
  BuildGlyphs();

  const std::string reset = ResetBytes();
  resetLength = std::min(reset.size(), kMaxResetBytes);
  std::memcpy(resetBytes, reset.data(), resetLength);
  resetOutFd = options_.outFd;
  resetInFd = options_.inFd;
  quitRequested = 0;
  if (options_.handleSignals) InstallSignalHandlers();
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(ShutdownActive) == 0;
  AtHalt(ShutdownActive);

  resumed = 0;
  active = this;
  started_ = true;
  TakeOver();
  return true;
}

void NcursesTerminal::TakeOver() {
  EnterRawMode();
  Send(SetUpBytes());
  cursorShownVisible_ = false;
  needFull_ = true;
  CheckSize();
}

void NcursesTerminal::EnterRawMode() {
  // Every key as typed, no echo, no signals from keys, no flow control, Enter as 13.
  struct termios raw = savedMode;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminalRestored = 0;
  tcsetattr(options_.inFd, TCSANOW, &raw);
}

void NcursesTerminal::Shutdown() {
  if (!started_) return;
  started_ = false;
  RestoreTerminalNow();
  if (options_.handleSignals) UninstallSignalHandlers();
  terminfo::Unload();
  active = nullptr;
}

void ShutdownActive() {
  if (active != nullptr) active->Shutdown();
}

void NcursesTerminal::ChooseColours() {
  colours_ = std::max(terminfo::Num("colors"), 0);
  trueColour_ = options_.colorTerm == "truecolor" || options_.colorTerm == "24bit";
  definable_ = !trueColour_ && colours_ >= 8 && terminfo::Flag("ccc") &&
               !terminfo::Str("initc", 0, 0, 0, 0).empty();
}

// Keyboard protocols go to terminals that ignore what they do not know; the Linux
// console would misread them (as "restore cursor" and as underline).
std::string NcursesTerminal::SetUpBytes() const {
  std::string out = terminfo::Str("smcup") + terminfo::Str("rmam") + hideCursor_;
  if (!linuxConsole_) {
    out += "\x1b[?1036s\x1b[?1036h";  // Alt sends Esc (xterm), saved for the way out
    out += "\x1b[>4;1m";              // modifyOtherKeys: Ctrl-Enter becomes visible
    out += "\x1b[>31u\x1b[?u";        // kitty: all keys as codes with modifiers; ask back
  }
  out += "\x1b[?1000h\x1b[?1003h\x1b[?1006h";  // mouse buttons and motion, SGR reports
  out += DefinePalette();
  return out;
}

std::string NcursesTerminal::ResetBytes() const {
  std::string out = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
  if (!linuxConsole_) out += "\x1b[<u\x1b[>4m\x1b[?1036r";
  if (cursorShapes_) out += "\x1b[0 q";  // the user's own cursor
  if (definable_) {
    const std::string original = terminfo::Str("oc");
    out += original.empty() ? "\x1b]104\x07" : original;
  }
  out += sgr0_ + terminfo::Str("smam") + showCursor_;
  const std::string leave = terminfo::Str("rmcup");
  out += leave.empty() ? clear_ : leave;
  return out;
}

std::string NcursesTerminal::DefinePalette() const {
  if (!definable_) return {};
  std::string out;
  const int slots = colours_ >= 16 || linuxConsole_ ? 16 : 8;
  for (int dos = 0; dos < 16; ++dos) {
    if (kAnsiOfDos[dos] >= slots) continue;
    const Rgb& c = palette_[dos];
    out += terminfo::Str("initc", kAnsiOfDos[dos], PerMille(c.r), PerMille(c.g), PerMille(c.b));
  }
  return out;
}

std::string NcursesTerminal::Colour(const Rgb& c, bool background) const {
  if (trueColour_) {
    return "\x1b[" + std::string(background ? "48" : "38") + ";2;" + std::to_string(c.r) + ";" +
           std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
  }
  return terminfo::Str(background ? "setab" : "setaf", Nearest256(c));
}

void NcursesTerminal::BuildAttributes() {
  for (int attr = 0; attr < 256; ++attr) {
    const int fg = attr & 15, bg = attr >> 4;
    std::string& out = attrBytes_[attr];
    out = sgr0_;
    if (trueColour_ || (colours_ >= 256 && !definable_)) {
      out += Colour(palette_[fg], false) + Colour(palette_[bg], true);
    } else if (colours_ >= 16) {
      out += terminfo::Str("setaf", kAnsiOfDos[fg]) + terminfo::Str("setab", kAnsiOfDos[bg]);
    } else if (colours_ >= 8) {
      // Bright foregrounds through bold; bright backgrounds as their dark colour, which
      // is what a PC shows with blinking on, minus the blinking.
      if (fg >= 8) out += terminfo::Str("bold");
      out +=
          terminfo::Str("setaf", kAnsiOfDos[fg & 7]) + terminfo::Str("setab", kAnsiOfDos[bg & 7]);
    } else if (Luminance(palette_[bg]) > Luminance(palette_[fg])) {
      out += terminfo::Str("rev");  // no colours: light backgrounds become reverse video
    }
  }
}

void NcursesTerminal::BuildGlyphs() {
  for (int ch = 0; ch < 256; ++ch) {
    char32_t glyph = ch == 0 ? U' ' : cp437::Glyph(static_cast<unsigned char>(ch));
    if (rounded_) {
      if (ch == kCornerTopLeft) glyph = U'╭';
      if (ch == kCornerTopRight) glyph = U'╮';
      if (ch == kCornerBottomLeft) glyph = U'╰';
      if (ch == kCornerBottomRight) glyph = U'╯';
    }
    glyphs_[ch] = cp437::EncodeUtf8(glyph);
  }
}

void NcursesTerminal::CheckSize() {
  struct winsize ws;
  int cols = kScreenCols, rows = kScreenRows;
  if (ioctl(options_.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  if (cols == cols_ && rows == rows_) return;
  cols_ = cols;
  rows_ = rows;
  tooSmall_ = cols < kScreenCols || rows < kScreenRows;
  messageShown_ = false;
  needFull_ = true;
}

void NcursesTerminal::Service() {
  if (quitRequested) HaltFromOutside(0);
  if (resumed) {
    // After a stop the terminal was handed back and is taken over again; after SIGSTOP
    // (which cannot be caught) the shell may have changed its modes meanwhile.
    resumed = 0;
    if (terminalRestored) {
      TakeOver();
    } else {
      EnterRawMode();
      needFull_ = true;
    }
  }
  CheckSize();
  if (tooSmall_) {
    if (!messageShown_) DrawTooSmall();
  } else if (needFull_ && haveImage_) {
    Draw(true);
  }
}

// After Shutdown (the cleanups of an orderly end run before the terminal goes) nothing
// is sent any more: the user's screen is back and stays clean.
void NcursesTerminal::Present(const ScreenImage& image) {
  if (!started_) return;
  if (quitRequested) HaltFromOutside(0);
  image_ = image;
  haveImage_ = true;
  CheckSize();
  if (!tooSmall_) {
    Draw(needFull_);
  } else if (!messageShown_) {
    DrawTooSmall();
  }
}

void NcursesTerminal::Draw(bool full) {
  std::string out;
  if (full) {
    out += sgr0_ + clear_;
    currentAttr_ = -1;
  }
  int atRow = -1, atCol = -1;  // where the terminal's cursor is, when known
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell cell = image_.cells[r][c];
      if (!full && cell == shown_[r][c]) continue;
      if (r != atRow || c != atCol) out += MoveTo(r, c);
      if (cell.attr != currentAttr_) {
        out += attrBytes_[cell.attr];
        currentAttr_ = cell.attr;
      }
      out += glyphs_[cell.ch];
      shown_[r][c] = cell;
      atRow = r;
      atCol = c + 1;
    }
  }
  if (full) cursorShownShape_ = -1;
  AppendCursor(out, atRow >= 0);
  needFull_ = false;
  if (!out.empty()) Send(out);
}

void NcursesTerminal::AppendCursor(std::string& out, bool cellsDrawn) {
  if (!image_.cursorVisible) {
    if (cursorShownVisible_) out += hideCursor_;
    cursorShownVisible_ = false;
    return;
  }
  const int col = std::clamp(image_.cursorCol, 1, kScreenCols) - 1;
  const int row = std::clamp(image_.cursorRow, 1, kScreenRows) - 1;
  if (cellsDrawn || !cursorShownVisible_ || row != cursorShownRow_ || col != cursorShownCol_) {
    out += MoveTo(row, col);
    cursorShownRow_ = row;
    cursorShownCol_ = col;
  }
  if (!cursorShownVisible_) {
    out += showCursor_;
    cursorShownShape_ = -1;  // showing may set the terminal's normal shape again
  }
  cursorShownVisible_ = true;
  const bool block = image_.cursorShape == CursorShape::kBlock;
  const int shape = block ? 1 : 3;
  if (shape == cursorShownShape_) return;
  cursorShownShape_ = shape;
  // A blinking underline or block, as the PC shows them; the Linux console sets the
  // cursor's size instead.
  if (cursorShapes_) {
    out += terminfo::Str("Ss", shape);
  } else if (linuxConsole_) {
    out += block ? "\x1b[?6c" : "\x1b[?2c";
  }
}

void NcursesTerminal::DrawTooSmall() {
  std::string out = sgr0_ + clear_ + hideCursor_;
  const auto lines = WrapWords(TooSmallText(cols_, rows_), std::max(cols_ - 1, 1));
  for (int i = 0; i < static_cast<int>(lines.size()) && i < rows_; ++i) {
    out += MoveTo(i, 0) + lines[i];
  }
  cursorShownVisible_ = false;
  currentAttr_ = -1;
  messageShown_ = true;
  needFull_ = true;
  Send(out);
}

void NcursesTerminal::ReadInput(std::int64_t nowMs) {
  char buffer[512];
  const ssize_t n = read(options_.inFd, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), nowMs);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    HaltFromOutside(0);  // the terminal went away (hang-up, closed window)
  }
}

bool NcursesTerminal::TakeEvent(InputEvent& event) {
  while (decoder_.Next(event)) {
    if (tooSmall_) continue;  // typed blind while the screen cannot be seen: dropped
    if (event.type == InputEvent::Type::kMouse) {
      event.col = std::clamp(event.col, 1, kScreenCols);
      event.row = std::clamp(event.row, 1, kScreenRows);
    }
    return true;
  }
  return false;
}

bool NcursesTerminal::Poll(int timeoutMs, InputEvent& event) {
  if (!started_) {
    poll(nullptr, 0, std::max(timeoutMs, 0));  // lets the time pass, as a wait should
    return false;
  }
  const std::int64_t deadline = MonotonicMs() + std::max(timeoutMs, 0);
  for (;;) {
    Service();
    if (TakeEvent(event)) return true;
    const std::int64_t now = MonotonicMs();
    int wait = static_cast<int>(std::clamp<std::int64_t>(deadline - now, 0, INT_MAX));
    const int expiry = decoder_.MsUntilExpiry(now);
    if (expiry >= 0 && expiry < wait) wait = expiry;
    struct pollfd fds[2] = {{options_.inFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = poll(fds, wakePipe[0] >= 0 ? 2 : 1, wait);
    const std::int64_t after = MonotonicMs();
    if (ready > 0 && (fds[1].revents & POLLIN)) DrainWakePipe();
    const Modifiers before = decoder_.HeldModifiers();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput(after);
    decoder_.Expire(after);
    // A modifier key pressed or let go is news for a caller that shows hints for it.
    const Modifiers held = decoder_.HeldModifiers();
    const bool modifiersChanged =
        held.known != before.known || held.alt != before.alt || held.ctrl != before.ctrl;
    if (!decoder_.HasEvent() && (after >= deadline || modifiersChanged)) {
      Service();
      return false;
    }
  }
}

Modifiers NcursesTerminal::HeldModifiers() {
  struct pollfd fd = {options_.inFd, POLLIN, 0};
  if (poll(&fd, 1, 0) > 0) ReadInput(MonotonicMs());
  return decoder_.HeldModifiers();
}

bool NcursesTerminal::SetPalette(const std::array<Rgb, 16>& palette) {
  palette_ = palette;
  if (!started_) return false;
  Send(DefinePalette());
  BuildAttributes();
  needFull_ = true;
  Service();
  // Colours are redefined, sent as RGB, or taken from the nearest of 256.
  return definable_ || trueColour_ || colours_ >= 256;
}

void NcursesTerminal::SetRoundedCorners(bool on) {
  if (on == rounded_ || !started_) return;
  rounded_ = on;
  BuildGlyphs();
  needFull_ = true;
  Service();
}

bool NcursesTerminal::ShowPicture(const Picture& picture) {
  if (!started_) return false;
  CheckSize();
  if ((!trueColour_ && colours_ < 256) || tooSmall_ || picture.pixels.size() != 320u * 200u) {
    return false;
  }
  // Each cell shows two pixels of 4 x 4 picture pixels each: the upper half in the
  // foreground colour of "▀", the lower half in the background.
  auto average = [&](int x0, int y0) {
    int r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + 4; ++y) {
      for (int x = x0; x < x0 + 4; ++x) {
        const Rgb& p = picture.palette[picture.pixels[y * 320 + x]];
        r += p.r;
        g += p.g;
        b += p.b;
      }
    }
    // Palette entries have six bits per channel.
    return Rgb{static_cast<std::uint8_t>(std::min(r * 255 / (16 * 63), 255)),
               static_cast<std::uint8_t>(std::min(g * 255 / (16 * 63), 255)),
               static_cast<std::uint8_t>(std::min(b * 255 / (16 * 63), 255))};
  };
  std::string out = sgr0_ + clear_ + hideCursor_;
  for (int row = 0; row < kScreenRows; ++row) {
    out += MoveTo(row, 0);
    for (int col = 0; col < kScreenCols; ++col) {
      out += Colour(average(col * 4, row * 8), false) + Colour(average(col * 4, row * 8 + 4), true);
      out += "\u2580";
    }
  }
  out += sgr0_;
  Send(out);
  cursorShownVisible_ = false;
  currentAttr_ = -1;
  needFull_ = true;  // the next Present brings the text screen back
  return true;
}

}  // namespace

std::unique_ptr<Terminal> MakeTerminalOnFds(const TerminalOptions& options, std::string* whyNot) {
  auto terminal = std::make_unique<NcursesTerminal>(options, false);
  std::string error;
  if (terminal->Start(error)) return terminal;
  if (whyNot) *whyNot = Cp(error);
  return nullptr;
}

std::unique_ptr<Terminal> MakeNcursesTerminal(std::string* whyNot) {
  TerminalOptions options;
  const char* term = std::getenv("TERM");
  const char* colorTerm = std::getenv("COLORTERM");
  if (term == nullptr || *term == '\0') {
    if (whyNot) *whyNot = Cp("Die Umgebungsvariable TERM ist nicht gesetzt.");
    return nullptr;
  }
  options.term = term;
  options.colorTerm = colorTerm ? colorTerm : "";
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  const bool ownsFd = tty >= 0;
  if (ownsFd) {
    options.inFd = options.outFd = tty;
  } else if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (whyNot) *whyNot = Cp("Wortlux braucht ein Terminal.");
    return nullptr;
  }
  auto terminal = std::make_unique<NcursesTerminal>(options, ownsFd);
  std::string error;
  if (terminal->Start(error)) return terminal;
  if (whyNot) *whyNot = Cp(error);
  return nullptr;
}

}  // namespace platform
