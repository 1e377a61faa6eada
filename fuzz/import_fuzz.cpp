// A text file imported as the program imports it, with any separator, with the first
// line taken as a card or not. Besides crashes this checks what the import promises:
// every added card is in the box under a word of at most 60 characters, no sample name
// leaves the directory, and the box exported as UTF-8 and imported again into an empty
// box gives the same cards back. The export quotes every value and doubles the quotes in
// it, so that holds for quoted files too, separators and quotes inside values included.
//
// Input: one byte for the separator (TAB, ";", "," or the byte itself), one byte of
// flags (bit 0: the first line is a card too), then the file's bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "exchange/transfer.h"
#include "fuzz_support.h"
#include "store/recordfile.h"

namespace {

constexpr char kToday[] = "311226";

char SeparatorOf(std::uint8_t choice) {
  switch (choice % 4) {
    case 0:
      return '\t';
    case 1:
      return ';';
    case 2:
      return ',';
    default:
      return static_cast<char>(choice == 0 ? '\t' : choice);
  }
}

// Line ends and the end mark cut lines before any field is split.
bool SplitsOnlyFields(char separator) {
  return separator != '\r' && separator != '\n' && separator != '\x1a' && separator != '\0';
}

struct Box {
  explicit Box(const char* name) {
    cardbox::CreateBoxFiles(files, fuzz::ScratchPath(std::string(name) + ".DAT"),
                            fuzz::ScratchPath(std::string(name) + ".WLX"));
  }
  ~Box() { cardbox::CloseBoxFiles(files); }
  std::vector<cardbox::CardRecord> Cards() {
    std::vector<cardbox::CardRecord> cards;
    cardbox::CardRecord card;
    std::string word;
    for (;;) {
      cardbox::NextCard(files, card, word);
      if (!store::StoreOK) return cards;
      cards.push_back(card);
    }
  }
  cardbox::BoxFiles files;
};

void CheckCards(const std::vector<cardbox::CardRecord>& cards, long long added) {
  if (static_cast<long long>(cards.size()) != added) fuzz::Finding("added cards missing");
  for (const cardbox::CardRecord& card : cards) {
    if (card.Vokabel.empty() || card.Vokabel.size() > cardbox::kMaxWordLength) {
      fuzz::Finding("a card under an empty or too long word");
    }
    if (!exchange::IsSafeSampleName(card.Soundblaster) ||
        !exchange::IsSafeSampleName(card.Voicemaker)) {
      fuzz::Finding("a sample name that leaves the directory");
    }
  }
}

std::vector<std::string> MakeSeeds() {
  return {
      std::string("\0\0", 2) + "VOKABEL\tUE\r\nHaus\thouse\r\nBaum\ttree\r\n",
      std::string("\1\1", 2) + "\"a\";\"b;c\"\n\"d\";\"e\"\n",
      std::string("\2\0", 2) + "\xEF\xBB\xBFw,\xC3\xA4,\xE2\x82\xAC\n" + std::string(300, 'x'),
      std::string("|\0", 2) +
          "a|b|../c\r\n\x1a"
          "after",
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("import", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzz::BeginRun();
  cardbox::InstallSortKeyHooks();
  const char separator = SeparatorOf(data[0]);
  const bool firstLineToo = (data[1] & 1) != 0;
  {
    Box first("A");
    exchange::ImportText text;
    text.SetBytes(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    const exchange::ImportPlan plan = exchange::PlanImport(text, separator, nullptr);
    if (firstLineToo) text.Rewind();
    const exchange::ImportCounts counts =
        exchange::ImportLines(first.files, text, plan, kToday, {});
    const std::vector<cardbox::CardRecord> cards = first.Cards();
    CheckCards(cards, counts.added);

    long long written = 0;
    const exchange::ExportFormat format{separator, true, true};
    if (!exchange::ExportCards(first.files, fuzz::ScratchPath("OUT.TXT"), format, {}, written) ||
        written != counts.added) {
      fuzz::Finding("the export did not write every card");
    }
    if (SplitsOnlyFields(separator)) {
      Box second("B");
      exchange::ImportText again;
      if (!again.Load(fuzz::ScratchPath("OUT.TXT"))) fuzz::Finding("the export cannot be read");
      const exchange::ImportPlan names = exchange::PlanImport(again, separator, nullptr);
      exchange::ImportLines(second.files, again, names, kToday, {});
      if (second.Cards() != cards) fuzz::Finding("exported cards import differently");
    }
  }
  fuzz::EndRun();
  return 0;
}
