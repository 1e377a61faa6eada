/*
 * Builds the predicates that choose cards during a walk. Each builder returns a CardTest made of
 * the highest slot its predicate reads and a lambda over the card's slot views. The lambdas hold
 * their own copies of the criteria, so a test may outlive the arguments it was built from.
 */
#include "search/criteria.h"

#include <algorithm>
#include <array>
#include <memory>

#include "cardbox/dates.h"
#include "platform/cp437.h"

namespace search {

namespace {

using cardbox::SlotViews;

constexpr int kWordSlot = 1;
constexpr int kVoicemakerSlot = 14;
constexpr int kSoundblasterSlot = 15;
constexpr int kDateSlot = 23;
constexpr int kRightSlot = 25;
constexpr int kWrongSlot = 26;

// Slots count from 1 and the views from 0, so slot 23 is slots[22].
std::string_view Slot(const SlotViews& slots, int slot) {
  return slots[slot - 1];
}

// The counters as a read of the card takes them from their digits.
struct Answers {
  std::uint16_t right;
  std::uint16_t wrong;
};
// Goes through SetSlot on a scratch card, so that the test sees the same numbers as a card that
// was read.
Answers AnswersOf(const SlotViews& slots) {
  cardbox::CardRecord card;
  cardbox::SetSlot(card, kRightSlot, Slot(slots, kRightSlot));
  cardbox::SetSlot(card, kWrongSlot, Slot(slots, kWrongSlot));
  return {card.Richtig, card.Falsch};
}

}  // namespace

CardTest WordPartTest(const std::string& term) {
  return {kWordSlot, [upper = platform::cp437::UpperLetters(term)](const SlotViews& slots) {
            // find() would report an empty term at position 0 of every word.
            if (upper.empty()) return false;
            // The word in capitals, on the stack: the test runs for every card of a box.
            const std::string_view word = Slot(slots, kWordSlot);
            std::array<char, cardbox::kWordWidth> capitals;
            const std::size_t length = std::min(word.size(), capitals.size());
            for (std::size_t i = 0; i < length; ++i) {
              capitals[i] = static_cast<char>(
                  platform::cp437::UpperLetter(static_cast<unsigned char>(word[i])));
            }
            return std::string_view(capitals.data(), length).find(upper) != std::string_view::npos;
          }};
}

CardTest TermTest(const TermQuery& query, SearchArea area) {
  // Shared, so that copies of the test use one matcher instead of copying it.
  auto matcher = std::make_shared<const TermMatcher>(query);
  return {LastSlotOf(area), [matcher, area](const SlotViews& slots) {
            // Room for the larger area's 14 fields; an area of more than 16 needs a larger array.
            std::array<std::string_view, 16> texts;
            std::size_t count = 0;
            for (const AreaField& field : AreaFields(area))
              texts[count++] = Slot(slots, field.slot);
            return matcher->Matches(std::span(texts.data(), count));
          }};
}

CardTest SampleTest(SampleKind kind) {
  return {kSoundblasterSlot, [kind](const SlotViews& slots) {
            const bool voc = !Slot(slots, kSoundblasterSlot).empty();
            const bool spr = !Slot(slots, kVoicemakerSlot).empty();
            switch (kind) {
              case SampleKind::kSoundblaster:
                return voc;
              case SampleKind::kVoicemaker:
                return spr;
              case SampleKind::kAny:
                break;
            }
            return voc || spr;
          }};
}

std::int32_t RightPercentage(std::uint16_t right, std::uint16_t wrong) {
  const std::int32_t asked = std::int32_t{right} + wrong;
  // The 32-bit product matters: 65535 * 100 does not fit in 16 bits. For example, 2 right and 1
  // wrong give 200 / 3 = 66.
  return asked == 0 ? 0 : std::int32_t{right} * 100 / asked;
}

CardTest StatisticsTest(const StatisticsRanges& ranges) {
  return {kWrongSlot, [ranges](const SlotViews& slots) {
            const auto [right, wrong] = AnswersOf(slots);
            const std::string_view date = Slot(slots, kDateSlot);
            return ranges.percent.Holds(RightPercentage(right, wrong)) &&
                   ranges.queries.Holds(std::int32_t{right} + wrong) &&
                   (ranges.dateFrom.empty() || !cardbox::DateIsAfter(ranges.dateFrom, date)) &&
                   (ranges.dateTo.empty() || !cardbox::DateIsAfter(date, ranges.dateTo));
          }};
}

}  // namespace search
