// The walk through a form: its fields are edited one after the other, and how a field
// was left (field.h) chooses the next one by the same rule in every form of the program.
#pragma once

#include <functional>

#include "tui/field.h"
#include "tui/help.h"

namespace tui {

// How a form was left.
enum class FormEnd {
  kCompleted,  // accepted forward from the last field
  kF10,        // F10 in a field (FormOptions::f10Ends)
  kEscape,     // Esc in a field; the fields before it keep what they took
};

// Where forms differ.
struct FormOptions {
  int first = 0;  // the field the walk starts at
  // F10 ends the form. Off: F10 accepts the field and goes on like Enter (the list print
  // settings, the printer driver's forms).
  bool f10Ends = true;
  // F1 in every field shows this topic; handed to each field in its FieldOptions.
  HelpContext help = {};
  // Says false for a field with nothing to edit: the walk passes over it the way it is
  // going (forwards at the first field). Empty: every field is edited.
  std::function<bool(int field)> editable = {};
};

// Edits field `field` with the form's field options and says how it was left.
using FormField = std::function<FieldExit(int field, const FieldOptions& options)>;

// Walks the fields 0..count-1 from options.first: Up goes to the previous field (the
// first field is edited again), Enter, Down, "," and a field that filled up go to the
// next one, Esc ends the form, and so does F10 where options.f10Ends says so; going on
// from the last field completes it.
FormEnd RunForm(int count, const FormField& edit, const FormOptions& options = {});

}  // namespace tui
