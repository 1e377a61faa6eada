#include "search/commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxnames.h"
#include "cardform/boxselect.h"
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "cardform/markedcards.h"
#include "cardform/paging.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "search/criteria.h"
#include "search/dialogs.h"
#include "search/finder.h"
#include "search/marks.h"
#include "search/screen.h"
#include "session/statusline.h"
#include "tui/dialogs.h"
#include "tui/linelist.h"

namespace search {

namespace {

using cardbox::CardRecord;

// The terms are kept between searches for the rest of the run.
struct Remembered {
  std::string wordPart;
  TermQuery terms;
};
Remembered& Memory() {
  static Remembered remembered;
  return remembered;
}

void Message(const char* utf8) {
  tui::ShowMessage(Cp(utf8));
}

// The mark sign of the current card.
void ShowMarkSign(Session& session) {
  if (!cardform::CardFormOpen()) {
    cardform::RedrawCurrentCard(session);
  } else {
    cardform::ShowCard(session.card, {cardform::kMarkField});
  }
}

// The mark sign and the footer's counts, after a change of marks.
void ShowMarks(Session& session) {
  ShowMarkSign(session);
  session::ShowMenuStatus(session);
}

// The card current before a walk, read again at or after its word (its mark may have
// changed, it may be gone), and drawn with the counts.
void ShowKeptCard(Session& session, const CardRecord& kept) {
  std::string word = kept.Vokabel;
  if (!cardbox::ReadCard(session.box.files, session.card, word, false)) {
    cardform::FirstCard(session);
  }
  cardform::RedrawCurrentCard(session);
  session::ShowMenuStatus(session);
}

void MarkFileNotWritten() {
  tui::ShowMessage({Cp("Die Markierungsdatei konnte nicht geschrieben werden."),
                    Cp("Die Markierungen bleiben, wie sie waren.")});
}

void ToggleMark(Session& session) {
  cardbox::BoxFiles& box = session.box.files;
  const std::string& word = session.card.Vokabel;
  if (cardbox::IsMarked(box, word)) {
    cardbox::UnmarkCard(box, word);
  } else {
    cardbox::MarkCard(box, word);
  }
  session.card.Markierung = cardbox::IsMarked(box, word) ? "*" : " ";
  ShowMarkSign(session);
}

// What a marking walk did, in so many words: in a large box the footer shows no marked
// count to tell it.
std::string MarkedCountText(MarkAction action, std::int32_t count) {
  const bool one = count == 1;
  std::string text = std::to_string(count);
  switch (action) {
    case MarkAction::kSet:
      text += one ? " Karte markiert." : " Karten markiert.";
      break;
    case MarkAction::kClear:
      text += one ? " Markierung aufgehoben." : " Markierungen aufgehoben.";
      break;
    case MarkAction::kToggle:
      text += one ? " Markierung invertiert." : " Markierungen invertiert.";
      break;
  }
  return text;
}

void SayMarkedCount(MarkAction action, std::int32_t count) {
  tui::ShowMessage(MarkedCountText(action, count));
}

// Counts the cards a walk of the box layer has dealt with.
class CountingMonitor : public WalkMonitor {
 public:
  explicit CountingMonitor(WalkMonitor& shown) : shown_(shown) {}
  bool Step(std::int32_t done, std::int32_t total) override {
    dealt_ = done;
    return shown_.Step(done, total);
  }
  std::int32_t Dealt() const { return dealt_; }

 private:
  WalkMonitor& shown_;
  std::int32_t dealt_ = 0;
};

// The marking variants: the action on every hit, in key order, under the status and the
// progress footer; then how many marks changed.
void MarkHits(Session& session, const CardTest& test, MarkAction action, const char* status) {
  const CardRecord kept = session.card;
  session::ShowStatus(session, Cp(status));
  MarkWalk walk;
  {
    FooterMonitor monitor(session);
    walk = MarkCards(session.box.files, test, action, monitor);
  }
  ShowKeptCard(session, kept);
  SayMarkedCount(action, walk.changed);
}

// The showing variants: each hit in key order becomes current, is drawn with its found
// parts, and the choice bar asks how to go on. Ended at a hit, the hit stays current;
// a walk that runs out of hits or is stopped gives the card current before back.
void ShowHits(Session& session, const CardTest& test,
              const std::function<void(const CardRecord&)>& highlight, const char* noMore) {
  const CardRecord kept = session.card;
  bool endedAtHit = false;
  {
    FooterMonitor monitor(session);
    CardFinder finder(session.box.files, test, monitor);
    CardRecord card;
    std::string word;
    for (;;) {
      const CardFinder::Result result = finder.Next(card, word);
      if (result == CardFinder::Result::kEnd) {
        tui::PushFooter(Cp("Bitte den Hinweis beachten!"));
        Message(noMore);
        tui::PopFooter();
      }
      if (result != CardFinder::Result::kFound) break;
      session.card = card;
      cardform::RedrawCurrentCard(session);
      highlight(card);
      const HitChoice choice = AskAtHit();
      if (choice == HitChoice::kToggleMark) ToggleMark(session);
      endedAtHit = choice == HitChoice::kEnd;
      if (endedAtHit) break;
    }
  }
  if (!endedAtHit) {
    ShowKeptCard(session, kept);
    return;
  }
  cardform::RedrawCurrentCard(session);
  session::ShowMenuStatus(session);
}

std::optional<std::string> AskWordPart() {
  std::string term = Memory().wordPart;
  tui::PushFooter(Cp("Bitte geben Sie das Suchwort ein!"));
  const tui::FieldExit exit =
      tui::AskField(Cp("Suchwort im Vokabel"), term, std::string(kTermLength, 'X'));
  tui::PopFooter();
  if (exit == tui::FieldExit::kEscape) return std::nullopt;
  Memory().wordPart = term;
  return term;
}

// The texts of the area's fields of a card.
std::vector<std::string_view> AreaTexts(const CardRecord& card, SearchArea area) {
  std::vector<std::string_view> texts;
  for (const AreaField& field : AreaFields(area)) texts.push_back(card.*field.member);
  return texts;
}

bool AskSampleKind(SampleKind& kind) {
  static const std::vector<std::string> lines = {
      Cp("Zurück                     [ESC]"), "-",
      Cp("VOC-Dateien        Soundblaster"),  Cp("SPR-Dateien        Voicemaker"),
      Cp("Alle Sprachdateien (VOC u. SPR)"),
  };
  int selected = 3;
  switch (tui::ChooseLine(lines, selected, Cp("Welche Sprachdateien?"))) {
    case 3:
      kind = SampleKind::kSoundblaster;
      return true;
    case 4:
      kind = SampleKind::kVoicemaker;
      return true;
    case 5:
      kind = SampleKind::kAny;
      return true;
    default:
      return false;
  }
}

// Every card marked: the box is closed, its five files go, and it is opened again as a
// new box, which asks for its first card.
void StartBoxAfresh(Session& session) {
  const std::string base = session.box.name;
  cardbox::CloseBox(session.box);
  for (const char* extension : {".DAT", ".WLX", ".TAG", ".VO2", ".INF"}) {
    platform::Fs().Remove(cardbox::BoxFile(base, extension));
  }
  cardform::OpenCurrentBox(session);
  cardform::RedrawCurrentCard(session);
  session::ShowMenuStatus(session);
}

}  // namespace

void ForgetSearchTerms() {
  Memory() = Remembered{};
}

void SearchWordPart(Session& session, bool marking) {
  cardform::MenuHidden hidden;
  std::optional<MarkAction> action;
  if (marking && !(action = AskMarkAction())) return;
  const std::optional<std::string> term = AskWordPart();
  // An empty term would find nothing anywhere: there is nothing to walk for.
  if (!term || term->empty()) return;
  const CardTest test = WordPartTest(*term);
  if (marking) {
    MarkHits(session, test, *action, "Ich suche und markiere...");
    return;
  }
  const auto highlight = [&term](const CardRecord& card) {
    HighlightWordPart(FindWordPart(card.Vokabel, *term), term->size());
  };
  ShowHits(session, test, highlight, "Es wurden keine (weiteren) Karten gefunden!");
}

void SearchTerms(Session& session, SearchArea area, bool marking) {
  cardform::MenuHidden hidden;
  std::optional<MarkAction> action;
  if (marking && !(action = AskMarkAction())) return;
  if (!EditTermQuery(Memory().terms, area)) return;
  const TermQuery& query = Memory().terms;
  const TermMatcher matcher(query);
  if (!matcher.HasTerms()) {
    Message("Bitte geben Sie mindestens einen Suchbegriff ein!");
    return;
  }
  const CardTest test = TermTest(query, area);
  if (marking) {
    MarkHits(session, test, *action, "Ich suche und markiere...");
    return;
  }
  const auto highlight = [&matcher, area](const CardRecord& card) {
    std::vector<Occurrence> found;
    matcher.Matches(AreaTexts(card, area), &found);
    HighlightFound(area, found);
  };
  ShowHits(session, test, highlight, "Keine (weiteren) Karten gefunden!");
}

void ShowWordPartHits(Session& session) {
  SearchWordPart(session, false);
}
void ShowTranslationHits(Session& session) {
  SearchTerms(session, SearchArea::kTranslations, false);
}
void ShowExplanationHits(Session& session) {
  SearchTerms(session, SearchArea::kExplanations, false);
}
void MarkWordPartHits(Session& session) {
  SearchWordPart(session, true);
}
void MarkTranslationHits(Session& session) {
  SearchTerms(session, SearchArea::kTranslations, true);
}
void MarkExplanationHits(Session& session) {
  SearchTerms(session, SearchArea::kExplanations, true);
}

void MarkCurrentCard(Session& session) {
  if (!cardform::CardOnScreen(session)) return;
  if (cardbox::MarkCard(session.box.files, session.card.Vokabel)) session.card.Markierung = "*";
  ShowMarks(session);
}

void UnmarkCurrentCard(Session& session) {
  if (!cardform::CardOnScreen(session)) return;
  cardbox::UnmarkCard(session.box.files, session.card.Vokabel);
  session.card.Markierung = " ";
  ShowMarks(session);
}

void MarkBySampleFiles(Session& session) {
  cardform::MenuHidden hidden;
  const std::optional<MarkAction> action = AskMarkAction();
  if (!action) return;
  SampleKind kind = SampleKind::kAny;
  if (!AskSampleKind(kind)) return;
  MarkHits(session, SampleTest(kind), *action, "Ich suche und markiere. Moment...");
}

void MarkByStatistics(Session& session) {
  cardform::MenuHidden hidden;
  // It only ever sets marks: with every card marked there is nothing left for it to do.
  if (!cardform::RequireUnmarked(session)) return;
  StatisticsRanges ranges;
  if (!EditStatisticsRanges(ranges)) return;
  MarkHits(session, StatisticsTest(ranges), MarkAction::kSet, "Ich markiere. Moment...");
}

void ClearAllMarks(Session& session, bool ask) {
  cardform::MenuHidden hidden;
  if (ask) {
    if (!cardform::RequireMarks(session)) return;
    const std::string question = Cp("Alle ") + std::to_string(session.box.files.markedCount) +
                                 Cp(" Markierungen entfernen?");
    if (tui::AskYesNo(question) != tui::Answer::kJa) return;
  }
  cardbox::ClearMarks(session.box.files);
  session.card.Markierung = " ";
  ShowMarks(session);
}

void ClearAllMarksCommand(Session& session) {
  ClearAllMarks(session, true);
}

void MarkAll(Session& session, bool ask) {
  cardform::MenuHidden hidden;
  cardbox::BoxFiles& box = session.box.files;
  if (!cardbox::MarkEveryCardFits(box)) return;
  if (ask) {
    if (!cardform::RequireUnmarked(session)) return;
    if (tui::AskYesNo(Cp("Alle Karten der Datei Markieren?")) != tui::Answer::kJa) return;
  }
  session::ShowStatus(session, Cp("Ich markiere alle..."));
  if (!cardbox::MarkEveryCard(box)) MarkFileNotWritten();
  session.card.Markierung = cardbox::IsMarked(box, session.card.Vokabel) ? "*" : " ";
  ShowMarks(session);
}

void MarkAllCommand(Session& session) {
  MarkAll(session, true);
}

void InvertMarks(Session& session) {
  cardform::MenuHidden hidden;
  if (tui::AskYesNo(Cp("Alle Markierungen dieser Datei invertieren?")) != tui::Answer::kJa) return;
  cardbox::BoxFiles& box = session.box.files;
  // All marked or none: every card turns over at once, without a walk.
  if (cardbox::EveryCardMarked(box)) {
    ClearAllMarks(session, false);
    SayMarkedCount(MarkAction::kToggle, box.cardCount);
    return;
  }
  if (box.markedCount == 0) {
    MarkAll(session, false);
    if (box.markedCount > 0) SayMarkedCount(MarkAction::kToggle, box.markedCount);
    return;
  }
  const CardRecord kept = session.card;
  session::ShowStatus(session, Cp("Alle Markierungen diese Datei werden invertiert..."));
  WalkEnd end = WalkEnd::kComplete;
  std::int32_t inverted = 0;
  {
    FooterMonitor footer(session);
    CountingMonitor monitor(footer);
    end = cardbox::InvertMarkIndex(box, monitor);
    inverted = monitor.Dealt();
  }
  if (end == WalkEnd::kStopped) {
    Message("Invertierungsvorgang abgebrochen! Markierungen zum Teil invertiert!");
  }
  if (end == WalkEnd::kFileError) MarkFileNotWritten();
  ShowKeptCard(session, kept);
  if (end == WalkEnd::kComplete || end == WalkEnd::kStopped) {
    SayMarkedCount(MarkAction::kToggle, inverted);
  }
}

void DeleteMarkedCards(Session& session) {
  cardform::MenuHidden hidden;
  if (!cardform::RequireMarks(session)) return;
  cardbox::BoxFiles& box = session.box.files;
  const std::string question =
      std::to_string(box.markedCount) + Cp(" Karten unwiederruflich löschen ?");
  if (tui::AskYesNo(question) != tui::Answer::kJa) return;
  if (cardbox::EveryCardMarked(box)) {
    StartBoxAfresh(session);
    return;
  }
  const CardRecord kept = session.card;
  session::ShowStatus(session, Cp("Die markierten Karten diese Datei werden gelöscht..."));
  WalkEnd end = WalkEnd::kComplete;
  {
    RemainingMarksMonitor monitor(box);
    end = cardbox::DeleteMarkedCardRecords(box, monitor);
  }
  if (end == WalkEnd::kStopped) Message("Löschen abgebrochen! Nur zum Teil gelöscht!");
  // The card current before, or the first card when it was deleted.
  std::string word = kept.Vokabel;
  if (!cardbox::ReadCard(box, session.card, word, true)) cardform::FirstCard(session);
  cardform::RedrawCurrentCard(session);
  session::ShowMenuStatus(session);
}

}  // namespace search
