// The layout record NAME.INF: label texts, the box's text block, the trainer's word list and
// grades, read from a file of any length and content. Besides crashes this checks that what
// is read is written back in a form that reads the same.
//
// Input: the bytes of NAME.INF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cardbox/cardbox.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> MakeSeeds() {
  cardbox::LayoutRecord layout;
  layout.labels[0] = "Vokabel";
  layout.labels[4] = "Bedeutung";
  layout.labels[14] = "Zusatz";
  layout.articles[0] = "der";
  layout.articles[18] = "to";
  layout.grades = {95, 85, 75, 65, 55, 40};
  cardbox::TextBlock text{};
  text.fill(' ');
  std::copy_n("Notizen zum Kasten", 18, text.begin());
  const std::vector<unsigned char> bytes = cardbox::EncodeLayoutRecord(layout, text);
  const std::string record(bytes.begin(), bytes.end());
  return {record, record.substr(0, 300), std::string()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WriteSeedsIfAsked("layout", MakeSeeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::BeginRun();
  fuzz::WriteScratchFile("BOX.INF", std::string_view(reinterpret_cast<const char*>(data), size));
  cardbox::LayoutRecord layout;
  cardbox::TextBlock text{};
  try {
    if (cardbox::ReadLayoutFile(fuzz::ScratchPath("BOX.INF"), layout, text, cardbox::BoxHooks{}) ==
        cardbox::LayoutRead::kRead) {
      cardbox::LayoutRecord again;
      cardbox::TextBlock textAgain{};
      cardbox::DecodeLayoutRecord(cardbox::EncodeLayoutRecord(layout, text), again, textAgain);
      if (again.labels != layout.labels || again.articles != layout.articles ||
          again.grades != layout.grades || textAgain != text) {
        fuzz::Finding("a layout record reads differently once written back");
      }
    }
  } catch (const fuzz::ProgramHalted&) {
    // A run-time error of the operating system ends the program; not expected here.
    fuzz::Finding("reading a layout file ended the program");
  }
  fuzz::EndRun();
  return 0;
}
