// The card box, Kartfix and the shell may use the store: the check lets this pass.
#include "store/indexfile.h"
