#pragma once

#include <string>
#include <vector>

namespace tangrelle::sdl {

// Where the game finds its read-only data. The first candidate that is a folder holding the
// game's pictures (a sprites folder) wins:
// the --assets flag (and nothing else when it is given), <exe dir>/../share/tangrelle (an
// installed game), the source tree's assets (a build run from its build tree), the install
// prefix.
std::vector<std::string> assetsCandidates(const std::string& flag, const std::string& exeDir);
// Empty with a message in `error` when no candidate exists, or when the --assets folder
// does not hold the pictures.
std::string findAssetsDir(const std::string& flag, const std::string& exeDir, std::string& error);

// Sound clips: <assets>/sounds when --assets is given, <exe dir>/../share/tangrelle/sounds,
// the build tree's synthesized clips, the install prefix, <assets>/sounds. Empty when none
// exists (the game then plays silently).
std::string findSoundsDir(const std::string& assetsFlag, const std::string& assetsDir,
                          const std::string& exeDir);

// Creates `dir` (with its parents) when missing and checks that a file can be written in
// it. false with a message in `error` otherwise.
bool prepareWritableDir(const std::string& dir, std::string& error);

// "a/b/" -> "a/b"; "/" stays.
std::string withoutTrailingSlash(std::string path);

}  // namespace tangrelle::sdl
