// The record store and the box layer as a run starts them, for a test that works on
// boxes: an empty page cache and the sort key hooks in. A box shows and asks nothing
// unless the test puts what it needs into the box's hooks.
#pragma once

#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/sortkey.h"
#include "store/recordfile.h"

namespace testsupport {

inline void FreshBoxLayer() {
  store::StoreInit();
  cardbox::InstallSortKeyHooks();
}

// Opens (or creates) the box NAME on a fresh box layer to be filled by the test, as the
// start-up import opens it: a new box asks for no first card. False when it cannot open.
inline bool OpenBoxToFill(cardbox::Box& box, const std::string& name) {
  FreshBoxLayer();
  box.name = name;
  cardbox::CardRecord current;
  cardbox::OpenRequest request;
  request.textImportPending = true;
  return static_cast<bool>(cardbox::OpenBox(box, current, request));
}

}  // namespace testsupport
