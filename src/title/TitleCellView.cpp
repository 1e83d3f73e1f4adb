/*
 * Gives a row's buttons consecutive stage records, or null where the start is negative or the list
 * has ended.
 */
#include "title/TitleCellView.h"

namespace tangrelle {

void TitleCellView::SetData(const std::vector<TitleStageData>& list, int startingIndex) {
    for (size_t i = 0; i < panelMgrs.size(); ++i) {
        const size_t index = static_cast<size_t>(startingIndex) + i;
        panelMgrs[i].setInfo(startingIndex >= 0 && index < list.size() ? &list[index] : nullptr);
    }
}

}  // namespace tangrelle
