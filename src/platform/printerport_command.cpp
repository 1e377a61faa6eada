// A print job handed to a program on its standard input: the system spooler (lp) or a
// command the user named. The job is collected while the command prints and handed over
// whole when it ends, so every print command makes one job. What the program says on its
// error output is kept as the reason of a failed job.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/printerport.h"

extern char** environ;

namespace platform {

namespace {

// How long a step of handing over waits for the program before it reports "busy".
constexpr int kWaitMs = 500;
// The most of a program's error output that is kept as its reason.
constexpr std::size_t kReasonLimit = 400;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether the program can be started as posix_spawnp would find it.
bool ProgramFound(const std::string& program) {
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end == start ? "." : dirs.substr(start, end - start);
    if (IsExecutableFile(dir + "/" + program)) return true;
    start = end + 1;
  }
  return false;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

void SleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

// A write into a pipe whose reader has gone must give EPIPE, not end this program.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t count) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pendingBefore;
  sigpending(&pendingBefore);
  const bool wasPending = sigismember(&pendingBefore, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t n = ::write(fd, data, count);
  const int err = errno;
  if (n < 0 && err == EPIPE && !wasPending) {
    const timespec none{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = err;
  return n;
}

class CommandPort final : public PrinterPort {
 public:
  explicit CommandPort(std::vector<std::string> words) : words_(std::move(words)) {}
  ~CommandPort() override { DiscardJob(); }

  int Ready() override {
    if (words_.empty()) return EINVAL;
    return ProgramFound(words_[0]) ? 0 : ENOENT;
  }

  PortResult Write(std::string_view bytes) override {
    job_.append(bytes);
    return {0, bytes.size()};
  }

  int EndJob() override {
    if (child_ < 0) {
      if (job_.empty()) return 0;  // nothing was printed: no empty job
      if (const int err = Start()) return err;
    }
    if (input_ >= 0) {
      if (const int err = Feed()) return err;
    }
    return AwaitExit();
  }

  void DiscardJob() override {
    CloseInput();
    CloseErrors();
    if (child_ >= 0) {
      ::kill(child_, SIGKILL);
      int status = 0;
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
    }
    job_.clear();
  }

  std::string FailureReason() const override { return reason_; }

 private:
  int Start() {
    if (words_.empty()) return EINVAL;
    reason_.clear();
    errors_.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    int errs[2];
    if (::pipe2(errs, O_CLOEXEC) != 0) {
      const int err = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      return err;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // What the program says would land on the program's screen: its output goes, its
    // error output is kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errs[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (std::string& word : words_) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    ::close(errs[1]);
    if (err != 0) {
      ::close(fds[1]);
      ::close(errs[0]);
      reason_ = NotStartedReason(err);
      return err;
    }
    child_ = pid;
    input_ = fds[1];
    errorOutput_ = errs[0];
    fed_ = 0;
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    ::fcntl(errorOutput_, F_SETFL, ::fcntl(errorOutput_, F_GETFL) | O_NONBLOCK);
    return 0;
  }

  std::string NotStartedReason(int err) const {
    if (err == ENOENT) return words_[0] + " wurde nicht gefunden";
    return words_[0] + ": " + std::strerror(err);
  }

  // Takes what the program has written on its error output so far.
  void CollectErrors() {
    if (errorOutput_ < 0) return;
    char buffer[512];
    for (;;) {
      const ssize_t n = ::read(errorOutput_, buffer, sizeof buffer);
      if (n > 0) {
        const std::size_t room = kReasonLimit - std::min(kReasonLimit, errors_.size());
        errors_.append(buffer, std::min(static_cast<std::size_t>(n), room));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) CloseErrors();
      return;
    }
  }

  // The reason of a program that ended without success: its own words, else its status.
  void KeepFailure(int status) {
    CollectErrors();
    CloseErrors();
    reason_ = WithoutTrailingBlanks(errors_);
    if (!reason_.empty()) return;
    char text[64];
    if (WIFEXITED(status)) {
      std::snprintf(text, sizeof text, ": Exit-Status %d", WEXITSTATUS(status));
    } else {
      std::snprintf(text, sizeof text, ": Signal %d", WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    }
    reason_ = words_[0] + text;
  }

  // Writes the rest of the job; EAGAIN when the program took nothing for a while.
  int Feed() {
    while (fed_ < job_.size()) {
      const ssize_t n = WriteWithoutSigpipe(input_, job_.data() + fed_, job_.size() - fed_);
      if (n > 0) {
        fed_ += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        // A program that talks before it reads must not stall on a full error pipe.
        CollectErrors();
        pollfd p{input_, POLLOUT, 0};
        if (::poll(&p, 1, kWaitMs) == 0) return EAGAIN;
        continue;
      }
      const int err = n < 0 ? errno : EIO;
      Fail();
      return err;
    }
    CloseInput();
    return 0;
  }

  int AwaitExit() {
    for (int waited = 0;; waited += 5) {
      CollectErrors();
      int status = 0;
      const pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_) {
        child_ = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
          CloseErrors();
          job_.clear();
          return 0;
        }
        KeepFailure(status);
        return EIO;  // the job stays for another try
      }
      if (done < 0 && errno != EINTR) {
        child_ = -1;
        return errno;
      }
      if (waited >= kWaitMs) return EAGAIN;
      SleepMs(5);
    }
  }

  // The program stopped reading: it is ended, and the job stays for another try.
  void Fail() {
    CollectErrors();
    const std::string job = std::move(job_);
    const std::string said = WithoutTrailingBlanks(errors_);
    DiscardJob();
    job_ = job;
    reason_ = said.empty() ? words_[0] + " nahm den Druckauftrag nicht an" : said;
  }

  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  void CloseErrors() {
    if (errorOutput_ >= 0) ::close(errorOutput_);
    errorOutput_ = -1;
  }

  std::vector<std::string> words_;
  std::string job_;
  std::size_t fed_ = 0;
  pid_t child_ = -1;
  int input_ = -1;
  int errorOutput_ = -1;
  std::string errors_;  // the error output of the running program
  std::string reason_;  // why the last hand-over failed
};

// The system's printer: the job is collected as it is printed and goes to lp as one
// text job when it ends, with the options its lines need.
class SystemPrinterPort final : public PrinterPort {
 public:
  SystemPrinterPort(std::string queue, int paperLength)
      : queue_(std::move(queue)), paperLength_(paperLength) {}

  int Ready() override { return 0; }  // whether lp takes the job shows at its end

  PortResult Write(std::string_view bytes) override {
    job_.append(bytes);
    return {0, bytes.size()};
  }

  int EndJob() override {
    if (!command_) {
      if (job_.empty()) return 0;
      command_ = MakeCommandPort(SystemPrintWords(queue_, paperLength_, job_));
      command_->Write(job_);
    }
    const int err = command_->EndJob();
    if (err == 0) DiscardJob();
    return err;
  }

  void DiscardJob() override {
    command_.reset();
    job_.clear();
  }

  std::string FailureReason() const override {
    return command_ ? command_->FailureReason() : std::string();
  }

 private:
  std::string queue_;
  int paperLength_;
  std::string job_;
  std::unique_ptr<PrinterPort> command_;  // the lp of the job being handed over
};

// The characters of the longest line of UTF-8 text.
std::size_t WidestLine(std::string_view text) {
  std::size_t widest = 0, width = 0;
  for (unsigned char c : text) {
    if (c == '\n' || c == '\f') {
      width = 0;
    } else if ((c & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::vector<std::string> SystemPrintWords(std::string_view queue, int paperLength,
                                          std::string_view job) {
  std::vector<std::string> words{"lp"};
  if (!queue.empty()) words.insert(words.end(), {"-d", std::string(queue)});
  words.insert(words.end(), {"-o", "document-format=text/plain"});
  if (paperLength > kShortestPagedPaper) {
    const double lpi = std::max(kPlainLinesPerInch, paperLength / kSafePageHeightInches);
    words.insert(words.end(), {"-o", "lpi=" + Decimal(lpi)});
  }
  const double cpi = static_cast<double>(WidestLine(job)) / kSafePageWidthInches;
  if (cpi > kPlainCharactersPerInch) words.insert(words.end(), {"-o", "cpi=" + Decimal(cpi)});
  return words;
}

std::unique_ptr<PrinterPort> MakeSystemPrinterPort(int paperLength) {
  const char* queue = std::getenv("WORTLUX_PRINTER");
  return std::make_unique<SystemPrinterPort>(queue ? queue : "", paperLength);
}

std::unique_ptr<PrinterPort> MakeCommandPort(std::vector<std::string> words) {
  return std::make_unique<CommandPort>(std::move(words));
}

std::vector<std::string> CommandWords(std::string_view value) {
  if (!value.empty() && value.front() == '|') value.remove_prefix(1);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t') ++i;
    if (i > start) words.emplace_back(value.substr(start, i - start));
  }
  return words;
}

}  // namespace platform
