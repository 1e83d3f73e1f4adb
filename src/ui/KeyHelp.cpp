#include "ui/KeyHelp.h"

#include "ui/Anchors.h"
#include "ui/NodeBuilders.h"

namespace tangrelle::ui {

namespace {
constexpr Color INK{0.23f, 0.18f, 0.29f, 1.0f};      // the art's ink, #3B2F4A
constexpr Color KEY_INK{0.43f, 0.37f, 0.57f, 1.0f};  // the board outline's violet, #6E5E91
constexpr float KEYS_X = -KeyHelp::WIDTH / 2.0f + 34.0f;
constexpr float ACTION_X = 16.0f;
constexpr float TITLE_ROOM = 110.0f;   // above the first row
constexpr float FOOT_ROOM = 90.0f;     // below the last row
}  // namespace

KeyHelp::KeyHelp(Node& parent, std::string title, std::vector<KeyHelpRow> rows, std::string closeHint)
    : root_(touchCover(parent, "keyHelp", {2400.0f, 3200.0f})), rows_(std::move(rows)) {
    root_->active = false;
    root_->color = Color{0.16f, 0.14f, 0.22f, 0.6f};
    // A touch anywhere closes the list, and goes no further.
    root_->onPointer = [this](Node&, const PointerEvent& e) {
        if (e.phase == PointerPhase::Release) hide();
        return true;
    };
    const float height = TITLE_ROOM + ROW_HEIGHT * static_cast<float>(rows_.size()) + FOOT_ROOM;
    card_ = image(*root_, "card", "ui/white", {0.0f, 0.0f}, {WIDTH, height});
    card_->color = Color{0.99f, 0.98f, 0.96f, 1.0f};
    Node* band = image(*card_, "band", "ui/white", {0.0f, height / 2.0f - 6.0f}, {WIDTH, 12.0f});
    band->color = Color{1.0f, 0.82f, 0.25f, 1.0f};   // the focus ring's sunflower
    label(*card_, "title", std::move(title), {0.0f, height / 2.0f - 62.0f}, 36.0f, INK);
    float y = height / 2.0f - TITLE_ROOM - ROW_HEIGHT / 2.0f;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Node* row = card_->addChild("row" + std::to_string(i));
        row->position = {0.0f, y};
        label(*row, "keys", rows_[i].keys, {KEYS_X, 0.0f}, TEXT_SIZE, KEY_INK, TextAlign::Left);
        label(*row, "action", rows_[i].action, {ACTION_X, 0.0f}, TEXT_SIZE, INK, TextAlign::Left);
        y -= ROW_HEIGHT;
    }
    label(*card_, "close", std::move(closeHint), {0.0f, -height / 2.0f + 44.0f}, 24.0f, KEY_INK);
}

void KeyHelp::show(const Viewport& viewport) {
    Node* parent = root_->parent();
    if (parent && parent->children().back().get() != root_) root_ = parent->adopt(root_->detach());
    coverWindow(*root_, viewport);
    card_->position = viewport.windowCentre() - root_->position;
    root_->active = true;
}

bool KeyHelp::isHelpKey(const KeyPress& key) {
    return key.key == Key::Question || key.key == Key::H || key.key == Key::F1;
}

void KeyHelp::onKey(const KeyPress& key) {
    if (isHelpKey(key) || key.key == Key::Escape || key.key == Key::Enter) hide();
}

bool pressLikeFinger(Node& node) {
    if (!node.onPointer) return false;
    PointerEvent e;
    e.layout = e.pressLayout = node.worldPosition();
    e.phase = PointerPhase::Press;
    node.onPointer(node, e);
    e.phase = PointerPhase::Release;
    node.onPointer(node, e);
    return true;
}

}  // namespace tangrelle::ui
