#include "ui/KeyHelp.h"

#include <algorithm>

#include "ui/Anchors.h"
#include "ui/NodeBuilders.h"

namespace tangrelle::ui {

namespace {
constexpr Color INK{0.23f, 0.18f, 0.29f, 1.0f};      // the art's ink, #3B2F4A
constexpr Color KEY_INK{0.43f, 0.37f, 0.57f, 1.0f};  // the board outline's violet, #6E5E91
constexpr Color CARD{0.99f, 0.98f, 0.96f, 1.0f};
constexpr Color SUNFLOWER{1.0f, 0.82f, 0.25f, 1.0f}; // the focus ring's yellow
constexpr float CARD_RADIUS = 36.0f;
constexpr float TEXT_X = -KeyHelp::WIDTH / 2.0f + 44.0f;
constexpr float ACTION_INDENT = 28.0f;
constexpr float LINE_GAP = 30.0f;      // keys line to action line
constexpr float TITLE_ROOM = 120.0f;   // above the first row
constexpr float FOOT_ROOM = 84.0f;     // below the last row
constexpr float WINDOW_MARGIN = 24.0f; // kept free above and below the card

// A rounded card of any size that stays crisp: four discs at the corners and two bars.
void roundedCard(Node& card, Vec2 size, Color color) {
    const float r = CARD_RADIUS;
    Node* across = image(card, "across", "ui/white", {0.0f, 0.0f}, {size.x, size.y - 2.0f * r});
    Node* down = image(card, "down", "ui/white", {0.0f, 0.0f}, {size.x - 2.0f * r, size.y});
    across->color = down->color = color;
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Node* disc = image(card, "corner" + std::to_string(i++), "ui/disc",
                               {sx * (size.x / 2.0f - r), sy * (size.y / 2.0f - r)}, {2.0f * r, 2.0f * r});
            disc->color = color;
        }
}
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
    height_ = TITLE_ROOM + ROW_HEIGHT * static_cast<float>(rows_.size()) + FOOT_ROOM;
    card_ = root_->addChild("card");
    roundedCard(*card_, {WIDTH, height_}, CARD);
    label(*card_, "title", std::move(title), {0.0f, height_ / 2.0f - 56.0f}, 38.0f, INK);
    Node* accent = image(*card_, "accent", "ui/pill", {0.0f, height_ / 2.0f - 96.0f}, {120.0f, 10.0f});
    accent->color = SUNFLOWER;
    float y = height_ / 2.0f - TITLE_ROOM - 18.0f;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Node* row = card_->addChild("row" + std::to_string(i));
        row->position = {0.0f, y};
        label(*row, "keys", rows_[i].keys, {TEXT_X, 0.0f}, TEXT_SIZE, KEY_INK, TextAlign::Left);
        label(*row, "action", rows_[i].action, {TEXT_X + ACTION_INDENT, -LINE_GAP}, TEXT_SIZE, INK,
              TextAlign::Left);
        y -= ROW_HEIGHT;
    }
    label(*card_, "close", std::move(closeHint), {0.0f, -height_ / 2.0f + 40.0f}, 24.0f, KEY_INK);
}

void KeyHelp::show(const Viewport& viewport) {
    Node* parent = root_->parent();
    if (parent && parent->children().back().get() != root_) root_ = parent->adopt(root_->detach());
    coverWindow(*root_, viewport);
    // The card keeps to the window's height on a short window.
    const float room = viewport.layoutHeight() - 2.0f * WINDOW_MARGIN;
    const float scale = std::min(1.0f, room / height_);
    card_->scale = {scale, scale};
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
