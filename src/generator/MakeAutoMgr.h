#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "generator/StageGenerator.h"
#include "platform/Director.h"
#include "platform/Screen.h"
#include "platform/WorkerThread.h"

namespace tangrelle {

// The stage author's screen: START grows one random stage with the generator and shows it
// in a preview grid, ADD collects the last result, CLEAR forgets the collection, STOP ends a
// search under way. All output goes to the debug log. The search runs on a worker thread so
// the screen stays responsive (on a platform without threads one run, which is bounded,
// takes part of one frame); its log lines and result reach the screen thread through a
// locked hand-over that update() drains every frame.
class MakeAutoMgr : public Screen {
public:
    MakeAutoMgr(Services& services, const Viewport& viewport, MakeAutoSettings settings);
    ~MakeAutoMgr() override;

    void open() override;
    void update(float dt) override;

    void pushBtn(const std::string& btnName);
    // One generation run (START after hiding the preview); ignored while one is under way.
    void start();
    // The duplicate report of the last level, logged line by line.
    void check();

    bool isRunning() const { return running_; }
    const std::vector<std::string>& addListForTest() const { return addList; }
    const std::string& addStrForTest() const { return addStr; }
    const std::vector<Node*>& panelImgListForTest() const { return panelImgList; }
    Node* tesuTextForTest() const { return tesuText; }

    // Layout (MakeAutoLayout.cpp).
    static constexpr float CELL_SPACING = 50.0f;
    static constexpr float CELL_SIZE = 46.0f;

private:
    friend class MakeAutoLayout;

    // Log lines and the result handed from the worker to the screen thread.
    class Handover : public Log {
    public:
        void write(std::string_view line) override;
        void finish(MakeAutoResult result);
        std::vector<std::string> takeLines();
        bool takeResult(MakeAutoResult& out);

    private:
        std::mutex mutex_;
        std::vector<std::string> lines_;
        bool done_ = false;
        MakeAutoResult result_;
    };

    void flushWorker();
    void showResult(const MakeAutoResult& result);
    void joinWorker();

    MakeAutoSettings settings_;
    std::unique_ptr<StageGenerator> generator_;
    std::unique_ptr<Handover> handover_;
    WorkerThread worker_;
    bool running_ = false;

    // Screen state (the generator screen's fields).
    std::vector<Node*> panelImgList;
    std::vector<std::string> addList;
    std::string addStr;
    std::vector<int> goalIndexArray;
    Node* panelBasePosi = nullptr;
    Node* tesuText = nullptr;
    Node* statusText = nullptr;
};

// The scene factory of "GeneratorScene": unset settings take the defaults of
// MakeAutoSettings.
Director::Factory makeAutoSceneFactory(std::optional<int> width, std::optional<int> oneCount,
                                       std::optional<int> aroundCount, std::optional<int> blankCount);

}  // namespace tangrelle
