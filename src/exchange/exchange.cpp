#include "exchange/exchange.h"

namespace exchange {

void ImportTextFileAtStart(session::Session&, const std::string&) {}

}  // namespace exchange
