#pragma once

#include "app/AppOptions.h"
#include "platform/Director.h"

namespace tangrelle {

// Every screen the game can show, by scene name. The one place that knows them all.
void registerScenes(Director& director, const AppOptions& options);

}  // namespace tangrelle
