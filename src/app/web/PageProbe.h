#pragma once

namespace tangrelle::web {

class WebApp;

// Hands the app to the page script, whose browser tests ask through the tg_probe_*
// functions where things are on the screen, so that they can touch them like a player.
void exposeProbe(WebApp& app);

}  // namespace tangrelle::web
