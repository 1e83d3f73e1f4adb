/*
 * Supplies the tutorial's texts in the language asked for. An entry's place in the list is its
 * step number, so both lists must keep the same order and length.
 */
#include "play/TutorialTexts.h"

namespace tangrelle {

std::vector<std::string> tutorialTexts(bool japanese) {
    if (japanese) {
        // The comma after each entry matters: without it two neighbouring literals join into one
        // text, and every later step shows the wrong one.
        return {
            "光っているマスに\nパネルをドラッグしよう",
            "パネルの辺ととなりのマスは\nブロックになって置けないよ",
            "次のパネルは角でつなげよう\n白く光るマスが「角」だよ",
            "このパネルを\n角のマスに置いてみよう",
            "トレイのパネルを\nタップすると回転するよ",
            "回転したパネルを\n光っているマスに置こう",
            "空きマスがなくなって全部置けたら\nステージクリア！",
            "これでおしまい！\nパズルを楽しんでね",
        };
    }
    return {
        "Drag the panel from the tray\nonto the flashing cells.",
        "Cells along a panel's edges are\nblocked: no panel can go there.",
        "New panels join others at corners:\nthe cells flashing white.",
        "Put this panel\non the corner cell.",
        "Tap a panel in the tray\nto turn it.",
        "Now drag it\nonto the flashing cells.",
        "Every panel placed, no free cell\nleft: stage clear!",
        "That's all!\nEnjoy the puzzles.",
    };
}

}  // namespace tangrelle
