// The fields each kind of search looks through, in the order it searches them.
#pragma once

#include <span>
#include <string>

#include "cardbox/cardrecord.h"

namespace search {

struct AreaField {
  int slot;  // the field's place in the stored card, 1-based
  std::string cardbox::CardRecord::*member;
};

enum class SearchArea {
  kTranslations,  // the five translations
  kExplanations,  // descriptions, help texts and the four additional fields
};

std::span<const AreaField> AreaFields(SearchArea area);

// The highest slot among the area's fields.
int LastSlotOf(SearchArea area);

}  // namespace search
