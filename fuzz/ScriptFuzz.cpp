// Feeds arbitrary text to the reader of the game's test scripts (--script FILE): it must
// accept or refuse every input without a crash, and a refusal names the line it stopped at.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    tangrelle::ScriptPlayer player;
    std::string error;
    if (!player.parse(in, "fuzz", error) && error.rfind("fuzz:", 0) != 0) std::abort();
    return 0;
}
