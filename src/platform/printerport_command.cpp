// A print job handed to a program on its standard input: the system spooler ("lp -o raw")
// or a command the user named. The job is collected while the command prints and handed
// over whole when it ends, so every print command makes one job.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/printerport.h"

extern char** environ;

namespace platform {

namespace {

// How long a step of handing over waits for the program before it reports "busy".
constexpr int kWaitMs = 500;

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
    if (child_ >= 0) {
      ::kill(child_, SIGKILL);
      int status = 0;
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
    }
    job_.clear();
  }

 private:
  int Start() {
    if (words_.empty()) return EINVAL;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    // What the program says would land on the program's screen.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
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
    if (err != 0) {
      ::close(fds[1]);
      return err;
    }
    child_ = pid;
    input_ = fds[1];
    fed_ = 0;
    ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    return 0;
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
      int status = 0;
      const pid_t done = ::waitpid(child_, &status, WNOHANG);
      if (done == child_) {
        child_ = -1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
          job_.clear();
          return 0;
        }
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
    const std::string job = std::move(job_);
    DiscardJob();
    job_ = job;
  }

  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  std::vector<std::string> words_;
  std::string job_;
  std::size_t fed_ = 0;
  pid_t child_ = -1;
  int input_ = -1;
};

}  // namespace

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
