// The record store and the box layer as a run starts them, for a test that works on
// boxes: an empty page cache, the sort key hooks in, and none of the hooks that a program
// or an earlier test installed (they would point at its screen or session), so that a box
// operation shows and asks nothing unless the test installs what it needs.
#pragma once

#include "cardbox/boxhooks.h"
#include "cardbox/sortkey.h"
#include "store/recordfile.h"

namespace testsupport {

inline void FreshBoxLayer() {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
  cardbox::Hooks() = cardbox::BoxHooks{};
}

}  // namespace testsupport
