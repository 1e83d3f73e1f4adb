/*
 * Drives one screen at a time. Input is only queued and a scene switch only noted; tick() then
 * works through them in a fixed order: ads and store, layout, queued events, the screen's own
 * frame, and last the switch, so a screen that asks for another is not destroyed while its own
 * code runs. The overlay is a second node tree with its own dispatcher, and it outlives the
 * screens. Services must be set before start(), because without them no screen is built.
 */
#include "platform/Director.h"

#include <algorithm>

namespace tangrelle {

Director::Director() = default;

Director::~Director() { stop(); }

void Director::registerScene(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory.
    factories_[name] = std::move(factory);
}

void Director::setServices(Services& services) { services_ = &services; }

void Director::start(const std::string& sceneName) {
    // A switch still pending would otherwise replace the screen built here at the end of the next
    // tick.
    pendingScene_.clear();
    buildScreen(sceneName);
}

// The last request in a frame wins; an empty name counts as no request.
void Director::switchScene(const std::string& sceneName) { pendingScene_ = sceneName; }

void Director::queuePointer(PointerPhase phase, Vec2 pixel) {
    Pending p;
    p.phase = phase;
    p.pixel = pixel;
    pointer_.push_back(p);
}

void Director::queueKey(KeyPress key) {
    Pending p;
    p.isKey = true;
    p.key = key;
    pointer_.push_back(p);
}

void Director::queueWheel(float dy) { wheel_ += dy; }

void Director::stop() {
    input_.reset();
    if (!screen_) return;
    // Routine frames and tween callbacks may refer to the derived screen's members, which
    // go before the Screen base: end them while the whole screen still exists.
    screen_->routines().stopAll();
    screen_->tweens().killAll();
    screen_.reset();
}

void Director::buildScreen(const std::string& name) {
    auto it = factories_.find(name);
    // An unknown name leaves the current screen and sceneName_ as they were.
    if (it == factories_.end() || !services_) {
        if (services_) services_->log.write("Unknown scene: " + name);
        return;
    }
    // The old screen goes first, whole, before the new one is built.
    stop();
    // Between the old screen's end and the new one's construction, so that listeners the new
    // screen adds are kept.
    services_->ads.clearListeners();
    sceneName_ = name;
    screen_ = it->second(*services_, viewport_);
    if (!screen_) return;
    // Noted here so that the next tick does not lay the same shape out a second time.
    laidOut_ = viewport_;
    screen_->relayout();
    screen_->open();
}

void Director::showNotice(const std::string& text) {
    // A notice of several lines grows downwards from the one-line pill, in smaller words.
    const auto breaks = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    // Two line breaks give 84 + 2 * 32 = 148 units. The position passed below drops by half of the
    // extra 64, which keeps the top edge in place for a pill placed by its centre.
    const float height = 84.0f + breaks * NOTICE_LINE_HEIGHT;
    notice_.show(overlay_, "notice", text,
                 {viewport_.top() - NOTICE_BELOW_TOP - (height - 84.0f) / 2, height, breaks > 0 ? 26.0f : 30.0f,
                  NOTICE_SECONDS});
}

void Director::followViewport() {
    if (screen_ && !(viewport_ == laidOut_)) {
        laidOut_ = viewport_;
        screen_->relayout();
    }
    const bool sideways = viewport_.sideways();
    // The notice itself is the paused state, so this branch runs only when the window has just
    // turned.
    if (sideways != paused()) {
        showTurnNotice(sideways);
        // The finger's gesture cannot go on under the notice.
        if (sideways && screen_) input_.cancel(screen_->root(), viewport_, {0.0f, 0.0f});
        if (sideways) overlayInput_.cancel(overlay_, viewport_, {0.0f, 0.0f});
    }
    if (turnNotice_) {
        // Above whatever came on the overlay since (a banner, a toast).
        if (overlay_.children().back().get() != turnNotice_)
            turnNotice_ = overlay_.adopt(turnNotice_->detach());
        // Set on each tick while the notice is up, since the window may be resized while still
        // sideways.
        turnNotice_->size = viewport_.windowSize() + Vec2{4.0f, 4.0f};
        turnNotice_->position = viewport_.windowCentre();
    }
}

void Director::showTurnNotice(bool shown) {
    if (!shown) {
        if (turnNotice_) turnNotice_->detach();
        turnNotice_ = nullptr;
        return;
    }
    const bool japanese = services_ && services_->system.isJapanese();
    Node* cover = overlay_.addChild("turnNotice");
    cover->picture = "ui/white";
    cover->color = Color{0.16f, 0.14f, 0.22f, 0.92f};
    cover->onPointer = [](Node&, const PointerEvent&) { return true; };
    Node* phone = cover->addChild("phone");
    phone->picture = "ui/round";
    phone->size = {90.0f, 150.0f};
    phone->position = {0.0f, 90.0f};
    phone->color = Color{1.0f, 1.0f, 1.0f, 0.9f};
    Node* text = cover->addChild("text");
    text->position = {0.0f, -60.0f};
    text->setText(japanese ? "縦向きにしてお遊びください" : "Turn your phone upright to play");
    text->text->size = 40.0f;
    text->text->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    turnNotice_ = cover;
}

// True means the request was used up, even if nothing visible happened; without a screen it is
// false.
bool Director::back() {
    if (!pendingScene_.empty()) return true;
    if (InputDispatcher::hitTest(overlay_, {0, 0})) return true;
    return screen_ ? screen_->back() : false;
}

Node* Director::overlayCover() {
    Node* hit = InputDispatcher::hitTest(overlay_, viewport_.windowCentre());
    if (!hit) return nullptr;
    while (hit->parent() && hit->parent() != &overlay_) hit = hit->parent();
    // The direct child of the overlay rather than the part under the centre, so that a search from
    // it reaches the whole cover.
    return hit;
}

namespace {
// The first active node named "close" that takes input below `node`.
Node* findCloseButton(Node& node) {
    // Depth first in child order; an inactive node hides everything below it from the search.
    for (const auto& child : node.children()) {
        if (!child->active) continue;
        if (child->name == "close" && child->onPointer) return child.get();
        if (Node* below = findCloseButton(*child)) return below;
    }
    return nullptr;
}
}  // namespace

void Director::deliverKey(const KeyPress& key) {
    // A full-window placeholder on the overlay takes the keys as it takes every touch:
    // Enter, Space or Esc press its close button once it has one.
    if (Node* cover = overlayCover()) {
        // Other keys are swallowed too: the screen under a cover sees none.
        if (key.key != Key::Enter && key.key != Key::Space && key.key != Key::Escape) return;
        Node* close = findCloseButton(*cover);
        if (!close) return;
        // The dispatcher takes window pixels, so the button's layout position is converted back.
        const Vec2 pixel = viewport_.toPixel(close->worldPosition());
        if (screen_) input_.cancel(screen_->root(), viewport_, pixel);
        // Press and release at one point go the way of a real tap, so the button needs no separate
        // key handling.
        overlayInput_.press(overlay_, viewport_, pixel);
        overlayInput_.release(overlay_, viewport_, pixel);
        return;
    }
    if (screen_) screen_->onKey(key);
}

void Director::tick(float dt) {
    ++frames_;
    if (services_) services_->ads.pump(dt);
    notice_.update(dt);
    sinceFlush_ += dt;
    if (services_ && sinceFlush_ >= FLUSH_INTERVAL) {
        // Reset rather than reduced by the interval: a long frame leads to one flush, not several
        // in a row.
        sinceFlush_ = 0.0f;
        services_->store.flush();
    }

    followViewport();
    std::vector<Pending> events;
    // Events queued by a handler during the loop land in the emptied queue and wait for the next
    // tick, so the list being walked does not change.
    events.swap(pointer_);
    if (paused()) {
        // Held sideways: the game waits, the touches go nowhere; the ads keep their clock.
        events.clear();
        wheel_ = 0.0f;
    }
    for (const Pending& e : events) {
        if (e.isKey) {
            deliverKey(e.key);
            if (screen_) screen_->triggers().update();
            continue;
        }
        if (e.phase == PointerPhase::Press) {
            const Vec2 layout = viewport_.toLayout(e.pixel);
            // Decided at the press and kept until the next one: a drag that leaves the overlay
            // still goes to the overlay, and one that began on the screen stays with the screen.
            gestureOnOverlay_ = InputDispatcher::hitTest(overlay_, layout) != nullptr;
            // A new press ends whatever gesture the other tree still had.
            if (gestureOnOverlay_) {
                if (screen_) input_.cancel(screen_->root(), viewport_, e.pixel);
            } else {
                overlayInput_.cancel(overlay_, viewport_, e.pixel);
            }
        }
        if (gestureOnOverlay_) {
            switch (e.phase) {
                case PointerPhase::Press: overlayInput_.press(overlay_, viewport_, e.pixel); break;
                case PointerPhase::Drag: overlayInput_.drag(overlay_, viewport_, e.pixel); break;
                case PointerPhase::Release: overlayInput_.release(overlay_, viewport_, e.pixel); break;
                case PointerPhase::Cancel: overlayInput_.cancel(overlay_, viewport_, e.pixel); break;
            }
        } else if (screen_) {
            Node& root = screen_->root();
            if (e.phase == PointerPhase::Press) screen_->onPointerUsed();
            switch (e.phase) {
                case PointerPhase::Press: input_.press(root, viewport_, e.pixel); break;
                case PointerPhase::Drag: input_.drag(root, viewport_, e.pixel); break;
                case PointerPhase::Release: input_.release(root, viewport_, e.pixel); break;
                case PointerPhase::Cancel: input_.cancel(root, viewport_, e.pixel); break;
            }
        }
        // After each event, not once per frame, so a release in the same frame as its press meets
        // what the press set off.
        if (screen_) screen_->triggers().update();
    }

    if (screen_ && !paused()) {
        if (wheel_ != 0.0f) {
            const float dy = wheel_;
            // Cleared before the call, so wheel movement queued from inside onWheel is kept for
            // the next tick.
            wheel_ = 0.0f;
            screen_->onWheel(dy);
        }
        screen_->update(dt);
        screen_->routines().advance(dt);
        screen_->tweens().advance(dt);
        screen_->triggers().update();
    } else {
        // Dropped, or the next screen would receive the whole saved-up sum at once.
        wheel_ = 0.0f;
    }

    if (!pendingScene_.empty()) {
        const std::string next = pendingScene_;
        // Cleared before building: a switch requested while the new screen opens then stays
        // pending for the next tick.
        pendingScene_.clear();
        buildScreen(next);
    }
}

}  // namespace tangrelle
