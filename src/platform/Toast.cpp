#include "platform/Toast.h"

namespace tangrelle {

void Toast::show(Node& parent, const std::string& name, const std::string& text, const Look& look) {
    remove();
    node_ = parent.addChild(name);
    node_->picture = "ui/pill";
    node_->size = {WIDTH, look.height};
    node_->position = {0, look.y};
    node_->color = {0.2f, 0.2f, 0.24f, OPACITY};
    // On a child of its own: a node's colour tints its text too, and the words stay white.
    Node* words = node_->addChild("text");
    words->setText(text);
    words->text->size = look.textSize;
    words->text->color = {1, 1, 1, 1};
    left_ = look.seconds;
}

void Toast::update(float dt) {
    if (!node_) return;
    left_ -= dt;
    if (left_ <= 0.0f) {
        remove();
        return;
    }
    if (left_ < FADE) {
        node_->color.a = OPACITY * left_ / FADE;
        if (Node* words = node_->find("text")) words->color.a = left_ / FADE;
    }
}

void Toast::remove() {
    if (!node_) return;
    node_->detach();  // the returned ownership is dropped here
    node_ = nullptr;
}

}  // namespace tangrelle
