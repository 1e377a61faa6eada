/*
 * Takes whole card boxes out to text files and back, with real box files in a scratch directory.
 * An import loads the text, makes a plan from its first lines and then reads the records that
 * follow; the start-up import does these steps in one call. Making the plan uses up a line of
 * column names, so the order of the calls decides whether the first line becomes a card. Hooks
 * report progress and can stop the work, and counters tell what was added, already present or
 * replaced. Further tests cover failed writes and the exchange with Python's csv module.
 */
#include "exchange/transfer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "card_printer.h"
#include "cardbox/cardbox.h"
#include "exchange/encoding.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "store/recordfile.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"
#include "support/seeded_cards.h"

namespace exchange {
namespace {

constexpr char kToday[] = "150325";

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// A fresh directory with an empty box A, opened without the program around it.
class TransferTest : public testing::Test {
 protected:
  // The store and the hooks for the sort keys are set up before the box, whose index orders the
  // words by those keys.
  TransferTest() : dir_("wl_exchange") {
    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
  }
  // The box is closed in the destructor's body and so before dir_, the directory with its files,
  // is destroyed.
  ~TransferTest() override { cardbox::CloseBoxFiles(box_); }

  // Has to return void because it uses ASSERT_TRUE, which leaves just this method; a calling test
  // runs on after a failure.
  void Add(const cardbox::CardRecord& card) {
    cardbox::WriteCard(box_, card, card.Vokabel, true);
    ASSERT_TRUE(store::StoreOK) << card.Vokabel;
  }

  // Walks the box in the order of its index until NextCard reports through StoreOK that there is
  // no further card. A walk that has run to its end lets the next one begin at the first card,
  // which the tests use by calling this repeatedly.
  std::vector<cardbox::CardRecord> Cards(cardbox::BoxFiles& box) {
    std::vector<cardbox::CardRecord> cards;
    cardbox::CardRecord card;
    std::string word;
    for (;;) {
      cardbox::NextCard(box, card, word);
      if (!store::StoreOK) return cards;
      cards.push_back(card);
    }
  }
  // The card of word in box_ (an empty card when there is none).
  cardbox::CardRecord CardOf(const std::string& word) {
    // Reads the whole box for each word, which is fine for the few cards of a test. A missing word
    // fails the test but still returns an empty card, so the caller's checks can go on.
    for (const cardbox::CardRecord& card : Cards(box_)) {
      if (card.Vokabel == word) return card;
    }
    ADD_FAILURE() << "no card " << word;
    return {};
  }
  std::vector<std::string> Words(cardbox::BoxFiles& box) {
    std::vector<std::string> words;
    for (const auto& card : Cards(box)) words.push_back(card.Vokabel);
    return words;
  }

  // Imports bytes as the start-up import does (TAB, first line as names).
  ImportCounts ImportAtStart(const std::string& bytes, ImportHooks hooks = {}) {
    // Writes the file anew for each call. The ending matters: a ".csv" name would have its
    // separator looked for in the text.
    WriteFileBytes("IN.TXT", bytes);
    ImportCounts counts;
    EXPECT_TRUE(ImportTextAtStart(box_, "IN.TXT", kToday, hooks, counts));
    return counts;
  }

  // Declared before box_, so that the directory is there first and goes last.
  testsupport::ScratchDirectory dir_;
  cardbox::BoxFiles box_;
};

// A card with what easily gets lost on the way: an umlaut, leading blanks, quotes inside a value
// and a description of 60 characters, the full length of a card's field. The additional fields,
// the date and the counters are filled too, so that an import which wrongly took them over would
// show.
cardbox::CardRecord RichCard(const std::string& word) {
  cardbox::CardRecord card;
  card.Vokabel = word;
  card.Uebersetzung1 = Cp("Über ") + word;
  card.Uebersetzung5 = "t5";
  card.Beschreibung1 = std::string(60, 'b');
  card.Beschreibung3 = "  leading blanks";
  card.Hilfe1 = "h1";
  card.Hilfe2 = "h2";
  card.Hilfe3 = "h3";
  card.Hilfe4 = "\"Ja\"-Sager \"\"";
  card.Hilfe5 = "h5";
  // At most eight characters: "SB" and the first six of the word.
  card.Soundblaster = "SB" + word.substr(0, 6);
  card.Voicemaker = "VM";
  card.Zusatz1 = "z1";
  card.Zusatz4 = "z4";
  card.LetzteAbfrage = "010199";
  card.Richtig = 3;
  card.Falsch = 9;
  return card;
}

// What an import makes of a card: the 18 importable fields, today's date, no counts.
cardbox::CardRecord AsImported(cardbox::CardRecord card) {
  card.Zusatz1 = card.Zusatz2 = card.Zusatz3 = card.Zusatz4 = "";
  card.LetzteAbfrage = kToday;
  card.Richtig = card.Falsch = 0;
  card.Reserve = 0;
  return card;
}

// One file format to go out and come back in; the name ends the test's name.
struct RoundTrip {
  const char* name;
  char separator;
  bool quoted;
  bool utf8;
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class RoundTripTest : public TransferTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, ExportThenImportIntoAnEmptyBoxGivesTheCardsBack) {
  const RoundTrip& c = GetParam();
  std::vector<std::string> words = {"Haus", Cp("Äpfel"), "a b c", Cp("Straße"), "zebra"};
  // Between quotes a value keeps every separator.
  if (c.quoted) words.push_back("x;y,z\t\"w\"");
  for (const std::string& word : words) Add(RichCard(word));
  long long written = 0;
  int steps = 0;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", ExportFormat{c.separator, c.quoted, c.utf8},
                          {[&] { ++steps; }, nullptr}, written));
  const long long cards = static_cast<long long>(words.size());
  EXPECT_EQ(written, cards);
  EXPECT_EQ(steps, cards + 1);  // one more than cards: the last one finds none
  // The name with "$$$" is the one the export writes under until it is complete; it must be gone
  // after success.
  EXPECT_FALSE(std::filesystem::exists("OUT.$$$"));

  cardbox::BoxFiles other;
  cardbox::CreateBoxFiles(other, "B.DAT", "B.WLX");
  ImportText text;
  ASSERT_TRUE(text.Load("OUT.TXT"));
  EXPECT_EQ(text.Encoding(), c.utf8 ? FileEncoding::kUtf8 : FileEncoding::kCp437);
  // Reads the header from the text, so ImportLines goes on with the first card. If the header were
  // read again, it would be added as one card too many.
  const ImportPlan plan = PlanImport(text, c.separator, nullptr);
  EXPECT_EQ(plan.format.quotes, c.quoted);  // an unquoted export keeps every quote as text
  EXPECT_TRUE(plan.firstRecordNamesColumns);
  EXPECT_EQ(plan.assignment.names[1], Cp("ÜBERSETZUNG1"));
  // Imports into the second box, so that the first one is left for the comparison.
  const ImportCounts counts = ImportLines(other, text, plan, kToday, {});
  EXPECT_EQ(counts.added, cards);
  EXPECT_EQ(counts.present, 0);
  EXPECT_EQ(counts.replaced, 0);
  EXPECT_EQ(other.cardCount, cards);
  // Both boxes give their cards in the order of the same keys, so equal places hold the same word.
  const std::vector<cardbox::CardRecord> original = Cards(box_), imported = Cards(other);
  ASSERT_EQ(imported.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) EXPECT_EQ(imported[i], AsImported(original[i]));
  cardbox::CloseBoxFiles(other);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         testing::Values(RoundTrip{"TabPlain", '\t', false, false},
                                         RoundTrip{"SemicolonQuoted", ';', true, false},
                                         RoundTrip{"CommaPlain", ',', false, false},
                                         RoundTrip{"TabQuotedUtf8", '\t', true, true},
                                         RoundTrip{"CommaQuotedUtf8", ',', true, true},
                                         RoundTrip{"SemicolonPlainUtf8", ';', false, true}),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                           return std::string(info.param.name);
                         });

// The counters stand right-aligned in the footer's five columns and the blank before
// them, and never reach the "│" behind them.
TEST(ImportCounterTextTest, FitsItsSixColumns) {
  // Up to 999999 the number is shown in full, then in thousands and from 100000000 on in millions.
  // The rest is cut off, not rounded: 99999999 gives "99999k".
  const struct {
    long long count;
    const char* text;
  } cases[] = {
      {0, "     0"},       {99999, " 99999"},    {162838, "162838"},    {999999, "999999"},
      {1000000, " 1000k"}, {99999999, "99999k"}, {100000000, "  100M"}, {999999999999, "99999M"},
  };
  for (const auto& c : cases) EXPECT_EQ(ImportCounterText(c.count), c.text) << c.count;
  const std::string footer = "Importiert:       │ Bereits vorhanden:       │ [ESC] beendet";
  std::string shown = footer;
  // The blank at place 11 after the colon stays, and the six places from 12 to 17 are overwritten.
  shown.replace(12, 6, ImportCounterText(162838));
  // 21 bytes are 18 characters and the "│", which takes three bytes in UTF-8.
  EXPECT_EQ(shown.substr(0, 21), "Importiert: 162838│");
}

// Every character a card can hold, codes 1 to 255 with the control codes, the quote and
// the separators among them, goes out in UTF-8 and comes back as it was.
TEST_F(TransferTest, TheUtf8ExportReadsBackAsEveryCodeWas) {
  std::string all;
  for (int code = 1; code < 256; ++code) all.push_back(static_cast<char>(code));
  cardbox::CardRecord card;
  card.Vokabel = "alle";
  std::string* fields[] = {&card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3,
                           &card.Uebersetzung4, &card.Uebersetzung5};
  // The 255 codes are spread over fields of 60, the most one can hold: four full ones and a last
  // one with 15.
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = all.substr(60 * i, 60);
  Add(card);
  for (const char separator : {kTab, ',', ';'}) {
    SCOPED_TRACE(static_cast<int>(separator));
    long long written = 0;
    ASSERT_TRUE(ExportCards(box_, "OUT.TXT", ExportFormat{separator, true, true}, {}, written));
    cardbox::BoxFiles other;
    cardbox::CreateBoxFiles(other, "B.DAT", "B.WLX");
    ImportText text;
    ASSERT_TRUE(text.Load("OUT.TXT"));
    const ImportPlan plan = PlanImport(text, separator, nullptr);
    const ImportCounts counts = ImportLines(other, text, plan, kToday, {});
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.replaced, 0);
    const std::vector<cardbox::CardRecord> back = Cards(other);
    // One card proves that no tab, CR or LF among the codes has split the line.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], AsImported(card));
    // The second box is closed before its files are removed, so that the next separator starts
    // with new ones.
    cardbox::CloseBoxFiles(other);
    std::filesystem::remove("B.DAT");
    std::filesystem::remove("B.WLX");
  }
}

TEST_F(TransferTest, ExportWritesTheHeaderAndACardLineInCp437OrUtf8) {
  cardbox::CardRecord card;
  card.Vokabel = Cp("Bär");
  card.Uebersetzung1 = "bear; brown";
  card.LetzteAbfrage = "311299";
  card.Richtig = 12;
  Add(card);
  long long written = 0;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {';', false, false}, {}, written));
  const std::string cp437 = ReadFileBytes("OUT.TXT");
  EXPECT_TRUE(cp437.starts_with("VOKABEL;" + Cp("ÜBERSETZUNG1") + ";")) << cp437;
  // The ";" in "bear; brown" has become a comma, because this export has no quotes to protect it.
  EXPECT_TRUE(
      cp437.ends_with("\r\n" + Cp("Bär") + ";bear, brown;;;;;;;;;;;;;;;;;;;;;31.12.99;12;0\r\n"))
      << cp437;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {';', false, true}, {}, written));
  const std::string utf8 = ReadFileBytes("OUT.TXT");
  // The expected header is made from the CP437 file up to its first CR, so both exports must name
  // the same columns.
  EXPECT_EQ(utf8, platform::cp437::ToUtf8(cp437.substr(0, cp437.find('\r'))) + "\r\n" +
                      "Bär;bear, brown;;;;;;;;;;;;;;;;;;;;;31.12.99;12;0\r\n");
}

// The export walks the box with its index cursors kept; its file is the one that
// NextCard card after card gives, on a seeded box with deleted cards and cards written
// into their records again, in every format.
TEST_F(TransferTest, ExportIsTheTextOfTheCardsThatNextCardWalks) {
  // The deletions leave free records behind, and the 200 cards written afterwards can go into some
  // of them. The order of the records in the file then differs from the order of the words.
  testsupport::SeedBoxWithDeletions(box_, testsupport::SeededCards(2000, 21));
  for (const cardbox::CardRecord& card : testsupport::SeededCards(200, 22)) {
    cardbox::WriteCard(box_, card, card.Vokabel, true);
  }
  // Some free records must be left, or the export would never meet a deleted one.
  ASSERT_GT(box_.chunks.Data.FreeCount, 0);
  const ExportFormat formats[] = {{kTab, false, false}, {';', true, false}, {',', false, true}};
  for (const ExportFormat& format : formats) {
    std::string expected = ExportHeaderLine(format);
    long long lines = 0;
    for (const cardbox::CardRecord& card : Cards(box_)) {
      AppendExportLine(card, format, expected);
      ++lines;
    }
    long long written = 0;
    ASSERT_TRUE(ExportCards(box_, "OUT.TXT", format, {}, written));
    EXPECT_EQ(written, lines);
    // Compared with EXPECT_TRUE, so that a difference does not print two files of some two
    // thousand lines.
    EXPECT_TRUE(ReadFileBytes("OUT.TXT") == expected) << format.separator;
  }
}

TEST_F(TransferTest, ExportStoppedAfterACardKeepsTheLinesWrittenSoFar) {
  for (const char* word : {"a", "b", "c", "d"}) Add(RichCard(word));
  int asked = 0;
  long long written = 0;
  // The stop is asked for after each card, and the second answer is yes: two cards are written,
  // and the export still counts as a success.
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {}, {nullptr, [&] { return ++asked == 2; }}, written));
  EXPECT_EQ(written, 2);
  const std::string file = ReadFileBytes("OUT.TXT");
  // Three line ends: the header and the cards "a" and "b".
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
  EXPECT_TRUE(file.ends_with("\r\n"));
  EXPECT_NE(file.find("\r\nb\t"), std::string::npos);
  EXPECT_EQ(file.find("\r\nc\t"), std::string::npos);
}

TEST_F(TransferTest, AFailedExportLeavesTheOlderFileAsItWas) {
  Add(RichCard("Haus"));
  // The older file has its name in small letters, while the exports below ask for "OUT.TXT".
  WriteFileBytes("out.txt", "older content");
  cardbox::CloseBoxFiles(box_);  // nothing of the box is left to write
  cardbox::OpenBoxFiles(box_, "A.DAT", "A.WLX");
  platform::FaultFileSystem faults(platform::Fs());
  // From here on file access goes through the fault layer, which lets the first write or open fail
  // as told.
  platform::SetFs(&faults);
  long long written = 0;
  for (const platform::FaultKind kind :
       {platform::FaultKind::kNoSpace, platform::FaultKind::kShort}) {
    faults.FailNth(platform::FaultOp::kWrite, 1, kind);
    EXPECT_FALSE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  }
  faults.FailNth(platform::FaultOp::kOpen, 1, platform::FaultKind::kError);
  EXPECT_FALSE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  // Takes the fault layer out again before the files are looked at and before it goes out of
  // scope.
  platform::SetFs(nullptr);
  EXPECT_EQ(ReadFileBytes("out.txt"), "older content");
  EXPECT_FALSE(std::filesystem::exists("OUT.$$$"));
  // A successful export replaces the older file under its own spelling.
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  EXPECT_TRUE(ReadFileBytes("out.txt").starts_with("VOKABEL\t"));
  EXPECT_FALSE(std::filesystem::exists("OUT.TXT"));
}

// The start-up import takes the first line as the column names only when it names them as
// an export does; any other first line is a card, and its columns fill their fields.
TEST_F(TransferTest, StartUpImportTakesOnlyTheExportsColumnNamesAsAHeader) {
  struct Case {
    std::string firstLine;
    std::vector<std::string> words;
  };
  for (const Case& c : std::vector<Case>{
           {"VOKABEL\tUEBERSETZUNG1", {"Baum", "Haus"}},
           {Cp("Vokabel\tÜbersetzung1\tÜbersetzung2"), {"Baum", "Haus"}},
           {"\"VOKABEL\"\t\"UEBERSETZUNG1\"", {"Baum", "Haus"}},
           {"Apfel\tapple\tpomme", {"Apfel", "Baum", "Haus"}},
           {"V\tU", {"Baum", "Haus", "V"}},
           {"Vokabeln", {"Baum", "Haus", "Vokabeln"}},
       }) {
    SCOPED_TRACE(c.firstLine);
    // Each first line gets an empty box, as the words of the case before would count as present.
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    const ImportCounts counts =
        ImportAtStart(c.firstLine + "\r\nHaus\thouse\r\nBaum\ttree\ta\tb\tc\td\te\r\n");
    EXPECT_EQ(counts.added, static_cast<long long>(c.words.size()));
    EXPECT_EQ(Words(box_), c.words);
    const cardbox::CardRecord baum = CardOf("Baum");
    EXPECT_EQ(baum.Uebersetzung1, "tree");
    // A card's columns fill their fields; the names of a header only those they name.
    EXPECT_EQ(baum.Beschreibung1, c.words.size() == 3 ? "e" : "");
    EXPECT_EQ(baum.LetzteAbfrage, kToday);
  }
}

TEST_F(TransferTest, AMissingFileIsReported) {
  ImportCounts counts;
  EXPECT_FALSE(ImportTextAtStart(box_, "FEHLT.TXT", kToday, {}, counts));
}

TEST_F(TransferTest, LfOnlyAndCrLfFilesGiveTheSameCards) {
  // The empty line in the middle must be skipped without a card and without ending the import.
  const std::string lines[] = {"VOKABEL\tUEBERSETZUNG1", "Haus\thouse", "", "Baum\ttree",
                               "Ast\tbranch"};
  std::string crlf, lf, cr;
  for (const std::string& line : lines) crlf += line + "\r\n", lf += line + "\n", cr += line + "\r";
  std::vector<std::vector<cardbox::CardRecord>> results;
  // The fourth file is the LF one without its last line end; its last card must not get lost.
  for (const std::string& file : {crlf, lf, cr, lf.substr(0, lf.size() - 1)}) {
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    const ImportCounts counts = ImportAtStart(file);
    EXPECT_EQ(counts.added, 3);
    results.push_back(Cards(box_));
  }
  ASSERT_EQ(results[0].size(), 3u);
  // The box gives "Ast", "Baum", "Haus", so place 1 is the card that came after the empty line.
  EXPECT_EQ(results[0][1].Vokabel, "Baum");
  EXPECT_EQ(results[0][1].Uebersetzung1, "tree");
  for (const auto& result : results) EXPECT_EQ(result, results[0]);
}

TEST_F(TransferTest, ExistingWordsAreCountedAndLeftAlone) {
  cardbox::CardRecord haus;
  haus.Vokabel = "Haus";
  haus.Uebersetzung1 = "old";
  Add(haus);
  std::vector<std::pair<long long, long long>> seen;
  ImportHooks hooks;
  // Notes both counters at each call, which shows the order as well as the sums.
  hooks.counted = [&](const ImportCounts& c) { seen.emplace_back(c.added, c.present); };
  const ImportCounts counts = ImportAtStart(
      "VOKABEL\tUEBERSETZUNG1\r\nHaus\tnew\r\nBaum\ttree\r\n\r\n\t\tonly later "
      "fields\r\nBaum\tx\r\n",
      hooks);
  EXPECT_EQ(counts.added, 1);
  EXPECT_EQ(counts.present, 2);
  // Counted after every added or present card, not after the skipped empty words.
  EXPECT_EQ(seen, (std::vector<std::pair<long long, long long>>{{0, 1}, {1, 1}, {1, 2}}));
  // The first "Baum" of the file is kept with "tree". Its repetition with "x" counts as present,
  // just like a word that was in the box before.
  EXPECT_EQ(box_.cardCount, 2);
  EXPECT_EQ(Cards(box_)[1].Uebersetzung1, "old");
  EXPECT_EQ(Cards(box_)[0].Uebersetzung1, "tree");
}

// An empty box builds its indexes after the last record: the hook comes between the
// two, once, with every card counted; a box that holds cards takes each key as it comes.
TEST_F(TransferTest, RecordsReadComesOnceBeforeTheIndexesOfAnEmptyBoxAreBuilt) {
  long long lastCounted = 0;
  std::vector<long long> countedAtRead;
  ImportHooks hooks;
  hooks.counted = [&](const ImportCounts& c) { lastCounted = c.added; };
  // A root page of 0 means that the card list has no index yet.
  hooks.recordsRead = [&] {
    countedAtRead.push_back(lastCounted);
    EXPECT_EQ(box_.cards.RootPage, 0) << "the card list is built after the hook";
  };
  ImportAtStart("VOKABEL\tUEBERSETZUNG1\r\na\tx\r\nb\tx\r\nc\tx\r\n", hooks);
  EXPECT_EQ(countedAtRead, std::vector<long long>{3});
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"a", "b", "c"}));
  // The box now holds three cards, so this import enters each key at once, and countedAtRead keeps
  // its single entry.
  ImportAtStart("VOKABEL\tUEBERSETZUNG1\r\nd\tx\r\n", hooks);
  EXPECT_EQ(countedAtRead, std::vector<long long>{3}) << "no hook for a box with cards";
}

TEST_F(TransferTest, StopRequestEndsAfterTheCurrentLine) {
  int lines = 0;
  ImportHooks hooks;
  // Asked after each line. "a" is no column name and becomes a card, so the second yes leaves "a"
  // and "b".
  hooks.stopRequested = [&] { return ++lines == 2; };
  const ImportCounts counts = ImportAtStart("a\r\nb\r\nc\r\nd\r\n", hooks);
  EXPECT_EQ(counts.added, 2);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"a", "b"}));
}

// The same words written by Linux, by Windows ("ANSI") and by DOS give the same cards.
TEST_F(TransferTest, Utf8Windows1252AndCp437FilesOfTheSameWordsGiveTheSameCards) {
  const std::string utf8 = "Käse\tcheese\r\nStraße\tstreet\r\nÜbel\tevil\r\nöffnen\tto open\r\n";
  struct Case {
    std::string bytes;
    FileEncoding encoding;
  };
  std::vector<std::vector<cardbox::CardRecord>> results;
  // The second file is the first with a byte order mark in front, which must not end up in the
  // word "Käse".
  for (const Case& c :
       {Case{utf8, FileEncoding::kUtf8}, Case{"\xEF\xBB\xBF" + utf8, FileEncoding::kUtf8},
        Case{"K\xE4se\tcheese\r\nStra\xDF"
             "e\tstreet\r\n\xDC"
             "bel\tevil\r\n"
             "\xF6"
             "ffnen\tto open\r\n",
             FileEncoding::kWindows1252},
        Case{Cp(utf8), FileEncoding::kCp437}}) {
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    WriteFileBytes("IN.TXT", c.bytes);
    // Loaded once by hand, because the start-up import does not give the encoding back.
    ImportText text;
    ASSERT_TRUE(text.Load("IN.TXT"));
    EXPECT_EQ(text.Encoding(), c.encoding);
    const ImportCounts counts = ImportAtStart(c.bytes);
    EXPECT_EQ(counts.added, 4);
    EXPECT_EQ(counts.replaced, 0);
    results.push_back(Cards(box_));
  }
  // "ö" is sorted like "o" and "Ü" like "U", so "öffnen" stands before "Straße".
  EXPECT_EQ(Words(box_),
            (std::vector<std::string>{Cp("Käse"), Cp("öffnen"), Cp("Straße"), Cp("Übel")}));
  for (const auto& result : results) EXPECT_EQ(result, results[0]);
}

// What CP437 lacks is counted where the card holds it, look-alikes too.
TEST_F(TransferTest, ReplacedCharactersAreCounted) {
  const ImportCounts counts =
      ImportAtStart("Preis\t5 €\r\nSmile\t😀 ł\r\nsøster\tsister\r\nμ\tmu\r\n");
  EXPECT_EQ(counts.added, 4);
  // One for "€", two for the emoji and "ł", one for "ø" and one for the Greek "μ", which becomes
  // the micro sign.
  EXPECT_EQ(counts.replaced, 5);
  EXPECT_EQ(CardOf("Preis").Uebersetzung1, "5 ?");
  EXPECT_EQ(CardOf("Smile").Uebersetzung1, "? ?");
  EXPECT_EQ(CardOf(Cp("sφster")).Uebersetzung1, "sister");
  EXPECT_EQ(CardOf(Cp("µ")).Uebersetzung1, "mu");
}

// Two words that only the replacement made equal are not silently one: the later one is
// counted and named with its line, a word already in the box under its own spelling is not.
TEST_F(TransferTest, WordsThatOnlyReplacementMadeEqualAreNamed) {
  cardbox::CardRecord present;
  present.Vokabel = "Haus";
  Add(present);
  const ImportCounts counts = ImportAtStart(
      "być\tto be\r\nbyś\tyou would be\r\nbyć\tagain\r\nHaus\thouse\r\nł\r\nł\r\nż\r\n");
  EXPECT_EQ(counts.added, 2);
  // Present are "byś", the second "być", "Haus", the second "ł" and "ż".
  EXPECT_EQ(counts.present, 5);
  EXPECT_EQ(counts.sameAfterReplacement, 2);
  ASSERT_EQ(counts.sameWords.size(), 2u);
  EXPECT_EQ(counts.sameWords[0].line, 2);
  EXPECT_EQ(counts.sameWords[0].word, "by?");
  EXPECT_EQ(counts.sameWords[1].line, 7);
  EXPECT_EQ(counts.sameWords[1].word, "?");
}

TEST_F(TransferTest, LongFieldsAreReportedOncePerFieldAndCut) {
  int reported = 0;
  ImportHooks hooks;
  hooks.fieldTooLong = [&] { ++reported; };
  // 255 characters are already reported as too long, as in the line reader, so both fields count.
  const std::string exact(255, 'x'), longer(400, 'y');
  ImportAtStart("w\t" + exact + "\r\n" + longer + "\tstill\r\n", hooks);
  EXPECT_EQ(reported, 2);
  const std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 2u);
  // The reader cuts at 255, and the card then keeps the first 60.
  EXPECT_EQ(cards[0].Uebersetzung1, std::string(60, 'x'));
  EXPECT_EQ(cards[1].Vokabel, std::string(60, 'y'));
  EXPECT_EQ(cards[1].Uebersetzung1, "still");
}

TEST_F(TransferTest, SampleNamesWithAPathAreDroppedAndCounted) {
  std::string line = "w", tabs;
  // Fifteen tabs lead from column 1 to column 16; the tab in front of the name then makes it
  // column 17, the Soundblaster one, and 18 is the Voicemaker one.
  for (int column = 2; column <= 16; ++column) line += "\t", tabs += "\t";
  const ImportCounts counts = ImportAtStart(line + "\t../x\tOK\r\nv" + tabs + "\tSAFE\t..\\y\r\n");
  // Just the name with a path is dropped. The card itself is added, and its other sample name
  // stays.
  EXPECT_EQ(counts.built.droppedSampleNames, 2);
  const std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].Soundblaster, "SAFE");
  EXPECT_EQ(cards[0].Voicemaker, "");
  EXPECT_EQ(cards[1].Soundblaster, "");
  EXPECT_EQ(cards[1].Voicemaker, "OK");
}

TEST_F(TransferTest, NothingAfterCtrlZIsRead) {
  // Code 26 ends the text. The literal is split because the "b" after it would be read as a
  // further hex digit.
  const ImportCounts counts = ImportAtStart(
      "a\r\n\x1a"
      "b\r\n");
  EXPECT_EQ(counts.added, 1);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"a"}));
}

// Quoted fields are read anywhere, whatever the first line looks like; only after the
// header line of the program's own export without quotes is every quote text.
TEST_F(TransferTest, QuotesAreTextOnlyAfterTheUnquotedExportHeader) {
  std::string exportHeader = ExportHeaderLine(ExportFormat{';', false});
  struct Case {
    std::string firstLine;
    bool quotes;
    std::string word, translation;
  };
  // Without the quote rule the line "a";"b;c" splits at both semicolons, so the first two fields
  // are "a" with its quotes and "b with its opening one.
  for (const Case& c : std::vector<Case>{{"V;U\r\n", true, "a", "b;c"},
                                         {"\"V\";\"U\"\r\n", true, "a", "b;c"},
                                         {exportHeader, false, "\"a\"", "\"b"}}) {
    SCOPED_TRACE(c.firstLine);
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    WriteFileBytes("IN.TXT", c.firstLine + "\"a\";\"b;c\"\r\n");
    ImportText text;
    ASSERT_TRUE(text.Load("IN.TXT"));
    // The first line is used up here as the column names, which leaves one card to import.
    const ImportPlan plan = PlanImport(text, ';', nullptr);
    EXPECT_EQ(plan.format.quotes, c.quotes);
    ImportLines(box_, text, plan, kToday, {});
    const std::vector<cardbox::CardRecord> cards = Cards(box_);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Vokabel, c.word);
    EXPECT_EQ(cards[0].Uebersetzung1, c.translation);
  }
}

// A flash-card program's plain-text export: its header lines set the separator and name
// the columns without card text; none of them becomes a card or a column name.
TEST_F(TransferTest, AFlashCardExportsHeaderLinesAreSettingsNotCards) {
  // Columns 1, 2, 3 and 6 are named as having no card text, so column 4 becomes the word and
  // column 5 the first translation. The separator in the settings takes the place of the start-up
  // import's TAB.
  const ImportCounts counts = ImportAtStart(
      "#separator:Semicolon\r\n#html:false\r\n#guid column:1\r\n#notetype column:2\r\n"
      "#deck column:3\r\n#tags column:6\r\n"
      "a1B2;Basic;Deutsch;Käse;cheese;food\r\nx9Y8;Basic;Deutsch;Haus;house;\r\n");
  EXPECT_EQ(counts.added, 2);
  EXPECT_EQ(counts.withoutWord, 0);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"Haus", Cp("Käse")}));
  EXPECT_EQ(CardOf(Cp("Käse")).Uebersetzung1, "cheese");
  EXPECT_EQ(CardOf(Cp("Käse")).Uebersetzung2, "");  // the tags are no translation

  // Named columns: the first record is a card, at start and in the menu's plan alike.
  cardbox::CloseBoxFiles(box_);
  cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
  const std::string named = "#separator:tab\n#html:true\n#columns:Front\tBack\nBaum\ttree\n";
  EXPECT_EQ(ImportAtStart(named).added, 1);
  EXPECT_EQ(CardOf("Baum").Uebersetzung1, "tree");
  ImportText text;
  text.SetBytes(named);
  // Passes ';', but the file's own setting wins and the plan comes back with a tab.
  const ImportPlan plan = PlanImport(text, ';', nullptr);
  EXPECT_TRUE(plan.namesFromSettings);
  EXPECT_EQ(plan.format.separator, '\t');
  EXPECT_EQ(plan.assignment.names[0], "Front");
  EXPECT_EQ(plan.assignment.names[1], "Back");
  ColumnRecord record;
  // The names came from the settings, so the plan has left the first record unread, and it must be
  // "Baum".
  text.ReadRecord(plan.format, record);
  EXPECT_EQ(record.slots[1], "Baum");
}

// A ".csv" file given at start is split by the separator its records use.
TEST_F(TransferTest, StartUpImportOfACsvFileFindsItsSeparator) {
  // The first file has a comma inside a value but splits at ";". In the other two that value is
  // quoted, so its comma does not split it.
  for (const char* file :
       {"Haus;house, home;1\r\nBaum;tree;2\r\n", "Haus,\"house, home\",1\r\nBaum,tree,2\r\n",
        "Haus\t\"house, home\"\t1\r\nBaum\ttree\t2\r\n"}) {
    SCOPED_TRACE(file);
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    WriteFileBytes("karten.csv", file);
    ImportCounts counts;
    ASSERT_TRUE(ImportTextAtStart(box_, "karten.csv", kToday, {}, counts));
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(CardOf("Haus").Uebersetzung1, "house, home");
    EXPECT_EQ(CardOf("Baum").Uebersetzung2, "2");
  }
}

// Python's csv module stands for the spreadsheets: it reads the quoted export field for
// field, and what it writes (quotes only where needed, doubled inside, line breaks in
// fields) is read as it meant it.
class PythonCsvTest : public TransferTest {
 protected:
  // Skipping in SetUp keeps the test's body from running. The box is made in the constructor, so
  // overriding this method takes nothing away from the base fixture.
  void SetUp() override {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 with its csv module is not available";
    }
  }

  // The rows python reads from file (UTF-8 or CP437), each field joined by \x1f.
  static std::vector<std::string> PythonRows(const std::string& file, const char* encoding,
                                             char separator) {
    // The program stands in single quotes for the shell, and file, encoding and separator follow
    // as arguments; the separator is quoted too, since a bare ";" would end the command. The empty
    // newline argument leaves line ends inside fields to the csv module.
    const std::string command = std::string("python3 -c 'import csv,sys\n") +
                                "f=open(sys.argv[1],encoding=sys.argv[2],newline=\"\")\n"
                                "for r in csv.reader(f,delimiter=sys.argv[3]):\n"
                                " sys.stdout.write(\"\\x1f\".join(r)+\"\\x1e\")' " +
                                file + " " + encoding + " '" + std::string(1, separator) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // Reads until the pipe is empty, so that the program can finish before pclose waits for it.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    std::vector<std::string> rows;
    // Each row ends with \x1e, which also keeps line breaks inside a field from looking like a new
    // row.
    for (std::size_t start = 0, end; (end = out.find('\x1e', start)) != std::string::npos;
         start = end + 1) {
      rows.push_back(out.substr(start, end - start));
    }
    return rows;
  }
};

TEST_F(PythonCsvTest, PythonReadsTheQuotedExportFieldForField) {
  cardbox::CardRecord card = RichCard("\"ding\" list");
  card.Uebersetzung1 = "from TU Chemnitz, \"ding\" list; x";
  // A value that is a single quote is written as four: the outer pair and the doubled one.
  card.Beschreibung2 = "\"";
  Add(card);
  Add(RichCard("Haus"));
  for (const ExportFormat format : {ExportFormat{';', true, false}, ExportFormat{',', true, true},
                                    ExportFormat{'\t', true, true}}) {
    SCOPED_TRACE(testing::Message() << format.separator << format.utf8);
    long long written = 0;
    ASSERT_TRUE(ExportCards(box_, "OUT.CSV", format, {}, written));
    const std::vector<std::string> rows =
        PythonRows("OUT.CSV", format.utf8 ? "utf-8" : "cp437", format.separator);
    ASSERT_EQ(rows.size(), 3u);
    // The joined row has one \x1f fewer than it has fields, hence the 1.
    const auto fields = [](const std::string& row) {
      return std::count(row.begin(), row.end(), '\x1f') + 1;
    };
    EXPECT_EQ(fields(rows[0]), kExportColumns);
    // The first seven columns and the quote of the eighth; the three \x1f in a row close the empty
    // translations 2 to 4. The literal is split before "from", as its "f" would be taken into the
    // hex escape.
    const std::string expected =
        "\"ding\" list\x1f"
        "from TU Chemnitz, \"ding\" list; x\x1f"
        "\x1f\x1f\x1f"
        "t5\x1f" +
        std::string(60, 'b') + "\x1f\"\x1f";
    // Counts the matching rows, so that the test does not depend on where the word is sorted.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const std::string& row) { return row.starts_with(expected); }),
              1);
    for (const std::string& row : rows) EXPECT_EQ(fields(row), kExportColumns) << row;
  }
}

TEST_F(PythonCsvTest, WhatPythonWritesIsReadAsItMeantIt) {
  // The text passes through three readers: C++ takes one level of backslashes, the shell leaves
  // the single-quoted part as it is, and Python reads what remains, so the line break in "Zeile"
  // is made by Python.
  const std::string command =
      "python3 -c 'import csv\n"
      "w=csv.writer(open(\"PY.CSV\",\"w\",encoding=\"utf-8\",newline=\"\"))\n"
      "w.writerow([\"Vokabel\",\"Übersetzung\"])\n"
      "w.writerow([\"Käse\",\"from TU Chemnitz, \\\"ding\\\" list\"])\n"
      "w.writerow([\"Zeile\",\"eins\\r\\nzwei\"])\n"
      "w.writerow([\"\\\"quoted\\\"\",\"\"])'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ImportText text;
  ASSERT_TRUE(text.Load("PY.CSV"));
  const ImportPlan plan = PlanImport(text, ',', nullptr);
  const ImportCounts counts = ImportLines(box_, text, plan, kToday, {});
  // Four rows are written, but the plan has used the first as names.
  EXPECT_EQ(counts.added, 3);
  EXPECT_EQ(CardOf(Cp("Käse")).Uebersetzung1, "from TU Chemnitz, \"ding\" list");
  EXPECT_EQ(CardOf("Zeile").Uebersetzung1, "eins zwei");  // a card field has one line
  EXPECT_EQ(CardOf("\"quoted\"").Uebersetzung1, "");
}

TEST_F(TransferTest, RewindingImportsTheFirstLineToo) {
  WriteFileBytes("IN.TXT", "Haus;house\r\nBaum;tree\r\n");
  ImportText text;
  ASSERT_TRUE(text.Load("IN.TXT"));
  const ImportPlan plan = PlanImport(text, ';', nullptr);
  // The plan has read the first line as names, although it is a card.
  EXPECT_EQ(plan.assignment.names[0], "Haus");
  // Sets the reading back to the first line, while the plan stays valid. Without it "Baum" would
  // be the one card added.
  text.Rewind();
  EXPECT_EQ(ImportLines(box_, text, plan, kToday, {}).added, 2);
}

}  // namespace
}  // namespace exchange
