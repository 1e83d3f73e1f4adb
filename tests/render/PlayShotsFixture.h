#pragma once

// The play screen on the real SDL renderer (dummy video driver): open a stage, run frames,
// drive the pointer, place pieces by their solution, and save screenshots to the build tree
// (screenshots/play-*.png) for a person to look at.
#include <algorithm>
#include <filesystem>
#include <string>

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "RenderRig.h"
#include "rules/BoardRules.h"
#include "storage/Progress.h"

namespace tangrelle::rendertest {

class PlayShotsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rig.ok) GTEST_SKIP() << "no renderer: " << rig.error;
        rig.director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GameMgr>(s, v);
        });
        initialiseProgress(rig.store);
    }

    GameMgr& open(int cat, int stage) {
        chooseStage(rig.store, cat, stage);
        rig.director.start("GameScene");
        run(2.2f);
        return mgr();
    }
    GameMgr& mgr() { return dynamic_cast<GameMgr&>(*rig.director.screen()); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) rig.frontEnd->frame(1.0f / 60.0f);
    }
    void pointer(PointerPhase phase, Vec2 layout) {
        rig.director.queuePointer(phase, rig.director.viewport().toPixel(layout));
        rig.frontEnd->frame(1.0f / 60.0f);
    }
    void tapNode(const Node& n) {
        pointer(PointerPhase::Press, n.worldPosition());
        pointer(PointerPhase::Release, n.worldPosition());
    }
    // Drags piece p from its slot onto its solution cells.
    void place(int piece) {
        GameMgr& m = mgr();
        const auto& h = m.hintIndexArray;
        const int slot = static_cast<int>(std::find(h.begin(), h.end(), piece) - h.begin());
        const int want = m.hintCorrectArray[static_cast<size_t>(piece)];
        for (int i = 0; i < 4 && m.selPanelArray[static_cast<size_t>(slot)] != want; ++i)
            tapNode(*m.selPanelMgrs[static_cast<size_t>(slot)]->btnImg);
        const int origin = board::solutionOrigin(m.hintPanelArray, m.width, m.height, piece, want);
        const Vec2 from = m.selPanelMgrs[static_cast<size_t>(slot)]->btnImg->worldPosition();
        const Vec2 to = m.stagePanelMgrList[static_cast<size_t>(origin)]->root->worldPosition() -
                        Vec2{0, layout::PICK_ABOVE};
        pointer(PointerPhase::Press, from);
        for (int i = 1; i <= 4; ++i) pointer(PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / 4));
        pointer(PointerPhase::Release, to);
        run(0.5f);
    }
    sdl::RgbaImage shoot(const std::string& name) {
        sdl::RgbaImage image = rig.show(1);
        const std::string dir = std::string(TANGRELLE_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(rig.frontEnd->savePng(dir + "/play-" + name + ".png"));
        return image;
    }
    // The picture at a layout point stands out from the pastel background.
    void expectDrawn(const sdl::RgbaImage& image, Vec2 at, const char* what) {
        const uint32_t bg = rig.at(image, {-300, -540});
        EXPECT_GT(colourDistance(rig.at(image, at), bg), 20) << what << " " << hex(rig.at(image, at));
    }

    RenderRig rig;
};

}  // namespace tangrelle::rendertest
