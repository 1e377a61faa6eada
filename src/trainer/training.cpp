// The training run: one card at a time drawn from the pool, up to the set number of
// attempts, the score on the training screen, every attempt written into the card.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardwords.h"
#include "cardbox/dates.h"
#include "cardform/cardform.h"
#include "cardform/markedcards.h"
#include "platform/cp437.h"
#include "schedule/schedule.h"
#include "session/progress.h"
#include "session/statusline.h"
#include "trainer/feedback.h"
#include "trainer/grades.h"
#include "trainer/missedlist.h"
#include "trainer/planqueue.h"
#include "trainer/planwindow.h"
#include "trainer/pool.h"
#include "trainer/trainer.h"
#include "trainer/trainingscreen.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/field.h"
#include "tui/help.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace trainer {

namespace {

using session::Session;
using session::Settings;
namespace key = tui::key;

constexpr unsigned char kDesktopChar = 176;

// The footer of the run: its own line while the run lasts, the caller's line afterwards.
class RunFooter {
 public:
  RunFooter() { tui::PushFooter(""); }
  ~RunFooter() { tui::PopFooter(); }
  RunFooter(const RunFooter&) = delete;
  RunFooter& operator=(const RunFooter&) = delete;
  void Show(const std::string& text) const { tui::WriteFooter(text); }
};

// The menu bar gives its row to the desktop while the run lasts.
class MenuBarHidden {
 public:
  MenuBarHidden() {
    const tui::ColorSettings& c = tui::Colors();
    tui::Scr().Fill(1, 1, tui::kCols, 1, kDesktopChar, tui::Attr(c.backFore, c.backBack));
  }
  ~MenuBarHidden() {
    tui::DrawMenuBar(true);
    session::ShowDateOrClock();
  }
  MenuBarHidden(const MenuBarHidden&) = delete;
  MenuBarHidden& operator=(const MenuBarHidden&) = delete;
};

void Message(const char* utf8) {
  tui::ShowMessage(Cp(utf8));
}

std::string Trim(const std::string& text) {
  return cardform::Trimmed(text);
}

// The width of the rules in the "R" window, which the lines of text keep to.
constexpr std::size_t kAcceptLineWidth = 65;

// The text in lines of at most width characters, broken at blanks; a word longer than a
// line is broken where the line ends.
std::vector<std::string> WrappedLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::exchange(line, {}));
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// The key after a judged answer: upper-cased; mouse moves do not count.
bool IsMouseMove(unsigned char k) {
  return tui::Keys().LastKeyFromMouse() && (k == key::kMouseDown || k == key::kMouseUp ||
                                            k == key::kMouseLeft || k == key::kMouseRight);
}

bool EndsTheRun(unsigned char k) {
  return k == key::kEsc || k == key::kMouseRightButton;
}

// A card whose sample one of the outputs that are on can play.
bool HasPlayableSample(const cardbox::CardRecord& card, const Settings& settings) {
  return (!Trim(card.Voicemaker).empty() && settings.sprOutput != 0) ||
         (!Trim(card.Soundblaster).empty() && settings.vocOutput != 0);
}

std::string AttemptFooter(int attempt, int attempts, bool withSample) {
  std::string text = " " + std::to_string(attempt) + ". Versuch von " + std::to_string(attempts);
  text += withSample ? Cp(" │ F9 ") + '\x0E' : std::string("       ");
  return text + Cp(" │ Strg-A Ascii │ Strg-S Sonderz.│ F1 Hilfe │ ESC Weiter");
}

std::uint64_t ClockSeed() {
  platform::Clock& clock = tui::Keys().Clock();
  const platform::LocalTime now = clock.Now();
  const std::uint64_t time = ((now.hour * 60ull + now.minute) * 60 + now.second) * 1000;
  return static_cast<std::uint64_t>(clock.NowMs()) * 1000003ull + time;
}

class TrainingRun {
 public:
  TrainingRun(Session& session, std::uint64_t seed)
      : session_(session),
        settings_(session.settings),
        random_(seed),
        pool_(session.box.files, random_),
        queue_(session.box.files),
        switches_(SwitchesOf(session.settings)),
        today_(cardbox::TodayAsDDMMYY(tui::Keys().Clock())),
        day_(schedule::DayOf(tui::Keys().Clock().Now())) {}

  // Prepares the pool; false (after saying why, or after Esc in the plan window) when
  // nothing is asked.
  bool Prepare();
  // The same for a run of just these cards, in this order.
  bool PrepareCards(const std::vector<std::string>& words);
  void AskCards();
  // The cards answered wrong in this run, in the order they were missed.
  const std::vector<std::string>& Missed() const { return missed_; }

 private:
  bool On(session::TrainingSwitch which) const { return settings_.Training(which); }
  int Attempts() const { return settings_.attempts < 1 ? 1 : settings_.attempts; }
  bool AskWordThisTime() {
    const bool word = On(session::kAskWord);
    const bool translation = On(session::kAskTranslation);
    if (word && translation) return random_.Coin();
    return word || !translation;
  }
  ShownParts Shown() const {
    return {On(session::kShowDescription), On(session::kShowHelp1), On(session::kShowHelp2)};
  }

  // The box's learning plan for this run; a plan that cannot be used is reported and the
  // run goes on without one.
  void OpenPlan();
  bool PreparePlanPool();
  std::string PickCard() {
    return planned_ ? queue_.PickCard(lastWrong_, card_) : pool_.PickCard(lastWrong_, card_);
  }
  void DropFromPool(const std::string& word) {
    if (planned_) {
      queue_.DropFromPool(word);
    } else {
      pool_.DropFromPool(word);
    }
  }
  std::int32_t Remaining() const { return planned_ ? queue_.Remaining() : pool_.Remaining(); }
  void ClosePool() {
    if (!planned_) pool_.Close();
  }
  schedule::Parameters PlanParameters() const {
    schedule::Parameters parameters;
    parameters.desiredRetention = settings_.planRetention / 100.0;
    return parameters;
  }
  // The card's answer into the plan: its rating moves the schedule when it is the card's
  // first answer today; every answer goes into the log.
  void PlanAnswer(bool right, int attempt, std::int64_t answerMs);

  // One card: its attempts, until right, the last one, or the end of the run.
  void AskCard();
  // One attempt; true when the card gets no further one.
  bool Attempt(int attempt, bool& right);
  void CountRight();
  void Judged(bool right);
  void Regrade();
  unsigned char WaitForKey();
  bool AcceptAsRight();
  void EditOnTheSpot();
  void PlaySample();
  void Redraw() const { screen_.Draw(record_); }

  Session& session_;
  Settings& settings_;
  RandomSource random_;
  TrainingPool pool_;
  PlanQueue queue_;
  bool planned_ = false;  // the cards come from queue_, not pool_
  ComparisonSwitches switches_;
  std::string today_;
  std::int64_t day_;  // today as the plan counts days
  schedule::LearnFile plan_;
  schedule::Schedules schedules_;
  std::vector<std::string> missed_;
  bool acceptedAsRight_ = false;
  TrainingScreen screen_;
  RunFooter footer_;
  TrainingRecord record_;
  std::int32_t total_ = 0;
  std::int32_t question_ = 0;
  bool ended_ = false;
  std::string lastWrong_;
  // The card being asked, as the box holds it (edits on the spot go here).
  cardbox::CardRecord card_;
  std::string word_;
  bool askWord_ = true;
};

bool TrainingRun::Prepare() {
  screen_.Open();
  session::ShowStatus(session_, Cp("Bereite Training vor. Moment..."));
  OpenPlan();
  if (settings_.randomPrinciple == 3) return PreparePlanPool();
  const auto mode = settings_.randomPrinciple == 2 ? RandomMode::kRecordNumber : RandomMode::kAscii;
  bool ready = pool_.Open(On(session::kOnlyMarked), mode);
  if (ready && mode == RandomMode::kRecordNumber) {
    session::ShowStatus(session_, Cp("Bereite den Zufallsgenerator vor..."));
    session::WalkProgress progress(pool_.Remaining());
    const NumberFileResult numbers = pool_.PrepareNumberFile([&progress](std::int32_t written) {
      if (written > 0) progress.Step();
      return !progress.StopRequested();
    });
    ready = !numbers.failed;
    if (numbers.stopped) Message("Lernvorbereitung abgebrochen!");
  }
  if (!ready) {
    pool_.Close();
    Message("Fehler beim Kopieren der Lerndatei. Evtl. nicht genug Platz!?");
    return false;
  }
  total_ = pool_.Remaining();
  return true;
}

bool TrainingRun::PrepareCards(const std::vector<std::string>& words) {
  screen_.Open();
  OpenPlan();
  planned_ = true;
  queue_.Fill(words);
  total_ = queue_.Remaining();
  return total_ > 0;
}

void TrainingRun::OpenPlan() {
  std::vector<std::string> why;
  if (!plan_.OpenToWrite(schedule::LearnFileName(session_.box.name), why)) {
    tui::ShowMessage(why);
    return;
  }
  if (!plan_.Load(schedules_)) {
    schedules_.clear();
    plan_.Close();
    tui::ShowMessage(std::vector<std::string>{
        Cp("Der Lernplan \"") + session_.box.name + Cp(".LRN\" kann nicht gelesen werden."),
        Cp("Die Kartei wird in diesem Lauf ohne Lernplan trainiert.")});
    return;
  }
  // Schedules of cards no longer in the box go.
  const std::vector<std::string> words = cardbox::CardListWords(session_.box.files.cards);
  const std::unordered_set<std::string> inBox(words.begin(), words.end());
  std::vector<std::string> gone;
  for (const auto& [word, card] : schedules_) {
    if (inBox.count(word) == 0) gone.push_back(word);
  }
  if (gone.empty()) return;
  plan_.Forget(gone);
  for (const std::string& word : gone) schedules_.erase(word);
}

bool TrainingRun::PreparePlanPool() {
  planned_ = true;
  cardbox::BoxFiles& files = session_.box.files;
  const bool onlyMarked = On(session::kOnlyMarked) && files.marksOpen;
  const std::vector<std::string> words =
      cardbox::CardListWords(onlyMarked ? files.marks : files.cards);
  const auto dayPlan = [&] {
    return schedule::PlanDay(words, schedules_, day_,
                             {settings_.planNewPerDay, settings_.planReviewLimit});
  };
  int answers = 0;
  int right = 0;
  plan_.FirstAnswersSince(day_ - 29, answers, right);
  const int retention = schedule::RetentionPercent(answers, right);
  const PlanChoice choice = ShowPlanWindow(session_, [&] {
    return PlanView{dayPlan(), day_, retention};
  });
  if (choice == PlanChoice::kBack) return false;
  const schedule::DayPlan day = dayPlan();
  queue_.Fill(schedule::PlanPool(PlanParameters(), words, schedules_, day_, day.room,
                                 [this](std::uint32_t n) { return random_.Below(n); }));
  total_ = queue_.Remaining();
  if (total_ > 0) return true;
  tui::ShowMessage(NothingDueLines(day));
  return false;
}

void TrainingRun::AskCards() {
  while (!ended_ && Remaining() > 0) {
    ++question_;
    screen_.ShowQuestionNumber(question_, total_);
    AskCard();
  }
  ClosePool();
  footer_.Show(Cp("Mit einer [Taste] bestätigen"));
  Message("Das Training ist beendet.");
}

void TrainingRun::AskCard() {
  bool right = false;
  acceptedAsRight_ = false;
  const std::int64_t shown = tui::Keys().Clock().NowMs();
  int attempt = 1;
  while (!Attempt(attempt, right)) ++attempt;
  if (word_.empty()) return;
  PlanAnswer(right, attempt, tui::Keys().Clock().NowMs() - shown);
  // A card answered wrong leaves the pool unless wrong cards come again.
  if (!right && !ended_ && !On(session::kRepeatWrong)) DropFromPool(word_);
}

void TrainingRun::PlanAnswer(bool right, int attempt, std::int64_t answerMs) {
  if (!right && std::find(missed_.begin(), missed_.end(), word_) == missed_.end()) {
    missed_.push_back(word_);
  }
  if (!plan_.IsOpen()) return;
  const schedule::Rating rating = schedule::RateAnswer(
      {.right = right, .attempt = attempt, .acceptedAsRight = acceptedAsRight_});
  const auto found = schedules_.find(word_);
  const std::optional<schedule::CardSchedule> next = schedule::NextSchedule(
      PlanParameters(), found == schedules_.end() ? nullptr : &found->second, rating, day_);
  const schedule::LoggedAnswer answer{.time = tui::Keys().Clock().Now(),
                                      .word = word_,
                                      .direction = askWord_ ? 1 : 2,
                                      .attempts = attempt,
                                      .rating = rating,
                                      .answerMs = answerMs};
  if (!plan_.RecordAnswer(answer, next)) {
    plan_.Close();
    tui::ShowMessage(std::vector<std::string>{
        Cp("Der Lernplan \"") + session_.box.name + Cp(".LRN\" kann nicht geschrieben werden."),
        Cp("Die Kartei wird in diesem Lauf ohne Lernplan trainiert.")});
    return;
  }
  if (next) schedules_[word_] = *next;
}

bool TrainingRun::Attempt(int attempt, bool& right) {
  const int attempts = Attempts();
  footer_.Show(AttemptFooter(attempt, attempts, false));
  if (attempt == 1) {
    word_ = PickCard();
    if (word_.empty()) {
      PlayWarningTone();
      Message("Lesen des ersten Datensatzes fehlgeschlagen!!!");
      ended_ = true;
      return true;
    }
    askWord_ = AskWordThisTime();
  }
  FillFromCard(record_, card_, askWord_, Shown(), false);
  record_.answer.clear();
  Redraw();
  const bool sample = HasPlayableSample(card_, settings_);
  if (attempt == 1 && sample && On(session::kUseSamples)) PlaySample();
  if (sample) footer_.Show(AttemptFooter(attempt, attempts, true));

  std::string answer;
  tui::FieldOptions field{.help = tui::kHelpTrainingRun};
  // F9 plays the sample while the answer is being typed, too.
  if (sample) field.hotKey = {key::kF9, [this] { PlaySample(); }};
  tui::ReadField(kAnswerCol, kAnswerRow, answer, std::string(kAnswerWidth, 'X'), field);
  // Nothing typed: no further attempt for this card.
  const bool last = IsEmptyAnswer(answer) || attempt >= attempts;
  right = IsRightAnswer(answer, card_, askWord_, switches_, session_.box.layout.articles);
  if (right) {
    CountRight();
  } else {
    ++record_.wrong;
    lastWrong_ = word_;
  }
  ++record_.given;
  if (right || last) FillFromCard(record_, card_, askWord_, Shown(), true);
  record_.answer = answer;
  Judged(right);

  // Every wait of the run finds the box as the answers so far left it on the disk.
  cardbox::Checkpoint(session_.box.files);
  if (!right || !On(session::kQuickTraining)) {
    const unsigned char k = platform::cp437::UpperLetter(WaitForKey());
    if (EndsTheRun(k)) ended_ = true;
    if (!right && k == 'R' && AcceptAsRight()) right = acceptedAsRight_ = true;
    if (k == 'E') EditOnTheSpot();
  }
  CountAttempt(card_, right, today_);
  cardbox::ReplaceCard(session_.box.files, card_, word_);
  cardbox::Checkpoint(session_.box.files);
  return right || last || ended_;
}

void TrainingRun::CountRight() {
  ++record_.right;
  if (On(session::kUnmarkWhenRight)) cardbox::UnmarkCard(session_.box.files, word_);
  DropFromPool(word_);
}

void TrainingRun::Regrade() {
  const Grade grade = ComputeGrade(record_.right, record_.wrong, session_.box.layout.grades);
  record_.percentage = grade.percentage;
  record_.grade = grade.grade;
}

// The score, the tone and the footer after an answer was judged.
void TrainingRun::Judged(bool right) {
  Regrade();
  const bool sound = On(session::kSoundSignals);
  if (!right) {
    if (sound) PlayTone(false);
    footer_.Show(Cp("f │ ") + Blame(random_) +
                 Cp("│ [R]ichtig │ [E]dit │ TASTE Weiter │ ESC Ende"));
    if (On(session::kHideWrongAnswers)) {
      record_.answer = Cp("wird versteckt, damit sich Fehler nicht einprägen");
    }
  } else if (!On(session::kQuickTraining)) {
    if (sound) PlayTone(true);
    footer_.Show(Cp("√ │ ") + Praise(random_) + Cp("│ [E]ditieren │ TASTE Weiter │ ESC Ende"));
  }
  Redraw();
}

unsigned char TrainingRun::WaitForKey() {
  for (;;) {
    const unsigned char k = tui::Keys().ReadKey();
    if (IsMouseMove(k)) continue;
    // F1 is help, not "any key": the run waits on after it.
    if (k == key::kF1 && !tui::Keys().LastKeyTyped()) {
      tui::ShowHelp(tui::kHelpTrainingRun);
      continue;
    }
    if (k == key::kF9 && HasPlayableSample(card_, settings_)) {
      PlaySample();
      continue;
    }
    return k;
  }
}

bool TrainingRun::AcceptAsRight() {
  std::string translations;
  for (const std::string* t : {&card_.Uebersetzung1, &card_.Uebersetzung2, &card_.Uebersetzung3,
                               &card_.Uebersetzung4, &card_.Uebersetzung5}) {
    if (!Trim(*t).empty()) translations += (translations.empty() ? "" : " ") + Trim(*t);
  }
  // The translations take as many lines as they need; the window keeps the rules' width.
  std::vector<std::string> lines = {Cp("Als richtige Lösung für die Vokabel ist gespeichert:")};
  for (std::string& line : WrappedLines(card_.Vokabel, kAcceptLineWidth)) lines.push_back(line);
  lines.push_back(std::string(kAcceptLineWidth, '\xC4'));
  lines.push_back(Cp("Als richtige Lösung für die Übersetzung ist gespeichert:"));
  for (std::string& line : WrappedLines(translations, kAcceptLineWidth)) lines.push_back(line);
  lines.push_back(std::string(kAcceptLineWidth, '\xCD'));
  lines.push_back(Cp("Soll Ihre Eingabe als richtig vermerkt werden?"));
  if (tui::AskYesNo(lines) != tui::Answer::kJa) return false;
  --record_.wrong;
  CountRight();
  Regrade();
  Redraw();
  return true;
}

// The card form opens over the training screen; the word stays as it is.
void TrainingRun::EditOnTheSpot() {
  footer_.Show(tui::EditorFooterText());
  cardform::DrawCardForm(card_, session_.box.layout.labels);
  cardform::EditCard(card_, cardform::FullEditList());
  cardform::CloseCardForm();
}

// The sample command plays the card asked.
void TrainingRun::PlaySample() {
  session::RunMenuEntryOnCard(session_, session::EntryId::kPlaySample, card_);
  // Whatever the command drew over the training screen goes again.
  if (cardform::CardFormOpen()) cardform::CloseCardForm();
  Redraw();
}

// The card current before the run, read again: its statistics may have changed.
void ShowCurrentCardAgain(Session& session, bool formWasOpen) {
  std::string word = session.card.Vokabel;
  cardbox::CardRecord card;
  if (cardbox::ReadCard(session.box.files, card, word, false)) session.card = card;
  if (formWasOpen) cardform::DrawCardForm(session);
}

}  // namespace

ComparisonSwitches SwitchesOf(const session::Settings& settings) {
  ComparisonSwitches switches;
  switches.caseSensitive = settings.Training(session::kMatchCase);
  // The byte says "leave articles out": the dialog's line "beachten" shows it inverted.
  switches.ignoreArticles = settings.Training(session::kIgnoreArticlesOff);
  switches.umlauts = settings.Training(session::kMatchUmlauts);
  switches.blanks = settings.Training(session::kMatchSpaces);
  switches.accents = settings.Training(session::kMatchAccents);
  return switches;
}

void RunTraining(Session& session) {
  RunTraining(session, ClockSeed());
}

void RunTraining(Session& session, std::uint64_t seed) {
  cardform::MenuHidden menuHidden;
  MenuBarHidden barHidden;
  Settings& settings = session.settings;
  if (settings.Training(session::kIgnoreArticlesOff) &&
      !HasUsableArticle(session.box.layout.articles)) {
    settings.SetTraining(session::kIgnoreArticlesOff, false);
    Message("Keine Art./Inf. vorhanden, die nicht beachtet werden könnten!");
  }
  if (settings.Training(session::kOnlyMarked) && !cardform::RequireMarks(session)) return;
  const bool formWasOpen = cardform::CardFormOpen();
  cardform::CloseCardForm();
  std::vector<std::string> missed;
  {
    TrainingRun run(session, seed);
    if (run.Prepare()) run.AskCards();
    missed = run.Missed();
  }
  // W on the list of the cards missed asks just those, as often as the user likes.
  while (ShowMissedList(session, missed) == MissedChoice::kRepeat) {
    TrainingRun run(session, ++seed);
    if (run.PrepareCards(missed)) run.AskCards();
    missed = run.Missed();
  }
  ShowCurrentCardAgain(session, formWasOpen);
}

}  // namespace trainer
