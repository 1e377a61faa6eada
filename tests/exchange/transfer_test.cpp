#include "exchange/transfer.h"

#include <gtest/gtest.h>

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
  TransferTest() : dir_("wl_exchange") {
    store::StoreInit();
    cardbox::InstallSortKeyHooks();
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
  }
  ~TransferTest() override { cardbox::CloseBoxFiles(box_); }

  void Add(const cardbox::CardRecord& card) {
    cardbox::WriteCard(box_, card, card.Vokabel, true);
    ASSERT_TRUE(store::StoreOK) << card.Vokabel;
  }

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
  std::vector<std::string> Words(cardbox::BoxFiles& box) {
    std::vector<std::string> words;
    for (const auto& card : Cards(box)) words.push_back(card.Vokabel);
    return words;
  }

  // Imports bytes as the start-up import does (TAB, first line as names).
  ImportCounts ImportAtStart(const std::string& bytes, ImportHooks hooks = {}) {
    WriteFileBytes("IN.TXT", bytes);
    ImportCounts counts;
    EXPECT_TRUE(ImportTextAtStart(box_, "IN.TXT", kToday, hooks, counts));
    return counts;
  }

  testsupport::ScratchDirectory dir_;
  cardbox::BoxFiles box_;
};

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
  card.Hilfe5 = "h5";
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
  const std::vector<std::string> words = {"Haus", Cp("Äpfel"), "a b c", Cp("Straße"), "zebra"};
  for (const std::string& word : words) Add(RichCard(word));
  long long written = 0;
  int steps = 0;
  ExportOptions options{ExportFormat{c.separator, c.quoted}, c.utf8};
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", options, {[&] { ++steps; }, nullptr}, written));
  EXPECT_EQ(written, 5);
  EXPECT_EQ(steps, 6);  // one more than cards: the last one finds none
  EXPECT_FALSE(std::filesystem::exists("OUT.$$$"));

  cardbox::BoxFiles other;
  cardbox::CreateBoxFiles(other, "B.DAT", "B.WLX");
  ImportText text;
  ASSERT_TRUE(text.Load("OUT.TXT"));
  EXPECT_EQ(text.Encoding(), c.utf8 ? FileEncoding::kUtf8 : FileEncoding::kCp437);
  const ImportPlan plan = PlanImport(text, c.separator, nullptr);
  EXPECT_EQ(plan.quoted, c.quoted);
  EXPECT_EQ(plan.assignment.names[1], Cp("ÜBERSETZUNG1"));
  const ImportCounts counts = ImportLines(other, text, plan, kToday, {});
  EXPECT_EQ(counts.added, 5);
  EXPECT_EQ(counts.present, 0);
  EXPECT_EQ(counts.unmappable, 0);
  EXPECT_EQ(other.cardCount, 5);
  const std::vector<cardbox::CardRecord> original = Cards(box_), imported = Cards(other);
  ASSERT_EQ(imported.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) EXPECT_EQ(imported[i], AsImported(original[i]));
  cardbox::CloseBoxFiles(other);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         testing::Values(RoundTrip{"TabPlain", '\t', false, false},
                                         RoundTrip{"SemicolonQuoted", ';', true, false},
                                         RoundTrip{"CommaPlain", ',', false, false},
                                         RoundTrip{"TabQuotedUtf8", '\t', true, true}),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                           return std::string(info.param.name);
                         });

// The counters stand right-aligned in the footer's five columns and the blank before
// them, and never reach the "│" behind them.
TEST(ImportCounterTextTest, FitsItsSixColumns) {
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
  shown.replace(12, 6, ImportCounterText(162838));
  EXPECT_EQ(shown.substr(0, 21), "Importiert: 162838│");
}

TEST_F(TransferTest, ExportWritesTheHeaderAndACardLineInCp437OrUtf8) {
  cardbox::CardRecord card;
  card.Vokabel = Cp("Bär");
  card.Uebersetzung1 = "bear; brown";
  card.LetzteAbfrage = "311299";
  card.Richtig = 12;
  Add(card);
  long long written = 0;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {{';', false}, false}, {}, written));
  const std::string cp437 = ReadFileBytes("OUT.TXT");
  EXPECT_TRUE(cp437.starts_with("VOKABEL;" + Cp("ÜBERSETZUNG1") + ";")) << cp437;
  EXPECT_TRUE(
      cp437.ends_with("\r\n" + Cp("Bär") + ";bear, brown;;;;;;;;;;;;;;;;;;;;;31.12.99;12;0\r\n"))
      << cp437;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {{';', false}, true}, {}, written));
  const std::string utf8 = ReadFileBytes("OUT.TXT");
  EXPECT_EQ(utf8, platform::cp437::ToUtf8(cp437.substr(0, cp437.find('\r'))) + "\r\n" +
                      "Bär;bear, brown;;;;;;;;;;;;;;;;;;;;;31.12.99;12;0\r\n");
}

// The export walks the box with its index cursors kept; its file is the one that
// NextCard card after card gives, on a seeded box with deleted cards and cards written
// into their records again, in every format.
TEST_F(TransferTest, ExportIsTheTextOfTheCardsThatNextCardWalks) {
  testsupport::SeedBoxWithDeletions(box_, testsupport::SeededCards(2000, 21));
  for (const cardbox::CardRecord& card : testsupport::SeededCards(200, 22)) {
    cardbox::WriteCard(box_, card, card.Vokabel, true);
  }
  ASSERT_GT(box_.chunks.Data.FreeCount, 0);
  const ExportOptions formats[] = {
      {{kTab, false}, false}, {{';', true}, false}, {{',', false}, true}};
  for (const ExportOptions& options : formats) {
    std::string expected = ExportHeaderLine(options.format);
    long long lines = 0;
    for (const cardbox::CardRecord& card : Cards(box_)) {
      AppendExportLine(card, options.format, expected);
      ++lines;
    }
    if (options.utf8) {
      std::string utf8;
      AppendCp437AsUtf8(expected, utf8);
      expected = utf8;
    }
    long long written = 0;
    ASSERT_TRUE(ExportCards(box_, "OUT.TXT", options, {}, written));
    EXPECT_EQ(written, lines);
    EXPECT_TRUE(ReadFileBytes("OUT.TXT") == expected) << options.format.separator;
  }
}

TEST_F(TransferTest, ExportStoppedAfterACardKeepsTheLinesWrittenSoFar) {
  for (const char* word : {"a", "b", "c", "d"}) Add(RichCard(word));
  int asked = 0;
  long long written = 0;
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {}, {nullptr, [&] { return ++asked == 2; }}, written));
  EXPECT_EQ(written, 2);
  const std::string file = ReadFileBytes("OUT.TXT");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
  EXPECT_TRUE(file.ends_with("\r\n"));
  EXPECT_NE(file.find("\r\nb\t"), std::string::npos);
  EXPECT_EQ(file.find("\r\nc\t"), std::string::npos);
}

TEST_F(TransferTest, AFailedExportLeavesTheOlderFileAsItWas) {
  Add(RichCard("Haus"));
  WriteFileBytes("out.txt", "older content");
  cardbox::CloseBoxFiles(box_);  // nothing of the box is left to write
  cardbox::OpenBoxFiles(box_, "A.DAT", "A.WLX");
  platform::FaultFileSystem faults(platform::Fs());
  platform::SetFs(&faults);
  long long written = 0;
  for (const platform::FaultKind kind :
       {platform::FaultKind::kNoSpace, platform::FaultKind::kShort}) {
    faults.FailNth(platform::FaultOp::kWrite, 1, kind);
    EXPECT_FALSE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  }
  faults.FailNth(platform::FaultOp::kOpen, 1, platform::FaultKind::kError);
  EXPECT_FALSE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  platform::SetFs(nullptr);
  EXPECT_EQ(ReadFileBytes("out.txt"), "older content");
  EXPECT_FALSE(std::filesystem::exists("OUT.$$$"));
  // A successful export replaces the older file under its own spelling.
  ASSERT_TRUE(ExportCards(box_, "OUT.TXT", {}, {}, written));
  EXPECT_TRUE(ReadFileBytes("out.txt").starts_with("VOKABEL\t"));
  EXPECT_FALSE(std::filesystem::exists("OUT.TXT"));
}

TEST_F(TransferTest, StartUpImportReadsTheFirstLineAsNamesOnly) {
  const ImportCounts counts = ImportAtStart("VOKABEL\tUE\r\nHaus\thouse\r\nBaum\ttree\r\n");
  EXPECT_EQ(counts.added, 2);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"Baum", "Haus"}));
  EXPECT_EQ(box_.cardCount, 2);
  EXPECT_EQ(Cards(box_)[1].Uebersetzung1, "house");
  EXPECT_EQ(Cards(box_)[1].LetzteAbfrage, kToday);
}

TEST_F(TransferTest, AMissingFileIsReported) {
  ImportCounts counts;
  EXPECT_FALSE(ImportTextAtStart(box_, "FEHLT.TXT", kToday, {}, counts));
}

TEST_F(TransferTest, LfOnlyAndCrLfFilesGiveTheSameCards) {
  const std::string lines[] = {"W\tT", "Haus\thouse", "", "Baum\ttree", "Ast\tbranch"};
  std::string crlf, lf, cr;
  for (const std::string& line : lines) crlf += line + "\r\n", lf += line + "\n", cr += line + "\r";
  std::vector<std::vector<cardbox::CardRecord>> results;
  for (const std::string& file : {crlf, lf, cr, lf.substr(0, lf.size() - 1)}) {
    cardbox::CloseBoxFiles(box_);
    cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
    const ImportCounts counts = ImportAtStart(file);
    EXPECT_EQ(counts.added, 3);
    results.push_back(Cards(box_));
  }
  ASSERT_EQ(results[0].size(), 3u);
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
  hooks.counted = [&](const ImportCounts& c) { seen.emplace_back(c.added, c.present); };
  const ImportCounts counts = ImportAtStart(
      "V\tU\r\nHaus\tnew\r\nBaum\ttree\r\n\r\n\t\tonly later fields\r\nBaum\tx\r\n", hooks);
  EXPECT_EQ(counts.added, 1);
  EXPECT_EQ(counts.present, 2);
  // Counted after every added or present card, not after the skipped empty words.
  EXPECT_EQ(seen, (std::vector<std::pair<long long, long long>>{{0, 1}, {1, 1}, {1, 2}}));
  EXPECT_EQ(box_.cardCount, 2);
  EXPECT_EQ(Cards(box_)[1].Uebersetzung1, "old");
  EXPECT_EQ(Cards(box_)[0].Uebersetzung1, "tree");
}

TEST_F(TransferTest, StopRequestEndsAfterTheCurrentLine) {
  int lines = 0;
  ImportHooks hooks;
  hooks.stopRequested = [&] { return ++lines == 2; };
  const ImportCounts counts = ImportAtStart("V\r\na\r\nb\r\nc\r\nd\r\n", hooks);
  EXPECT_EQ(counts.added, 2);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TransferTest, Utf8FilesAreConvertedAndLatin1FilesTakenAsTheyAre) {
  const ImportCounts utf8 =
      ImportAtStart("\xEF\xBB\xBFV\tU\r\nHäuser\thouses\r\nPreis\t5 €\r\nSmile\t😀 ł\r\n");
  EXPECT_EQ(utf8.added, 3);
  EXPECT_EQ(utf8.unmappable, 3);
  std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].Vokabel, Cp("Häuser"));
  EXPECT_EQ(cards[1].Uebersetzung1, "5 ?");
  EXPECT_EQ(cards[2].Uebersetzung1, "? ?");

  cardbox::CloseBoxFiles(box_);
  cardbox::CreateBoxFiles(box_, "A.DAT", "A.WLX");
  const ImportCounts latin1 = ImportAtStart("V\r\nH\xE4user\r\n");
  EXPECT_EQ(latin1.unmappable, 0);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"H\xE4user"}));
}

TEST_F(TransferTest, LongFieldsAreReportedOncePerFieldAndCut) {
  int reported = 0;
  ImportHooks hooks;
  hooks.fieldTooLong = [&] { ++reported; };
  const std::string exact(255, 'x'), longer(400, 'y');
  ImportAtStart("V\tU\r\nw\t" + exact + "\r\n" + longer + "\tstill\r\n", hooks);
  EXPECT_EQ(reported, 2);
  const std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].Uebersetzung1, std::string(60, 'x'));
  EXPECT_EQ(cards[1].Vokabel, std::string(60, 'y'));
  EXPECT_EQ(cards[1].Uebersetzung1, "still");
}

TEST_F(TransferTest, SampleNamesWithAPathAreDroppedAndCounted) {
  std::string header = "V", line = "w", tabs;
  for (int column = 2; column <= 16; ++column) header += "\tc", line += "\t", tabs += "\t";
  const ImportCounts counts = ImportAtStart(header + "\tSB\tVM\r\n" + line + "\t../x\tOK\r\nv" +
                                            tabs + "\tSAFE\t..\\y\r\n");
  EXPECT_EQ(counts.built.droppedSampleNames, 2);
  const std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].Soundblaster, "SAFE");
  EXPECT_EQ(cards[0].Voicemaker, "");
  EXPECT_EQ(cards[1].Soundblaster, "");
  EXPECT_EQ(cards[1].Voicemaker, "OK");
}

TEST_F(TransferTest, NothingAfterCtrlZIsRead) {
  const ImportCounts counts = ImportAtStart(
      "V\r\na\r\n\x1a"
      "b\r\n");
  EXPECT_EQ(counts.added, 1);
  EXPECT_EQ(Words(box_), (std::vector<std::string>{"a"}));
}

TEST_F(TransferTest, AnUnquotedFirstLineLeavesLaterQuotesInTheFields) {
  WriteFileBytes("IN.TXT", "V;U\r\n\"a\";\"b;c\"\r\n");
  ImportText text;
  ASSERT_TRUE(text.Load("IN.TXT"));
  const ImportPlan plan = PlanImport(text, ';', nullptr);
  EXPECT_FALSE(plan.quoted);
  ImportLines(box_, text, plan, kToday, {});
  const std::vector<cardbox::CardRecord> cards = Cards(box_);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].Vokabel, "\"a\"");
  EXPECT_EQ(cards[0].Uebersetzung1, "\"b");
}

TEST_F(TransferTest, RewindingImportsTheFirstLineToo) {
  WriteFileBytes("IN.TXT", "Haus;house\r\nBaum;tree\r\n");
  ImportText text;
  ASSERT_TRUE(text.Load("IN.TXT"));
  const ImportPlan plan = PlanImport(text, ';', nullptr);
  EXPECT_EQ(plan.assignment.names[0], "Haus");
  text.Rewind();
  EXPECT_EQ(ImportLines(box_, text, plan, kToday, {}).added, 2);
}

}  // namespace
}  // namespace exchange
