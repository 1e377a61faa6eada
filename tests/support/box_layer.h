// The record store and the box layer as a run starts them, for a test that works on
// boxes: an empty page cache and the sort key hooks in. A box shows and asks nothing
// unless the test puts what it needs into the box's hooks.
#pragma once

#include "cardbox/sortkey.h"
#include "store/recordfile.h"

namespace testsupport {

inline void FreshBoxLayer() {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
}

}  // namespace testsupport
