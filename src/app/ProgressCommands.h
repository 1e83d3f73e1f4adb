#pragma once

#include <ostream>

#include "app/AppOptions.h"
#include "platform/Services.h"

namespace tangrelle {

// True when the command line asks to export or import progress instead of playing.
bool wantsProgressCommand(const AppOptions& options);

// Runs --export-progress (the code on `out`, status 0) or --import-progress CODE (what it
// added on `out`, status 0; a refused code: the reason on `err`, status 2, nothing written;
// a store that cannot be written: status 1).
int runProgressCommand(const AppOptions& options, SettingsStore& store, bool japanese, std::ostream& out,
                       std::ostream& err);

}  // namespace tangrelle
