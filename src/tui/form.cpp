/*
 * Drives the fields by index: the edit callback handles one field, and its exit code moves the
 * index or ends the walk.
 */
#include "tui/form.h"

namespace tui {

FormEnd RunForm(int count, const FormField& edit, const FormOptions& options) {
  const FieldOptions fieldOptions{.help = options.help};
  bool goingBack = false;
  for (int field = options.first; field < count;) {
    if (options.editable && !options.editable(field)) {
      // Turning round here keeps the index from reaching -1: Up from field 1 onto an uneditable
      // field 0 leads forward to 1 again.
      if (goingBack && field == 0) goingBack = false;
      field += goingBack ? -1 : 1;
      continue;
    }
    switch (edit(field, fieldOptions)) {
      case FieldExit::kEscape:
        return FormEnd::kEscape;
      case FieldExit::kUp:
        goingBack = field > 0;
        if (goingBack) --field;
        break;
      case FieldExit::kF10:
        if (options.f10Ends) return FormEnd::kF10;
        [[fallthrough]];
      default:
        goingBack = false;
        ++field;
        break;
    }
  }
  return FormEnd::kCompleted;
}

}  // namespace tui
