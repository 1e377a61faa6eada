/*
 * Holds one table of card fields per search area and hands it out as a span. The tables are
 * constants with static lifetime, so a returned span stays valid for the whole run.
 */
#include "search/areas.h"

#include <algorithm>
#include <array>

namespace search {

namespace {

using cardbox::CardRecord;

constexpr std::array<AreaField, 5> kTranslations = {{
    {2, &CardRecord::Uebersetzung1},
    {3, &CardRecord::Uebersetzung2},
    {4, &CardRecord::Uebersetzung3},
    {5, &CardRecord::Uebersetzung4},
    {6, &CardRecord::Uebersetzung5},
}};

// The order here is the search order, not the slot order: slot 21 comes before slot 20.
constexpr std::array<AreaField, 14> kExplanations = {{
    {7, &CardRecord::Beschreibung1},
    {8, &CardRecord::Beschreibung2},
    {9, &CardRecord::Beschreibung3},
    {10, &CardRecord::Beschreibung4},
    {11, &CardRecord::Beschreibung5},
    {12, &CardRecord::Hilfe1},
    {13, &CardRecord::Hilfe2},
    {16, &CardRecord::Hilfe3},
    {17, &CardRecord::Hilfe4},
    {18, &CardRecord::Hilfe5},
    {19, &CardRecord::Zusatz1},
    {21, &CardRecord::Zusatz2},
    {20, &CardRecord::Zusatz3},
    {22, &CardRecord::Zusatz4},
}};

}  // namespace

std::span<const AreaField> AreaFields(SearchArea area) {
  if (area == SearchArea::kTranslations) return kTranslations;
  return kExplanations;
}

// Compares all slots, because a table need not end with its highest one. The results are 6 for the
// translations and 22 for the explanations.
int LastSlotOf(SearchArea area) {
  const std::span<const AreaField> fields = AreaFields(area);
  return std::max_element(fields.begin(), fields.end(),
                          [](const AreaField& a, const AreaField& b) { return a.slot < b.slot; })
      ->slot;
}

}  // namespace search
