/*
 * Hands out one shared set of colours, built on first use.
 */
#include "tui/colors.h"

namespace tui {

ColorSettings& Colors() {
  static ColorSettings colors;
  return colors;
}

}  // namespace tui
