#include "play/SolutionDrop.h"

#include <algorithm>

#include "rules/BoardRules.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"

namespace tangrelle {

SolutionDrop solutionDrop(const GameMgr& game, int piece) {
    SolutionDrop drop;
    const auto& slots = game.hintIndexArray;
    const auto slot = static_cast<size_t>(std::find(slots.begin(), slots.end(), piece) - slots.begin());
    if (piece < 0 || slot >= game.selPanelMgrs.size() || slot >= game.selPanelArray.size()) return drop;
    drop.slot = static_cast<int>(slot);
    drop.from = game.selPanelMgrs[slot]->btnImg->worldPosition();
    drop.originCell = board::solutionOrigin(game.hintPanelArray, game.width, game.height, piece,
                                            game.selPanelArray[slot]);
    if (drop.originCell >= 0 && static_cast<size_t>(drop.originCell) < game.stagePanelMgrList.size())
        // The dragged panel shows PICK_ABOVE tray units over the finger (the tray may be
        // scaled on a short window), so the finger stays that far below.
        drop.to = game.stagePanelMgrList[static_cast<size_t>(drop.originCell)]->root->worldPosition() -
                  Vec2{0, layout::PICK_ABOVE * game.selParentObj->worldTransform().d};
    else
        drop.originCell = -1;
    return drop;
}

}  // namespace tangrelle
