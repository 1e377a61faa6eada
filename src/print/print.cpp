#include "print/print.h"

#include <algorithm>
#include <cstdio>

#include "cardbox/boxfiles.h"
#include "cardform/cardform.h"
#include "cardform/markedcards.h"
#include "platform/cp437.h"
#include "platform/halt.h"
#include "print/printjobs.h"
#include "print/troubleboxes.h"
#include "session/progress.h"
#include "tui/dialogs.h"
#include "tui/footer.h"
#include "tui/keyreader.h"
#include "tui/menu.h"

namespace print {

namespace {

void CloseOutputAtEnd() {
  ThePrinter().CloseOutput();
}

// The footer "Noch ... Karten zu drucken" of a print job, sent to the terminal at a pace
// it can follow, and whether the user asked the job to stop.
class JobFooter {
 public:
  // With sayWhenStopped, the user who stops the job is told so at once.
  explicit JobFooter(bool sayWhenStopped = false) : sayWhenStopped_(sayWhenStopped) {}
  ~JobFooter() {
    pacer_.Flush();
    if (pushed_) tui::PopFooter();
  }
  bool Show(int remaining) {
    char text[64];
    std::snprintf(text, sizeof text, "Noch %6d Karten zu drucken", remaining);
    if (pushed_) {
      tui::WriteFooter(text);
    } else {
      tui::PushFooter(text);
      pushed_ = true;
    }
    pacer_.Tick();
    if (!stop_.StopRequested()) return false;
    if (sayWhenStopped_) tui::ShowMessage("Ausdruck vom Benutzer abgebrochen");
    return true;
  }

 private:
  bool sayWhenStopped_;
  bool pushed_ = false;
  session::FramePacer pacer_;
  session::StopWatch stop_;
};

// Whether the text file without control codes is written in UTF-8 is asked at the first
// print into it in a run, and holds for the rest of the run; false on Esc.
bool TextFileCharsetChosen(Session& session, Printer& printer) {
  if (printer.OutputTarget() != kTextFile) return true;
  if (!session.printFileUtf8) {
    tui::PushFooter(Cp("Ja: UTF-8 │ Nein: DOS-Zeichensatz wie bisher"));
    const tui::Answer answer =
        tui::AskYesNo(Cp("Druckdatei als UTF-8 für Linux-Programme schreiben?"));
    tui::PopFooter();
    if (answer == tui::Answer::kZurueck) return false;
    session.printFileUtf8 = answer == tui::Answer::kJa;
  }
  printer.SetTextFileUtf8(*session.printFileUtf8);
  return true;
}

// Whether a print job can start: the charset of the text file is chosen and the
// printer is ready.
bool ReadyToPrint(Session& session, Printer& printer) {
  return TextFileCharsetChosen(session, printer) && printer.PrinterReady();
}

void ShowInCardForm(Session& session, const cardbox::CardRecord& card) {
  session.card = card;
  cardform::DrawCardForm(session);
}

// The cards of the box in word order, all or the marked ones.
class BoxWalk final : public PrintWalk {
 public:
  BoxWalk(Session& session, bool markedOnly, bool sayWhenStopped = false)
      : session_(session), markedOnly_(markedOnly), footer_(sayWhenStopped) {}

  bool Next(cardbox::CardRecord& card) override {
    cardbox::BoxFiles& files = session_.box.files;
    return (markedOnly_ ? cardbox::NextMarkedCard : cardbox::NextCard)(files, card, word_);
  }
  bool Progress(int remaining) override { return footer_.Show(remaining); }
  void Show(const cardbox::CardRecord& card) override { ShowInCardForm(session_, card); }

 private:
  Session& session_;
  bool markedOnly_;
  std::string word_;
  JobFooter footer_;
};

// The one card on screen.
class CurrentCardWalk final : public PrintWalk {
 public:
  explicit CurrentCardWalk(Session& session) : session_(session) {}
  bool Next(cardbox::CardRecord& card) override {
    if (done_) return false;
    done_ = true;
    card = session_.card;
    return true;
  }
  bool Progress(int remaining) override { return footer_.Show(remaining); }
  void Show(const cardbox::CardRecord& card) override { ShowInCardForm(session_, card); }

 private:
  Session& session_;
  bool done_ = false;
  JobFooter footer_;
};

int CardCount(const Session& session, bool markedOnly) {
  const cardbox::BoxFiles& files = session.box.files;
  return markedOnly ? files.markedCount : files.cardCount;
}

// The card that was current before a card print, read again and drawn.
void PutBack(Session& session, const cardbox::CardRecord& kept) {
  std::string word = kept.Vokabel;
  session.card = kept;
  if (!cardbox::ReadCard(session.box.files, session.card, word, true)) session.card = kept;
  cardform::DrawCardForm(session);
}

void PrintCardsOf(Session& session, bool markedOnly) {
  Printer& printer = ThePrinter();
  if (markedOnly && !cardform::RequireMarks(session)) return;
  if (!ReadyToPrint(session, printer)) return;
  tui::CloseMenuWindow();
  const cardbox::CardRecord kept = session.card;
  {
    BoxWalk walk(session, markedOnly);
    PrintCards(printer, walk, CardCount(session, markedOnly), tui::Scr(), kCardFormArea,
               session.settings.cardSize);
  }
  printer.EndJob();
  PutBack(session, kept);
}

ListSettings ListSettingsOf(const session::Settings& settings) {
  return {settings.listPrintCondensed, std::clamp<int>(settings.listPrintWordLen, 10, 60),
          std::clamp<int>(settings.listPrintLineLen, 1, 255)};
}

void PrintListOf(Session& session, bool markedOnly) {
  Printer& printer = ThePrinter();
  if (markedOnly && !cardform::RequireMarks(session)) return;
  if (!ReadyToPrint(session, printer)) return;
  {
    const tui::Notice notice("Ich drucke...");
    BoxWalk walk(session, markedOnly, true);
    PrintList(printer, walk, CardCount(session, markedOnly), markedOnly,
              ListSettingsOf(session.settings), tui::Keys().Clock().Now());
  }
  printer.EndJob();
}

}  // namespace

Printer& ThePrinter() {
  static TroubleBoxes boxes;
  static Printer printer(boxes);
  static const bool initialised = [] {
    printer.SetDefaultDriver();
    printer.OpenOutput();
    platform::AtHalt(CloseOutputAtEnd);
    return true;
  }();
  (void)initialised;
  return printer;
}

bool ReportDriverLoad(DriverLoad result) {
  switch (result) {
    case DriverLoad::kLoaded:
      return true;
    case DriverLoad::kIncompatible:
      tui::ShowMessage("Inkompatibler Druckertreiber!");
      return false;
    case DriverLoad::kReadError:
      tui::ShowMessage("Druckertreiber konnte nicht geladen werden!");
      return false;
    case DriverLoad::kMissing:
      return false;
  }
  return false;
}

bool LoadPrinterDriver(const std::string& name) {
  return ReportDriverLoad(ThePrinter().LoadDriver(name));
}

void UpdatePrinterStatus(const Session& session) {
  Printer& printer = ThePrinter();
  printer.ClearAbort();
  printer.SetStatusCheck(session.printerStatusCheck);
}

void PrintCurrentCard(Session& session) {
  Printer& printer = ThePrinter();
  if (!ReadyToPrint(session, printer)) return;
  {
    const cardform::MenuHidden hidden;
    CurrentCardWalk walk(session);
    PrintCards(printer, walk, 1, tui::Scr(), kCardFormArea, session.settings.cardSize);
  }
  printer.EndJob();
}

void PrintMarkedCards(Session& session) {
  PrintCardsOf(session, true);
}

void PrintAllCards(Session& session) {
  PrintCardsOf(session, false);
}

void PrintMarkedList(Session& session) {
  PrintListOf(session, true);
}

void PrintAllList(Session& session) {
  PrintListOf(session, false);
}

}  // namespace print
