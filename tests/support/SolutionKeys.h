#pragma once

// Places a piece where the stage's solution puts it with the keys alone, as a player at a
// keyboard would: its slot's number (or Tab), R until the panel shows an orientation that
// covers its solution cells, the arrows to the cell, Enter. Shared by the keyboard tests of
// the real front end.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Services.h"
#include "play/GameMgr.h"
#include "play/SolutionDrop.h"
#include "rules/BoardRules.h"

namespace tangrelle::support {

// Sends one key (with Shift when asked) and runs the frame that takes it.
using KeyStep = std::function<void(Key, bool shift)>;

inline Key digitKey(int digit) {
    return digit == 0 ? Key::Digit0 : static_cast<Key>(static_cast<int>(Key::Digit1) + digit - 1);
}

// False when the piece is in no slot, cannot be held or never shows a fitting orientation.
inline bool keysToSolution(const GameMgr& game, int piece, const KeyStep& key, int turns = 3) {
    SolutionDrop drop = solutionDrop(game, piece);
    if (!drop.inTray()) return false;
    if (drop.slot < 10) {
        key(digitKey((drop.slot + 1) % 10), false);
    } else {
        for (int i = 0; i < game.pieceCount() && game.keyHeldSlot != drop.slot; ++i) key(Key::Tab, false);
    }
    if (game.keyHeldSlot != drop.slot) return false;
    for (int t = 0; t < turns && !drop.fits(); ++t) {
        key(Key::R, false);
        drop = solutionDrop(game, piece);
    }
    if (!drop.fits()) return false;
    const int w = game.width;
    while (game.keyCell % w < drop.originCell % w) key(Key::Right, false);
    while (game.keyCell % w > drop.originCell % w) key(Key::Left, false);
    while (game.keyCell / w < drop.originCell / w) key(Key::Down, false);
    while (game.keyCell / w > drop.originCell / w) key(Key::Up, false);
    key(Key::Enter, false);
    return true;
}

// An order of the pieces not yet on the board in which each one touches an earlier one at a
// corner, as the rule asks: the smallest piece index that can go next, each time.
inline std::vector<int> cornerOrder(const GameMgr& m) {
    const int k = m.pieceCount(), w = m.width, n = m.width * m.height;
    std::vector<bool> placed(static_cast<size_t>(k), false);
    for (int p = 0; p < m.useHintCount; ++p) placed[static_cast<size_t>(p)] = true;
    auto touches = [&](int a, int b) {
        for (int i = 0; i < n; ++i) {
            if (m.hintPanelArray[static_cast<size_t>(i)] != a) continue;
            const int r = i / w, c = i % w;
            for (int dr : {-1, 1})
                for (int dc : {-1, 1}) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < w && cc >= 0 && cc < w &&
                        m.hintPanelArray[static_cast<size_t>(rr * w + cc)] == b)
                        return true;
                }
        }
        return false;
    };
    std::vector<int> order;
    bool any = m.useHintCount > 0;
    for (int step = m.useHintCount; step < k; ++step) {
        for (int p = 0; p < k; ++p) {
            if (placed[static_cast<size_t>(p)]) continue;
            bool ok = !any;
            for (int q = 0; q < k && !ok; ++q) ok = placed[static_cast<size_t>(q)] && touches(p, q);
            if (!ok) continue;
            placed[static_cast<size_t>(p)] = true;
            order.push_back(p);
            any = true;
            break;
        }
    }
    return order;
}

}  // namespace tangrelle::support
