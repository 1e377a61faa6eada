// A command that reaches past the card box into the store: the layering check must
// refuse it.
#include "store/keyedtable.h"
