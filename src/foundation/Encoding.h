#pragma once

// Program texts are Windows-1252 bytes; the outside world (file names, the terminal, Qt) speaks
// UTF-8. These two conversions are the only bridge.

#include "foundation/Text.h"

#include <string>
#include <string_view>

std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes are taken as Latin-1.
Text utf8ToCp1252(std::string_view utf8);
