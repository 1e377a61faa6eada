// The import and export commands on an open box, driven by scripted keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "card_printer.h"
#include "cardbox/cardbox.h"
#include "cardform/box_fixture.h"
#include "cardform/cardform.h"
#include "exchange/exchange.h"
#include "platform/cp437.h"
#include "support/directory_files.h"
#include "tui/dialog_snapshots.h"
#include "tui/keys.h"

namespace exchange {
namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::SnapshotsShow;

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// The open box TEST in a fresh run, with the card form around it, and every screen the
// commands wait on kept.
class CommandTest : public cardform::BoxFixture {
 protected:
  // The base fixture goes first, since it prepares the session that the next line changes. The
  // hook makes the commands draw the real card form, so a screen kept during a test shows what a
  // user would see behind the dialogs.
  void SetUp() override {
    BoxFixture::SetUp();
    session_.services.drawCardForm = [](session::Session& s) { cardform::DrawCardForm(s); };
    dialog_test::RecordScreens();
  }

  // Separator TAB, the file picked by its first letter, the form taken with F10.
  void StartImport(char firstLetter) {
    // These keys are queued, not handled here: the command called afterwards takes them in this
    // order. A test therefore scripts its remaining answers after StartImport and before it calls
    // ImportTextFile, which returns when the whole dialog is over.
    Term().Key('T').Wait(kLook).Key(static_cast<unsigned char>(firstLetter)).Key(key::kEnter);
    Term().Wait(kLook).Key(key::kF10);
  }
};

// The file has three cards and one empty line. Haus is already in the box and the empty line adds
// nothing, so the box grows from 1 card to 3 and the summary speaks of 2.
TEST_F(CommandTest, ImportAddsTheLinesAfterTheNamesAndCountsWhatWasThere) {
  Fill({"Haus"});
  WriteFileBytes("vok.txt",
                 "VOKABEL\tUEBERSETZUNG1\r\nBaum\ttree\r\nHaus\thouse\r\n\r\nAst\tbranch\r\n");
  StartImport('v');
  Term().Wait(kLook).Key('N');          // not the first line
  Term().Wait(kLook).Key(key::kEnter);  // the summary
  ImportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Words(), (std::vector<std::string>{"Ast", "Baum", "Haus"}));
  EXPECT_EQ(session_.box.files.cardCount, 3);
  EXPECT_EQ(Stored("Haus").Uebersetzung1, "t-Haus");  // present: left as it was
  EXPECT_EQ(Stored("Baum").Uebersetzung1, "tree");
  EXPECT_EQ(session_.card.Vokabel, "Haus");  // the card shown before
  EXPECT_TRUE(SnapshotsShow("Importieren │ F1 Hilfe │ TAB Boxenformat"));
  EXPECT_TRUE(SnapshotsShow("Weisen Sie die Felder zu."));
  EXPECT_TRUE(SnapshotsShow("01 VOKABEL"));
  EXPECT_TRUE(SnapshotsShow("Soll der erste Datensatz auch importiert werden?"));
  EXPECT_TRUE(SnapshotsShow("2 Datensätze importiert!"));
}

TEST_F(CommandTest, TheFirstLineIsACardWhenAskedForAndTheFormChoosesTheColumns) {
  Fill({"Haus"});
  WriteFileBytes("vok.txt", "eins;one;uno\r\nzwei;two;due\r\n");
  // Semicolon; the translation from column 3 instead of 2.
  Term().Key('S').Key('v').Key(key::kEnter);
  // In the form, Enter goes on from the word to the translation, Ctrl-Y clears the column number
  // proposed there, and 3 takes its place before F10 accepts the form.
  Term().Key(key::kEnter).Key(key::kCtrlY).Key('3').Key(key::kF10);
  Term().Key('J').Key(key::kEnter);
  ImportTextFile(session_);
  // Haus stands between eins and zwei, so the order ignores case; plain byte order would put the
  // capital H first.
  EXPECT_EQ(Words(), (std::vector<std::string>{"eins", "Haus", "zwei"}));
  EXPECT_EQ(Stored("eins").Uebersetzung1, "uno");
  EXPECT_EQ(Stored("zwei").Uebersetzung1, "due");
  EXPECT_EQ(session_.textSeparator, ';');  // kept for the next import or export
}

// Two runs on the same file: the first is left in the assignment form, the second one step later
// at the question about the first line. Neither may leave Baum in the box.
TEST_F(CommandTest, EscInTheFormOrAtTheQuestionImportsNothing) {
  Fill({"Haus"});
  WriteFileBytes("vok.txt", "V\r\nBaum\r\n");
  Term().Key('T').Key('v').Key(key::kEnter).Key(key::kEsc);
  ImportTextFile(session_);
  StartImport('v');
  Term().Key(key::kEsc);
  ImportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Words(), (std::vector<std::string>{"Haus"}));
}

TEST_F(CommandTest, AFileFromAnotherDirectoryIsImportedAndTheProgramStaysHome) {
  Fill({"Haus"});
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::create_directory("unter");
  WriteFileBytes("unter/liste.txt", "V\r\nBaum\r\n");
  // StartImport does not fit here, because the file takes two picks: u with Enter opens the
  // directory, then l with Enter takes the file inside it.
  Term().Key('T').Key('u').Key(key::kEnter).Key('l').Key(key::kEnter).Key(key::kF10);
  Term().Key('N').Key(key::kEnter);
  ImportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(std::filesystem::current_path(), home);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Baum", "Haus"}));
}

TEST_F(CommandTest, EscDuringTheImportStopsAfterTheCurrentCard) {
  Fill({"Haus"});
  std::string lines = "V\r\n";
  // The many lines keep the import busy long enough for the waiting Esc to be noticed before the
  // end. How many cards get in by then is not fixed, so the checks below accept any number from 1
  // to 1999.
  for (int n = 0; n < 2000; ++n) lines += "w" + std::to_string(n) + "\r\n";
  WriteFileBytes("viele.txt", lines);
  StartImport('v');
  Term().Key('N').Key(key::kEsc).Wait(kLook).Key(key::kEnter);
  ImportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const int added = session_.box.files.cardCount - 1;
  EXPECT_GT(added, 0);
  EXPECT_LT(added, 2000);
  // The card counter and the words found in the box must agree after the break: the one extra word
  // is Haus, which was there before.
  EXPECT_EQ(static_cast<int>(Words().size()), added + 1);
  EXPECT_TRUE(SnapshotsShow(std::to_string(added) + " Datensätze importiert!"));
}

TEST_F(CommandTest, ALongFieldIsReportedWithTheCountersInTheFooter) {
  Fill({"Haus"});
  // The second field of Ast has 300 characters for a field of 60. The import reports it, stores
  // the first 60 and goes on to the summary, which is why two Enter keys end the script below.
  WriteFileBytes("vok.txt", "V\tU\r\nBaum\ttree\r\nAst\t" + std::string(300, 'x') + "\r\n");
  StartImport('v');
  // The question stays a moment after the answer; then the message waits over the import.
  Term().Key('N').Wait(kLook).Wait(kLook).Key(key::kEnter).Key(key::kEnter);
  ImportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(SnapshotsShow("Feld in der Importdatei zu lang!"));
  // The message comes up while Ast is being handled, so the counter holds just Baum at that
  // moment.
  EXPECT_TRUE(SnapshotsShow("Importiert:      1│ Bereits vorhanden:     0 │ [ESC] beendet"));
  EXPECT_EQ(Stored("Ast").Uebersetzung1, std::string(60, 'x'));
}

TEST_F(CommandTest, TheSummaryTellsOfReplacedCharactersAndDroppedSampleNames) {
  // 18 named columns; the line has a euro sign in column 2 and a path in column 18.
  std::string header = "V", line = "Preis\t5 €";
  for (int column = 2; column <= 18; ++column) header += "\tc";
  // The line already has one tab after Preis. Sixteen more make seventeen, so the path appended
  // when the file is written lands in column 18.
  for (int column = 3; column <= 18; ++column) line += "\t";
  WriteFileBytes("vok.txt", header + "\r\n" + line + "../boom\r\n");
  StartImport('v');
  Term().Key('N').Wait(kLook).Wait(kLook).Key(key::kEnter);
  ImportTextFile(session_);
  EXPECT_TRUE(SnapshotsShow("1 Datensätze importiert!"));
  // The euro sign takes three bytes in the UTF-8 file but counts as one replaced character, and
  // leaves one question mark in the card.
  EXPECT_TRUE(
      SnapshotsShow("1 Zeichen ohne Gegenstück im DOS-Zeichensatz ersetzt (durch \"?\" o. ä.)!"));
  EXPECT_TRUE(SnapshotsShow("1 Sample-Namen mit Pfadangabe nicht übernommen!"));
  EXPECT_EQ(Stored("Preis").Uebersetzung1, "5 ?");
  EXPECT_EQ(Stored("Preis").Voicemaker, "");
  EXPECT_EQ(session_.card.Vokabel, "Preis");  // the box had no card before
}

TEST_F(CommandTest, StartUpImportFillsTheNewBoxWithoutQuestions) {
  session_.importAtStart = true;
  WriteFileBytes("test.txt", "VOKABEL\tUEBERSETZUNG1\r\nZug\ttrain\r\nAuto\tcar\r\n");
  Term().Wait(kLook).Key(key::kEnter);
  // The name is given in capitals while the file on disk is in small letters, so the import has to
  // find it regardless of case.
  ImportTextFileAtStart(session_, "TEST.TXT");
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_FALSE(session_.importAtStart);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Auto", "Zug"}));
  // Zug comes first in the file, but the card shown afterwards is the first in the order of the
  // box.
  EXPECT_EQ(session_.card.Vokabel, "Auto");
  EXPECT_TRUE(SnapshotsShow("2 Datensätze importiert!"));
  EXPECT_TRUE(cardform::CardFormOpen());
}

TEST_F(CommandTest, AStartUpImportOfAMissingFileSaysSoAndAsksForTheFirstCard) {
  session_.importAtStart = true;
  Term().Wait(kLook).Key(key::kEnter);                   // the file is missing
  Term().Wait(kLook).Key(key::kEnter);                   // the box has no card
  Term().Type("Erste").Key(key::kEnter).Key(key::kEsc);  // the mandatory first card
  ImportTextFileAtStart(session_, "FEHLT.TXT");
  EXPECT_TRUE(SnapshotsShow("Die Datei FEHLT.TXT kann nicht gelesen werden!"));
  EXPECT_TRUE(SnapshotsShow("ist keine Karte"));
  EXPECT_EQ(Words(), (std::vector<std::string>{"Erste"}));
}

TEST_F(CommandTest, ExportWritesEveryCardAndAsksBeforeOverwriting) {
  Fill({"Haus", "Baum"});
  Term().Key('S').Type("aus").Key(key::kEnter).Key('N').Key('N');
  ExportTextFile(session_);
  const std::string first = ReadFileBytes("AUS.TXT");
  // The UTF-8 question was answered with N, so the expected heading is converted with Cp. The last
  // export in this test answers J and is compared with the plain UTF-8 literal instead.
  EXPECT_TRUE(first.starts_with("VOKABEL;" + Cp("ÜBERSETZUNG1") + ";")) << first;
  EXPECT_NE(first.find("\r\nBaum;t-Baum;"), std::string::npos);
  EXPECT_TRUE(first.ends_with(";01.01.93;0;0\r\n"));
  EXPECT_EQ(session_.card.Vokabel, "Haus");

  // Overwriting is refused, then accepted with quotes and UTF-8.
  Term().Key(key::kEnter).Type("aus").Key(key::kEnter).Wait(kLook).Key('N');
  ExportTextFile(session_);
  EXPECT_TRUE(SnapshotsShow("AUS.TXT existiert bereits! Überscheiben?"));
  // A refusal must leave the old file byte for byte, so the question has to come before the file
  // is opened for writing.
  EXPECT_EQ(ReadFileBytes("AUS.TXT"), first);
  Term().Key(key::kEnter).Type("aus").Key(key::kEnter).Key('J');
  Term().Wait(kLook).Key('J').Wait(kLook).Key('J');
  ExportTextFile(session_);
  EXPECT_TRUE(SnapshotsShow("Doppletes Anführungszeichen als Feldbegrenzung benutzen?"));
  EXPECT_TRUE(SnapshotsShow("Mit: \"Wert1\";\"Wert2\" │ Ohne: Wert1;Wert2"));
  EXPECT_TRUE(SnapshotsShow("Exportdatei als UTF-8 für Linux-Programme schreiben?"));
  EXPECT_TRUE(ReadFileBytes("AUS.TXT").starts_with("\"VOKABEL\";\"ÜBERSETZUNG1\";"));
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(CommandTest, ExportEndsOnEscAtEveryQuestion) {
  Fill({"Haus"});
  Term().Key(key::kEsc);                                               // separator
  Term().Key('T').Key(key::kEsc);                                      // name
  Term().Key('T').Key(key::kEnter);                                    // no name
  Term().Key('T').Type("x").Key(key::kEnter).Key(key::kEsc);           // quotes
  Term().Key('T').Type("x").Key(key::kEnter).Key('N').Key(key::kEsc);  // UTF-8
  // One run for each scripted line above. A line added or removed there needs the same change
  // here, or keys are left over or run out.
  for (int run = 0; run < 5; ++run) ExportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  // The last run gets as far as the UTF-8 question with a valid name, and still no file may exist:
  // it is created after the final answer.
  EXPECT_FALSE(std::filesystem::exists("X.TXT"));
}

TEST_F(CommandTest, EscDuringTheExportKeepsTheLinesWrittenSoFar) {
  std::vector<std::string> words;
  for (int n = 0; n < 1000; ++n) words.push_back("w" + std::to_string(1000 + n));
  Fill(words);
  Term().Key('T').Type("teil").Key(key::kEnter).Key('N').Key('N').Key(key::kEsc);
  ExportTextFile(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string file = ReadFileBytes("TEIL.TXT");
  const auto lines = std::count(file.begin(), file.end(), '\n');
  // The heading is a line too: more than 1 means at least one card was written, and 1001 would be
  // the complete export.
  EXPECT_GT(lines, 1);
  EXPECT_LT(lines, 1001);
  // The file must end with the two zero counters of a card and its line end, so Esc takes effect
  // between cards and leaves no half line.
  EXPECT_TRUE(file.ends_with("\t0\t0\r\n"));
}

TEST_F(CommandTest, ExportThenImportIntoAnEmptyBoxGivesTheCardsBack) {
  Fill({"Haus", Cp("Äpfel"), "Baum"});
  cardbox::CardRecord rich = Stored("Haus");
  rich.Beschreibung2 = "ein Dach";
  rich.Hilfe4 = "h4";
  rich.Voicemaker = "HAUS";
  rich.Zusatz3 = "weg";
  rich.Richtig = 5;
  cardbox::ReplaceCard(session_.box.files, rich, "Haus");
  Term().Key('T').Type("alle").Key(key::kEnter).Key('N').Key('N');
  ExportTextFile(session_);
  // The cards are copied before the box is closed, because Stored reads from the box that is open
  // at the time.
  const std::vector<cardbox::CardRecord> exported = [&] {
    std::vector<cardbox::CardRecord> cards;
    for (const std::string& word : Words()) cards.push_back(Stored(word));
    return cards;
  }();

  cardbox::CloseBox(session_.box);
  session_.box.name = "LEER";
  // Set before the box is opened: LEER has no card, and no keys are scripted yet that could answer
  // a request for a first one.
  session_.importAtStart = true;
  ASSERT_TRUE(cardform::OpenCurrentBox(session_));
  // The export is in the DOS character set, as the guess says.
  Term().Key('T').Key('a').Key(key::kEnter).Wait(kLook).Key(key::kEnter);
  Term().Key(key::kF10).Key('N').Key(key::kEnter);
  ImportTextFile(session_);
  // The umlaut of Äpfel is what makes the character set a question here, which costs this import
  // one more Enter than the others.
  EXPECT_TRUE(SnapshotsShow("Vermutet: DOS (CP 437)"));
  ASSERT_EQ(Words().size(), exported.size());
  for (const cardbox::CardRecord& card : exported) {
    cardbox::CardRecord expected = card;
    // An import does not bring back the extra fields and the counters. They were filled in the
    // card for Haus above so that this loss is really tested.
    expected.Zusatz1 = expected.Zusatz2 = expected.Zusatz3 = expected.Zusatz4 = "";
    expected.Richtig = expected.Falsch = 0;
    // The date is taken from the imported card, so the comparison holds on whatever day the test
    // runs. The last check then makes sure that it is not the old date of the exported card.
    expected.LetzteAbfrage = Stored(card.Vokabel).LetzteAbfrage;
    EXPECT_EQ(Stored(card.Vokabel), expected);
    EXPECT_NE(expected.LetzteAbfrage, "010193");  // today
  }
}

}  // namespace
}  // namespace exchange
