#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/Progress.h"

namespace tangrelle {

// Everything of a player's progress that moves to another device: the clears and latest
// stage of every level, the hints held, the bonus stages whose hints were given, whether the
// tutorial is done and the two sound switches. What belongs to one stage being played (the
// hint board) or to one screen visit stays behind.
struct ProgressSnapshot {
    std::vector<LevelProgress> levels;   // one per level, each with one 0/1 code per stage
    std::vector<int> bonusStages;        // stage numbers (1-based), ascending, bonus stages only
    int32_t hints = 5;
    bool tutorialDone = false;
    bool music = true;
    bool effects = true;
    bool operator==(const ProgressSnapshot&) const = default;
};

// Why a text is not a code this game can take. Every refusal leaves the progress as it is.
enum class TransferError {
    None,
    Empty,        // nothing but blanks and dashes
    TooLong,      // longer than any code this game writes
    NotAlphabet,  // a character no code contains
    Damaged,      // letters lost, added or changed: the check sum does not match
    Foreign,      // not this game's code at all
    Newer,        // written by a newer version of the game
};

struct DecodedCode {
    std::optional<ProgressSnapshot> snapshot;   // set exactly when error is None
    TransferError error = TransferError::None;
};

// The snapshot as a code of the letters 0-9 A-Z (without I, L, O, U) in dash-separated groups
// of four, to be read aloud or typed. Stage lists are padded or cut to the levels' counts,
// a latest stage outside its level is read as the first stage not cleared, bonus entries
// that are not bonus stages are left out, and hints below 0 count as 0.
std::string encodeTransferCode(const ProgressSnapshot& snapshot);
// Reads a code back. Letter case, blanks, line breaks and dashes do not matter; I and L read
// as 1, O as 0 (the letters a reader mistakes for digits).
DecodedCode decodeTransferCode(const std::string& text);

// What to tell the player about a refused code, in two short lines.
std::string transferErrorText(TransferError error, bool japanese);

// The longest text decodeTransferCode reads; a longer one is refused unread.
inline constexpr size_t MAX_TRANSFER_TEXT = 1024;
inline constexpr int TRANSFER_CODE_VERSION = 1;

// The code's letter form of any bytes (grouped), and back (nullopt for a letter outside the
// alphabet or letters that do not end on a whole byte): the layer under the two above.
std::string transferLetters(const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> transferBytes(const std::string& text);

// CRC-32 (the common reflected polynomial 0xEDB88320) of the bytes.
uint32_t crc32(const std::vector<uint8_t>& bytes);

}  // namespace tangrelle
