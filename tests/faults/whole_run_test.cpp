// Whole runs of the program with one file operation failing: a user enters, edits,
// renames, deletes, marks and trains cards, imports a text file and exports the box, and
// for every n the n-th open, read, write or rename of that run fails. Every run must end
// the way the program ends on a fault (the store's report or a German message, exit code
// 0, the terminal given back) or go on, never crash or hang; and Kartfix must then bring
// back every card that was complete before the fault. Each run is a forked child with a
// time limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/sortkey.h"
#include "platform/audio.h"
#include "platform/fault_filesystem.h"
#include "platform/halt.h"
#include "repair/kartfix.h"
#include "shell/shell.h"
#include "store/recordfile.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace fs = std::filesystem;
namespace key = tui::key;
using platform::FaultKind;
using platform::FaultOp;

constexpr const char* kBox = "LAUF";
constexpr int kEarlierCards = 8;
constexpr int kRunSeconds = 30;

// The cards of the box: word -> first translation.
using Cards = std::map<std::string, std::string>;

std::string EarlierWord(int n) {
  return "Alt" + std::to_string(n);
}

// ---- The user's run ----

// The user's keys, and after every wait in them the number of commands done.
struct Queue {
  tui::testing::ScriptedTerminal& term;
  std::vector<int> doneAtWait;
  int done = 0;

  void CommandDone() {
    term.Wait(1);
    doneAtWait.push_back(++done);
  }
};

// One command of the run: the keys the user types, and what it leaves in the box.
struct Command {
  const char* what;
  std::function<void(Queue&)> keys;
  std::function<void(Cards&)> effect;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"new card",
       [](Queue& q) {
         q.term.Key(key::kF4).Type("Neu1").Key(key::kEnter).Type("eins").Key(key::kF10);
       },
       [](Cards& c) { c["Neu1"] = "eins"; }},
      {"edit the translations",
       [](Queue& q) { q.term.Key(key::AltLetter('T')).Type("zwei").Key(key::kF10); },
       [](Cards& c) { c["Neu1"] = "zweieins"; }},
      {"rename the card",
       [](Queue& q) {
         q.term.Key(key::AltLetter('V')).Key(key::kCtrlY).Type("Neu3").Key(key::kEnter);
       },
       [](Cards& c) {
         c["Neu3"] = c["Neu1"];
         c.erase("Neu1");
       }},
      {"another new card",
       [](Queue& q) {
         q.term.Key(key::kF4).Type("Neu2").Key(key::kEnter).Type("drei").Key(key::kF10);
       },
       [](Cards& c) { c["Neu2"] = "drei"; }},
      {"delete it", [](Queue& q) { q.term.Key(key::kDel).Type("j"); },
       [](Cards& c) { c.erase("Neu2"); }},
      {"mark the current card", [](Queue& q) { q.term.Key('+'); }, [](Cards&) {}},
      {"train",
       [](Queue& q) {
         // The notice about the comparison words, one empty (wrong) answer, Esc, the end,
         // the list of the card missed.
         q.term.Key(key::kF5).Key(key::kEnter).Key(key::kEnter).Key(key::kEsc).Key(key::kEnter);
         q.term.Key(key::kEsc);
       },
       [](Cards&) {}},
      {"import",
       [](Queue& q) {
         // Datei, Importieren, TAB, the file after "../", the form as it is, names line.
         q.term.Key(key::AltLetter('D')).Key('I').Key('T').Key(key::kRight).Key(key::kEnter);
         q.term.Key(key::kF10).Key('N').Key(key::kEnter).Key(key::kEsc);  // the summary, the menu
       },
       [](Cards& c) {
         c["Haus"] = "house";
         c["Baum"] = "tree";
       }},
      {"export",
       [](Queue& q) {
         q.term.Key(key::AltLetter('D')).Key('E').Key('T').Type("aus").Key(key::kEnter);
         q.term.Key('N').Key('N').Key(key::kEsc);  // no quotes, CP437, the menu
       },
       [](Cards&) {}},
  };
  return commands;
}

Cards EarlierCards() {
  Cards cards;
  for (int n = 0; n < kEarlierCards; ++n) cards[EarlierWord(n)] = "t" + std::to_string(n);
  return cards;
}

// What the box holds once the first `finished` commands are done.
Cards CardsAfter(int finished) {
  Cards cards = EarlierCards();
  for (int k = 0; k < finished && k < static_cast<int>(Commands().size()); ++k) {
    Commands()[k].effect(cards);
  }
  return cards;
}

const char* KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kError:
      return "";
    case FaultKind::kShort:
      return " (short)";
    case FaultKind::kNoSpace:
      return " (disk full)";
  }
  return "?";
}

const char* CommandAt(int finished) {
  if (finished < 0) return "the start";
  return finished < static_cast<int>(Commands().size()) ? Commands()[finished].what : "the end";
}

// ---- The child: the program with one fault armed ----

struct FaultPoint {
  FaultOp op = FaultOp::kOpen;
  int nth = 0;  // 0: no fault
  FaultKind kind = FaultKind::kError;
};

constexpr FaultOp kOps[] = {FaultOp::kOpen, FaultOp::kRead, FaultOp::kWrite, FaultOp::kRename};

const char* OpName(FaultOp op) {
  switch (op) {
    case FaultOp::kOpen:
      return "open";
    case FaultOp::kRead:
      return "read";
    case FaultOp::kWrite:
      return "write";
    case FaultOp::kRename:
      return "rename";
  }
  return "?";
}

// What the child tells the worker at its end.
struct Report {
  bool halted = false;      // ended through platform::Halt rather than returning
  bool restored = false;    // the terminal was given back
  bool keysRanOut = false;  // the program still wanted keys after the user gave up
  bool faultFired = false;
  int finishedBeforeFault = -1;  // commands done before the fault struck (-1: in the start)
  bool storeReport = false;      // the store's report was shown after the fault
  bool runtimeError = false;     // "Laufzeitfehler" or the memory message
  int calls[4] = {0, 0, 0, 0};
  char struck[64] = {};  // the file of the failed call
};

// Above the faults: remembers the file of every handle, so that a report can name the file
// whose call failed.
class NamingFileSystem final : public platform::ForwardingFileSystem {
 public:
  explicit NamingFileSystem(platform::FileSystem& inner) : ForwardingFileSystem(inner) {}

  // The file of the call that was number nth of its kind, once it has been made; atNth
  // runs just before that call goes on.
  void Watch(FaultOp op, int nth, std::function<void()> atNth = {}) {
    op_ = op;
    nth_ = nth;
    atNth_ = std::move(atNth);
  }
  const std::string& Struck() const { return struck_; }

  int Open(const std::string& path, platform::OpenMode mode, platform::FileHandle& out) override {
    Count(FaultOp::kOpen, path);
    const int error = Inner().Open(path, mode, out);
    return Named(path, out, error);
  }
  // A creation counts as an open, as it does below.
  int CreateFresh(const std::string& path, platform::FileHandle& out) override {
    Count(FaultOp::kOpen, path);
    const int error = Inner().CreateFresh(path, out);
    return Named(path, out, error);
  }
  platform::IoResult Read(platform::FileHandle h, void* buffer, std::size_t count) override {
    Count(FaultOp::kRead, names_[h]);
    return Inner().Read(h, buffer, count);
  }
  platform::IoResult Write(platform::FileHandle h, const void* buffer, std::size_t count) override {
    Count(FaultOp::kWrite, names_[h]);
    return Inner().Write(h, buffer, count);
  }
  platform::IoResult ReadAt(platform::FileHandle h, std::int64_t offset, void* buffer,
                            std::size_t count) override {
    Count(FaultOp::kRead, names_[h]);
    return Inner().ReadAt(h, offset, buffer, count);
  }
  platform::IoResult WriteAt(platform::FileHandle h, std::int64_t offset, const void* buffer,
                             std::size_t count) override {
    Count(FaultOp::kWrite, names_[h]);
    return Inner().WriteAt(h, offset, buffer, count);
  }
  int Rename(const std::string& from, const std::string& to) override {
    Count(FaultOp::kRename, from);
    return Inner().Rename(from, to);
  }

 private:
  // Called after the open, never in one argument list with it: the compiler may read the
  // handle there before the open has set it (clang does).
  int Named(const std::string& path, platform::FileHandle h, int error) {
    if (error == platform::kOk) names_[h] = path;
    return error;
  }
  void Count(FaultOp op, const std::string& name) {
    if (++calls_[static_cast<int>(op)] != nth_ || op != op_) return;
    struck_ = name;
    if (atNth_) atNth_();
  }

  std::map<platform::FileHandle, std::string> names_;
  int calls_[4] = {0, 0, 0, 0};
  FaultOp op_ = FaultOp::kOpen;
  int nth_ = 0;
  std::function<void()> atNth_;
  std::string struck_;
};

// What the user saw and did, kept beyond the terminal's life for the report.
struct UserState {
  bool restored = false;    // the terminal was given back
  bool keysRanOut = false;  // the program still wanted keys after the user gave up
  std::string seen, last;   // the screens after the fault
};

// The user at the terminal: the script until the fault has struck, then what a user does
// after a message: confirm it, leave whatever is open with Esc, end the program.
class UserAtTerminal final : public platform::Terminal {
 public:
  UserAtTerminal(tui::testing::ScriptedTerminal& script, std::function<bool()> faultFired,
                 UserState& state)
      : script_(script), faultFired_(std::move(faultFired)), state_(state) {
    active_ = &state;
    // As the terminal backend does: given back on every way out.
    platform::AtHalt(RestoreActive);
    for (int i = 0; i < 6; ++i) {
      closing_.insert(closing_.end(), {key::kEsc, key::kEsc, key::kEsc, key::AltLetter('X')});
    }
  }
  ~UserAtTerminal() override { RestoreActive(); }

  // Every frame after the fault is looked at: the key reader may answer a message from
  // keys typed ahead, without asking the terminal again.
  void Present(const platform::ScreenImage& image) override {
    if (faultFired_()) Look(tui::testing::ScreenDump());
    script_.Present(image);
  }
  // Keys come only when the program waits for one: a look for a pending key (Esc during
  // a walk over the cards) finds none, so no key is read ahead of the program.
  bool Poll(int timeoutMs, platform::InputEvent& event) override {
    if (timeoutMs <= 0) return false;
    if (!faultFired_()) return script_.Poll(timeoutMs, event);
    if (next_ >= closing_.size()) {
      state_.keysRanOut = true;
      throw tui::testing::ScriptExhausted("the program did not end");
    }
    event = platform::InputEvent{};
    event.key = closing_[next_++];
    return true;
  }
  void Bell() override {}
  platform::Modifiers HeldModifiers() override { return {}; }
  bool SetPalette(const std::array<platform::Rgb, 16>& palette) override {
    return script_.SetPalette(palette);
  }
  void SetRoundedCorners(bool on) override { script_.SetRoundedCorners(on); }
  bool ShowPicture(const platform::Picture&) override { return false; }

 private:
  static void RestoreActive() {
    if (active_ != nullptr) active_->restored = true;
  }
  void Look(const std::string& screen) {
    if (screen != state_.last) state_.seen += screen;
    state_.last = screen;
  }

  tui::testing::ScriptedTerminal& script_;
  std::function<bool()> faultFired_;
  UserState& state_;
  std::vector<unsigned char> closing_;
  std::size_t next_ = 0;
  static inline UserState* active_ = nullptr;
};

// The child's state, reachable from the exit handler of a halted run.
struct Child {
  UserState user;
  platform::FaultFileSystem* files = nullptr;
  NamingFileSystem* names = nullptr;
  FaultPoint point;
  int reportFd = -1;
  int finishedBeforeFault = -1;
  bool reported = false;
};
Child child;

bool FaultFired() {
  return child.point.nth > 0 && child.files->Calls(child.point.op) >= child.point.nth;
}

void SendReport(bool halted) {
  if (child.reported) return;
  child.reported = true;
  Report r;
  r.halted = halted;
  r.faultFired = FaultFired();
  r.finishedBeforeFault = child.finishedBeforeFault;
  r.restored = child.user.restored;
  r.keysRanOut = child.user.keysRanOut;
  const std::string& seen = child.user.seen;
  r.storeReport = seen.find("TA E!") != std::string::npos;
  r.runtimeError = seen.find("Laufzeitfehler") != std::string::npos ||
                   seen.find("Nicht genügend freier Speicher") != std::string::npos;
  std::ofstream("seen.txt") << seen;
  for (FaultOp op : kOps) r.calls[static_cast<int>(op)] = child.files->Calls(op);
  std::snprintf(r.struck, sizeof r.struck, "%s", child.names->Struck().c_str());
  if (::write(child.reportFd, &r, sizeof r) != sizeof r) ::_exit(5);
}

// Queues the whole run; returns the commands done at each wait.
std::vector<int> QueueTheRun(tui::testing::ScriptedTerminal& term) {
  Queue queue{term, {}, 0};
  term.Key(key::kEnter);  // the information window
  term.Wait(1);
  queue.doneAtWait.push_back(0);
  for (const Command& command : Commands()) {
    command.keys(queue);
    queue.CommandDone();
  }
  term.Key(key::AltLetter('X'));
  return queue.doneAtWait;
}

[[noreturn]] void RunTheProgram(const FaultPoint& point, int reportFd) {
  platform::FaultFileSystem files(platform::Fs());
  files.SkipSyncs(true);
  NamingFileSystem names(files);
  platform::SetFs(&names);
  // A disk that fills up at the nth write: from then on no space and every write fails.
  const bool fillsUp = point.kind == FaultKind::kNoSpace;
  names.Watch(point.op, point.nth, [&files, fillsUp] {
    if (fillsUp) files.FailNth(FaultOp::kWrite, 1, FaultKind::kNoSpace);
  });
  child.files = &files;
  child.names = &names;
  child.point = point;
  child.reportFd = reportFd;
  std::atexit([] { SendReport(true); });

  tui::testing::ScreenTest screen;
  tui::testing::ScriptedTerminal& term = screen.Term();
  const auto sound = platform::MakeWavAudioDevice("../audio", term.Clock());
  platform::SetAudio(sound.get());
  const std::vector<int> doneAtWait = QueueTheRun(term);
  std::size_t waits = 0;
  term.OnWaitPassed([&] {
    if (!FaultFired() && waits < doneAtWait.size()) child.finishedBeforeFault = doneAtWait[waits];
    ++waits;
  });
  if (point.nth > 0 && !fillsUp) files.FailNth(point.op, point.nth, point.kind);

  char program[] = "wortlux";
  char box[] = "lauf";
  char* argv[] = {program, box, nullptr};
  int code = 0;
  try {
    code = shell::RunWortlux(
        2, argv,
        [&](std::string&) -> std::unique_ptr<platform::Terminal> {
          return std::make_unique<UserAtTerminal>(term, FaultFired, child.user);
        },
        term.Clock());
  } catch (const tui::testing::ScriptExhausted&) {
    code = 3;
  }
  SendReport(false);
  std::fflush(nullptr);
  ::_exit(code);
}

// ---- The worker: one fault point, from a fresh copy of the box to the verdict ----

// Runs the program in the current directory; the report, or nothing when it did not end
// within the limit (it is killed then) or ended without a report.
struct Ending {
  std::optional<Report> report;
  bool timedOut = false;
  int status = 0;
};

Ending RunWithTimeLimit(const FaultPoint& point) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const int devNull = ::open("/dev/null", O_WRONLY);
    const int log = ::open("stderr.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(devNull, 1);
    ::dup2(log, 2);
    RunTheProgram(point, fds[1]);
  }
  ::close(fds[1]);
  Ending ending;
  Report report;
  std::size_t got = 0;
  pollfd watch{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
  while (got < sizeof report) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(&watch, 1, static_cast<int>(left.count())) == 0) {
      ending.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&report) + got, sizeof report - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fds[0]);
  ::waitpid(pid, &ending.status, 0);
  if (got == sizeof report) ending.report = report;
  return ending;
}

std::string ReadCardTranslation(cardbox::BoxFiles& box, const std::string& word, bool& found) {
  cardbox::CardRecord card;
  std::string key = word;
  cardbox::ReadCard(box, card, key, true);
  found = store::StoreOK;
  return card.Uebersetzung1;
}

// Whether the command under way, which took a card's word away, left the card under a
// new word; true also when it deleted the card.
bool CardMovedTo(cardbox::BoxFiles& box, const Cards& before, const Cards& after,
                 const std::string& translation) {
  bool renamed = false;
  for (const auto& [word, held] : after) {
    if (before.count(word) == 1 || held != translation) continue;
    renamed = true;
    bool found = false;
    if (ReadCardTranslation(box, word, found) == translation && found) return true;
  }
  return !renamed;
}

// What the box must hold: the cards of the commands done before the fault; a card that
// the command under way changed may be as before or after it.
std::string CheckCards(cardbox::BoxFiles& box, int finished) {
  const Cards before = CardsAfter(finished);
  const Cards after = CardsAfter(finished + 1);
  for (const auto& [word, translation] : before) {
    bool found = false;
    const std::string held = ReadCardTranslation(box, word, found);
    const auto changed = after.find(word);
    if (changed != after.end() && changed->second == translation) {
      if (!found) return "the card " + word + " is lost";
      if (held != translation) return "the card " + word + " holds " + held;
    } else if (found && held != translation &&
               (changed == after.end() || held != changed->second)) {
      return "the card " + word + " holds " + held;
    } else if (!found && changed != after.end()) {
      return "the card " + word + " is lost while it was changed";
    } else if (!found && !CardMovedTo(box, before, after, translation)) {
      return "the card " + word + " is lost while it got another word";
    }
  }
  return {};
}

std::string CheckBox(int finished, bool repair) {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  if (repair) {
    std::vector<std::string> why;
    if (!repair::RepairBox(kBox, why)) return "Kartfix does not start";
  }
  cardbox::BoxFiles box;
  cardbox::OpenBoxFiles(box, std::string(kBox) + ".DAT", std::string(kBox) + ".WLX");
  if (!store::StoreOK) return repair ? "the repaired box does not open" : "the box does not open";
  std::string problem = CheckCards(box, finished);
  cardbox::CloseBoxFiles(box);
  if (!problem.empty() && repair) problem += " after Kartfix";
  return problem;
}

// How a run ended, for the figures.
enum class Outcome { kNoFault, kWentOn, kStoreReport, kRuntimeError, kFailed };

struct Verdict {
  Outcome outcome = Outcome::kFailed;
  char problem[200] = {};
  char lastScreen[2400] = {};  // the last screen the user saw after the fault
  char errors[3000] = {};      // the end of the program's standard error (sanitizer reports)
  Report report;
};

Verdict Judge(const FaultPoint& point) {
  Verdict v;
  auto fail = [&v](const std::string& why) {
    v.outcome = Outcome::kFailed;
    std::snprintf(v.problem, sizeof v.problem, "%s", why.c_str());
    std::ifstream in("seen.txt");
    const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t last = seen.rfind(" 1|");
    if (last != std::string::npos) {
      std::snprintf(v.lastScreen, sizeof v.lastScreen, "%s", seen.substr(last).c_str());
    }
    std::ifstream log("stderr.log");
    const std::string errors((std::istreambuf_iterator<char>(log)),
                             std::istreambuf_iterator<char>());
    const std::size_t keep = sizeof v.errors - 1;
    std::snprintf(v.errors, sizeof v.errors, "%s",
                  errors.substr(errors.size() > keep ? errors.size() - keep : 0).c_str());
    return v;
  };
  const Ending ending = RunWithTimeLimit(point);
  if (ending.timedOut) return fail("no end within the time limit");
  if (!WIFEXITED(ending.status))
    return fail("killed by signal " + std::to_string(WTERMSIG(ending.status)));
  if (ending.report) v.report = *ending.report;
  if (WEXITSTATUS(ending.status) == 3 || (ending.report && ending.report->keysRanOut)) {
    return fail("still asking for keys after the user gave up");
  }
  if (WEXITSTATUS(ending.status) != 0)
    return fail("exit code " + std::to_string(WEXITSTATUS(ending.status)));
  if (!ending.report) return fail("ended without passing the program's exits");
  const Report& r = *ending.report;
  if (!r.restored) return fail("the terminal was not given back");
  if (point.nth > 0 && !r.faultFired) return fail("the fault never struck");
  if (r.halted && !r.storeReport && !r.runtimeError) return fail("halted without a report");
  if (!r.halted) {
    const std::string problem = CheckBox(r.finishedBeforeFault, false);
    if (!problem.empty()) return fail(problem);
  }
  const std::string problem = CheckBox(r.finishedBeforeFault, true);
  if (!problem.empty()) return fail(problem);
  v.outcome = point.nth == 0   ? Outcome::kNoFault
              : r.storeReport  ? Outcome::kStoreReport
              : r.runtimeError ? Outcome::kRuntimeError
                               : Outcome::kWentOn;
  return v;
}

// ---- The test ----

class WholeRunFaults : public testing::Test {
 protected:
  void SetUp() override { MakeTemplate(); }

  // The box of an earlier session, closed in order, and the file to import.
  void MakeTemplate() {
    fs::create_directory("template");
    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    cardbox::Box box;
    box.name = std::string("template/") + kBox;
    cardbox::CardRecord current;
    cardbox::OpenRequest request;
    request.textImportPending = true;
    ASSERT_TRUE(cardbox::OpenBox(box, current, request));
    for (const auto& [word, translation] : EarlierCards()) {
      cardbox::CardRecord card;
      card.Vokabel = word;
      card.Uebersetzung1 = translation;
      cardbox::WriteCard(box.files, card, word, true);
    }
    cardbox::CloseBox(box);
    std::ofstream("template/IMPORT.TXT") << "VOKABEL\tUE\r\nHaus\thouse\r\nBaum\ttree\r\n";
  }

  // Runs every point, several at once, each in a fresh copy of the template; the verdicts
  // in the order of the points.
  std::vector<Verdict> RunAll(const std::vector<FaultPoint>& points) {
    const unsigned jobs = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<Verdict> verdicts(points.size());
    std::map<pid_t, std::size_t> running;
    auto collect = [&] {
      int status = 0;
      const pid_t pid = ::wait(&status);
      const std::size_t i = running.at(pid);
      running.erase(pid);
      std::ifstream in(WorkDir(i) + "/verdict", std::ios::binary);
      if (!in.read(reinterpret_cast<char*>(&verdicts[i]), sizeof(Verdict))) {
        verdicts[i] = Verdict{};
        std::snprintf(verdicts[i].problem, sizeof verdicts[i].problem,
                      "the check of the box ended the worker (the store's report?)");
      }
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
      while (running.size() >= jobs) collect();
      const std::string dir = WorkDir(i);
      fs::remove_all(dir);
      fs::create_directories(dir);
      for (const auto& entry : fs::directory_iterator("template")) {
        fs::copy_file(entry.path(), dir + "/" + entry.path().filename().string());
      }
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(1);
        const Verdict verdict = Judge(points[i]);
        std::ofstream out("verdict", std::ios::binary);
        out.write(reinterpret_cast<const char*>(&verdict), sizeof verdict);
        out.close();
        ::_exit(0);
      }
      running[pid] = i;
    }
    while (!running.empty()) collect();
    return verdicts;
  }

  static std::string WorkDir(std::size_t i) { return "run" + std::to_string(i % 64); }

  testsupport::ScratchDirectory scratch_{"wl_faults"};
};

TEST_F(WholeRunFaults, EveryOpenReadAndWriteOfARunFailsOnceAndTheRunEndsCleanly) {
  const std::vector<Verdict> reference = RunAll({FaultPoint{}});
  ASSERT_EQ(reference[0].outcome, Outcome::kNoFault) << reference[0].problem << "\n"
                                                     << reference[0].errors;
  const Report& clean = reference[0].report;
  ASSERT_EQ(clean.finishedBeforeFault, static_cast<int>(Commands().size()))
      << "the run without a fault did not get through every command";

  // Every call fails with an error; writes also fall short, and the disk fills up at each
  // write (from then on every write fails and no space is left).
  std::vector<FaultPoint> points;
  for (FaultOp op : kOps) {
    for (int n = 1; n <= clean.calls[static_cast<int>(op)]; ++n) {
      points.push_back({op, n, FaultKind::kError});
      if (op != FaultOp::kWrite) continue;
      points.push_back({op, n, FaultKind::kShort});
      points.push_back({op, n, FaultKind::kNoSpace});
    }
  }
  const std::vector<Verdict> verdicts = RunAll(points);
  std::map<Outcome, int> outcomes;
  int failures = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Verdict& v = verdicts[i];
    ++outcomes[v.outcome];
    if (getenv("LISTWENTON") && v.outcome == Outcome::kWentOn)
      printf("WENTON %s %d %d %s\n", OpName(points[i].op), points[i].nth, (int)points[i].kind,
             v.report.struck);
    if (v.outcome != Outcome::kFailed) continue;
    if (++failures <= 20) {
      ADD_FAILURE() << OpName(points[i].op) << " " << points[i].nth << KindName(points[i].kind)
                    << " of " << v.report.struck << " in \""
                    << CommandAt(v.report.finishedBeforeFault) << "\": " << v.problem
                    << "\nlast screen after the fault:\n"
                    << v.lastScreen << v.errors;
    }
  }
  std::printf(
      "%zu fault points tried (each of %d opens, %d reads, %d writes and %d renames failing, the "
      "writes also falling short and filling the disk), %zu passed: %d went on, %d ended in the "
      "store's report, %d in "
      "a run-time error; %d failed\n",
      points.size(), clean.calls[0], clean.calls[1], clean.calls[2], clean.calls[3],
      points.size() - static_cast<std::size_t>(failures), outcomes[Outcome::kWentOn],
      outcomes[Outcome::kStoreReport], outcomes[Outcome::kRuntimeError], failures);
  EXPECT_EQ(failures, 0);
}

}  // namespace
