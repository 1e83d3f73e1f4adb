// The stage generator screen: settings, the worker that makes stages and the strings it prints.
#include "generator/MakeAutoMgr.h"

#include "generator/DuplicateReport.h"
#include "generator/MakeAutoLayout.h"
#include "platform/SeededRandom.h"
#include "rules/Const.h"

namespace tangrelle {

// Called from the worker. The text is copied into a string, since the view need not stay valid
// until the screen thread reads it.
void MakeAutoMgr::Handover::write(std::string_view line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(line);
}

void MakeAutoMgr::Handover::finish(MakeAutoResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    result_ = std::move(result);
    done_ = true;
}

// Swapping keeps the lock brief and leaves an empty list for the worker to go on filling.
std::vector<std::string> MakeAutoMgr::Handover::takeLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

// Hands out each result once: done_ is cleared as the result is moved out, and out is untouched
// while there is none.
bool MakeAutoMgr::Handover::takeResult(MakeAutoResult& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!done_) return false;
    out = std::move(result_);
    done_ = false;
    return true;
}

MakeAutoMgr::MakeAutoMgr(Services& services, const Viewport& viewport, MakeAutoSettings settings)
    : Screen(services, viewport), settings_(settings) {
    generator_ = std::make_unique<StageGenerator>(settings_);
}

// The stop request comes first, otherwise the join would wait for the full search. The join has to
// finish before the members go, because the worker holds plain pointers to the generator and the
// hand-over.
MakeAutoMgr::~MakeAutoMgr() {
    generator_->requestStop();
    joinWorker();
}

void MakeAutoMgr::joinWorker() { worker_.join(); }

void MakeAutoMgr::open() {
    // The layout comes first because it sets statusText, which is used below.
    MakeAutoLayout::build(*this);
    // The screen opens idle with the duplicate report; every run starts with START. Settings
    // that no run could use are said at once rather than at the first press.
    check();
    const std::string bad = StageGenerator::checkSettings(settings_);
    if (!bad.empty()) {
        services().log.output("refused: " + bad);
        if (statusText) statusText->setText(bad);
    }
}

void MakeAutoMgr::check() {
    for (const std::string& line : DuplicateReport::checkBuiltIn(Const::CATEGORY_COUNT - 1))
        services().log.output(line);
}

void MakeAutoMgr::pushBtn(const std::string& btnName) {
    if (btnName == "START") {
        if (running_) return;  // one search at a time; STOP ends the one under way
        for (Node* img : panelImgList) img->active = false;
        start();
    } else if (btnName == "ADD") {
        // Pressing ADD twice stores the same string twice. The whole collection is logged each
        // time, so the latest output is complete by itself.
        addList.push_back(addStr);
        std::string all;
        for (const std::string& line : addList) all += line + "\n";
        services().log.output(all);
    } else if (btnName == "CLEAR") {
        addList.clear();
    } else if (btnName == "STOP") {
        // Only a request: running_ stays true until flushWorker has collected the result, and
        // START is ignored until then.
        generator_->requestStop();
    }
}

void MakeAutoMgr::start() {
    if (running_) return;
    // The previous thread must be finished before its hand-over is replaced below.
    joinWorker();
    const std::string bad = StageGenerator::checkSettings(settings_);
    if (!bad.empty()) {
        services().log.output("refused: " + bad);
        if (statusText) statusText->setText(bad);
        return;
    }
    // The worker draws from its own source, seeded here on the screen thread, so the app's
    // random service is never used from two threads.
    const uint64_t seed = (static_cast<uint64_t>(services().random.range(1 << 30)) << 30) ^
                          static_cast<uint64_t>(services().random.range(1 << 30));
    generator_->clearStop();  // cleared here, so a STOP pressed from now on is kept
    handover_ = std::make_unique<Handover>();
    running_ = true;
    if (statusText) statusText->setText("...");
    Handover* handover = handover_.get();
    StageGenerator* generator = generator_.get();
    // The lambda takes pointers and the seed by value and never touches the screen's own fields or
    // nodes. finish() comes last, so the result is published only when the run is over.
    worker_.start([handover, generator, seed] {
        SeededRandom random(seed);
        handover->finish(generator->run(random, handover));
    });
}

void MakeAutoMgr::update(float) { flushWorker(); }

// Runs on the screen thread and is the one place where a run ends. Before the first START there is
// no hand-over; after a run the old one stays, but yields nothing more.
void MakeAutoMgr::flushWorker() {
    if (!handover_) return;
    for (const std::string& line : handover_->takeLines()) services().log.output(line);
    MakeAutoResult result;
    if (!handover_->takeResult(result)) return;
    joinWorker();
    // Lines written between the first drain and finish() would otherwise be lost; after the join
    // no more can arrive.
    for (const std::string& line : handover_->takeLines()) services().log.output(line);
    running_ = false;
    showResult(result);
}

// Without a goal only the status changes: addStr keeps the last successful result, so ADD still
// refers to that one.
void MakeAutoMgr::showResult(const MakeAutoResult& result) {
    if (!result.error.empty()) {
        if (statusText) statusText->setText(result.error);
        return;
    }
    if (!result.isGoal) {
        if (statusText) statusText->setText(result.stopped ? "STOP" : "END");
        return;
    }
    const int w = settings_.width;
    goalIndexArray = result.goalIndexArray;
    for (int r = 0; r < w; ++r) {
        for (int c = 0; c < w; ++c) {
            Node* img = panelImgList[static_cast<std::size_t>(r * w + c)];
            const int v = goalIndexArray[static_cast<std::size_t>(r * w + c)];
            if (v == StageGenerator::BLOCKED)
                img->color = Const::ColorConverter(Const::CL_PANEL_OJAMA, 1.0f);
            else if (v == StageGenerator::OBSTACLE)
                img->color = Const::ColorConverter("#000000", 0.0f);
            else
                img->color = Const::ColorConverter("#F39C12", 1.0f);
            img->position = {CELL_SPACING * static_cast<float>(c), -CELL_SPACING * static_cast<float>(r)};
            img->active = true;
        }
    }
    tesuText->setText(std::to_string(result.goalUsePanelList.size()));
    addStr = result.addStr;
    if (statusText) statusText->setText(std::to_string(result.loopCount) + " placements");
}

Director::Factory makeAutoSceneFactory(std::optional<int> width, std::optional<int> oneCount,
                                       std::optional<int> aroundCount, std::optional<int> blankCount) {
    // Values are not checked here; open() reports unusable ones and start() refuses them. The
    // settings are captured by copy, so each screen the factory makes starts from the same values.
    MakeAutoSettings s;
    if (width) s.width = *width;
    if (oneCount) s.oneCount = *oneCount;
    if (aroundCount) s.aroundCount = *aroundCount;
    if (blankCount) s.blankCount = *blankCount;
    return [s](Services& services, const Viewport& viewport) {
        return std::make_unique<MakeAutoMgr>(services, viewport, s);
    };
}

}  // namespace tangrelle
