#include "platform/sdl/NodeRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_set>

namespace tangrelle::sdl {

namespace {

constexpr float RAD_TO_DEG = 57.29577951308232f;

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int fontPixelSize(float pixels) {
    const long n = std::lround(pixels);
    return n < 1 ? 0 : static_cast<int>(std::min(n, 1000L));
}

SDL_Rect boxOf(float cx, float cy, float w, float h) {
    const int x0 = static_cast<int>(std::floor(cx - w / 2.0f));
    const int y0 = static_cast<int>(std::floor(cy - h / 2.0f));
    const int x1 = static_cast<int>(std::ceil(cx + w / 2.0f));
    const int y1 = static_cast<int>(std::ceil(cy + h / 2.0f));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// FNV-1a over the bytes of the values that decide a drawing's pixels.
class LookHash {
public:
    template <typename T>
    LookHash& add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) mix(bytes[i]);
        return *this;
    }
    LookHash& add(const std::string& text) {
        add(text.size());
        for (unsigned char c : text) mix(c);
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    void mix(unsigned char c) { h_ = (h_ ^ c) * 0x100000001b3ull; }
    uint64_t h_ = 0xcbf29ce484222325ull;
};

PixelBox pixelBoxOf(float x0, float y0, float x1, float y1) {
    return PixelBox{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
                    static_cast<int>(std::ceil(y1))};
}

PixelBox clipped(PixelBox box, const std::optional<SDL_Rect>& clip) {
    if (!clip) return box;
    box.x0 = std::max(box.x0, clip->x);
    box.y0 = std::max(box.y0, clip->y);
    box.x1 = std::min(box.x1, clip->x + clip->w);
    box.y1 = std::min(box.y1, clip->y + clip->h);
    return box;
}

}  // namespace

NodeRenderer::~NodeRenderer() {
    if (layer_) SDL_DestroyTexture(layer_);
}

void NodeRenderer::setStillLayer(bool on) {
    stillLayerOn_ = on && !software_ && renderer_ && SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    plan_.forget();
}

// Drawing into a translucent layer keeps its colours premultiplied by their cover; laying it
// over the window then adds them to what it leaves of the pixels below.
const SDL_BlendMode NodeRenderer::intoLayer_ = SDL_ComposeCustomBlendMode(
    SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
const SDL_BlendMode NodeRenderer::layerOver_ = SDL_ComposeCustomBlendMode(
    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

void NodeRenderer::drawFrame(const Node* root, const Node* overlay, const Viewport& viewport) {
    batch_.takeRuns();
    calls_ = 0;
    drawScene(root, overlay, viewport);
    flushDraws();
    ++frames_;
    redrawnTotal_ += redrawnPixels_;
}

void NodeRenderer::drawScene(const Node* root, const Node* overlay, const Viewport& viewport) {
    drawn_ = 0;
    fromLayer_ = 0;
    redrawnPixels_ = 0;
    pictures_.beginFrame();
    texts_.beginFrame();
    SDL_SetRenderDrawColor(renderer_, CLEAR_COLOR.r, CLEAR_COLOR.g, CLEAR_COLOR.b, CLEAR_COLOR.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Clearing is a full-window write of its own: not needed when the first thing drawn
    // hides the whole window.
    const bool opaque = root && opensOpaque(*root, viewport);
    items_.clear();
    if (root) gather(*root, viewport, true);
    if (overlay) gather(*overlay, viewport, false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!stillLayerOn_) {
        if (!software_) markHiddenFills(nullptr);
        redrawnPixels_ = static_cast<long>(w) * h;
        shownValid_ = false;
        drawPlain(opaque, nullptr);
        return;
    }
    looks_.clear();
    for (const Item& item : items_) looks_.push_back(item.layer);
    const StillLayerPlan::Frame frame = plan_.plan(looks_);
    const bool layered = frame.layer != StillLayerPlan::Layer::None && readyStillLayer(frame);
    markHiddenFills(layered ? &frame.inLayer : nullptr);
    const auto draw = [&](const SDL_Rect* within) {
        if (layered)
            drawLayered(frame, opaque, within);
        else
            drawPlain(opaque, within);
    };
    std::vector<SDL_Rect> boxes;
    // The drawing calls a part of the window takes: the drawings that touch it (those in the
    // still layer come with its one copy, unless that part draws them again).
    const auto callsWithin = [&](const PixelBox& box) {
        size_t calls = 0;
        if (layered) {
            const LayerShare share = layerShareWithin(frame, box);
            calls = layerDrawnDirectly(frame, share, box) ? share.drawings : 1;
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (!(layered && frame.inLayer[i]) && items_[i].layer.box.overlaps(box)) ++calls;
        return calls;
    };
    if (keepsPixels_ && shownValid_ && w == shownW_ && h == shownH_ && changedBoxes(w, h, callsWithin, boxes)) {
        // Only where this frame differs from the one the window shows (with or without the
        // still layer: a screen with too few still drawings for one gains from this too).
        for (const SDL_Rect& box : boxes) {
            draw(&box);
            redrawnPixels_ += static_cast<long>(box.w) * box.h;
        }
    } else {
        draw(nullptr);
        redrawnPixels_ = static_cast<long>(w) * h;
    }
    shown_ = looks_;
    shownValid_ = true;
    shownW_ = w;
    shownH_ = h;
}

// The frame without the still layer: all of it, or only inside `within`.
void NodeRenderer::drawPlain(bool opaque, const SDL_Rect* within) {
    if (!opaque) clearWithin(within);
    for (const Item& item : items_)
        if (!within || touches(item, *within)) drawItemWithin(item, within);
    setClip(std::nullopt);
}

bool NodeRenderer::touches(const Item& item, const SDL_Rect& within) {
    return item.layer.box.overlaps(PixelBox{within.x, within.y, within.x + within.w, within.y + within.h});
}

// The clear colour over the whole window or inside `within`.
void NodeRenderer::clearWithin(const SDL_Rect* within) {
    setClip(std::nullopt);
    if (within) {
        const SDL_FRect box{static_cast<float>(within->x), static_cast<float>(within->y), static_cast<float>(within->w),
                            static_cast<float>(within->h)};
        fill(box, SDL_BLENDMODE_NONE, CLEAR_COLOR);
    } else {
        flushDraws();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, CLEAR_COLOR.r, CLEAR_COLOR.g, CLEAR_COLOR.b, CLEAR_COLOR.a);
        SDL_RenderClear(renderer_);
    }
}

// The queued draws made, in runs of one texture.
void NodeRenderer::flushDraws() {
    batch_.flush();
    calls_ += batch_.takeRuns();
}

void NodeRenderer::copy(SDL_Texture* texture, const SDL_Rect& dst, SDL_BlendMode blend, SDL_Color mod) {
    DrawBatch::Draw d;
    d.kind = DrawBatch::Kind::Copy;
    d.texture = texture;
    d.blend = blend;
    d.color = mod;
    d.clip = clip_;
    d.dst = dst;
    batch_.add(d);
}

void NodeRenderer::copyF(SDL_Texture* texture, const SDL_FRect& dst, SDL_BlendMode blend, SDL_Color mod) {
    DrawBatch::Draw d;
    d.kind = DrawBatch::Kind::CopyF;
    d.texture = texture;
    d.blend = blend;
    d.color = mod;
    d.clip = clip_;
    d.dstF = dst;
    batch_.add(d);
}

void NodeRenderer::fill(const SDL_FRect& box, SDL_BlendMode blend, SDL_Color color) {
    DrawBatch::Draw d;
    d.kind = DrawBatch::Kind::Fill;
    d.blend = blend;
    d.color = color;
    d.clip = clip_;
    d.dstF = box;
    batch_.add(d);
}

bool NodeRenderer::warmTree(const Node& root, const Viewport& viewport, double budgetMs) {
    warming_ = true;
    warmUntil_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double, std::milli>(budgetMs));
    warmCut_ = false;
    // The gathered drawings' pictures and texts are made here (with the still layer on,
    // gathering has made the texts already: their size places them). The frame's own
    // gathered drawings are kept aside meanwhile.
    std::vector<Item> frameItems;
    frameItems.swap(items_);
    gather(root, viewport, true);
    for (const Item& item : items_) {
        if (warmTimeUp()) break;
        if (item.text) {
            TextCache::Rendered made;
            SDL_FRect where;
            textPlace(*item.node, item.p, made, where);
        } else {
            drawPicture(*item.node, item.p, item.background);
        }
    }
    items_.swap(frameItems);
    warming_ = false;
    return !warmCut_;
}

bool NodeRenderer::warmTimeUp() {
    if (!warmCut_ && std::chrono::steady_clock::now() >= warmUntil_) warmCut_ = true;
    return warmCut_;
}

// The frame with its still layer: what comes before the layer, the layer, what is drawn over
// it; all of it, or only inside `within`.
void NodeRenderer::drawLayered(const StillLayerPlan::Frame& frame, bool opaque, const SDL_Rect* within) {
    if (!frame.opaque && !opaque) clearWithin(within);
    for (size_t i = 0; i < frame.at && i < items_.size(); ++i)
        if (!within || touches(items_[i], *within)) drawItemWithin(items_[i], within);
    setClip(std::nullopt);
    const PixelBox box = within ? PixelBox{within->x, within->y, within->x + within->w, within->y + within->h} : PixelBox{};
    const bool direct = within && layerDrawnDirectly(frame, layerShareWithin(frame, box), box);
    if (!direct) {
        DrawBatch::Draw d;
        d.texture = layer_;
        d.blend = frame.opaque ? SDL_BLENDMODE_NONE : layerOver_;
        d.src = within ? std::optional<SDL_Rect>(*within) : std::nullopt;
        d.dst = within ? *within : SDL_Rect{0, 0, layerW_, layerH_};
        batch_.add(d);
        ++drawn_;
    }
    for (size_t i = frame.at; i < items_.size(); ++i) {
        if (frame.inLayer[i] && !direct)
            ++fromLayer_;
        else if (!within || touches(items_[i], *within))
            drawItemWithin(items_[i], within);
    }
    setClip(std::nullopt);
}

// The drawings of the still layer that touch `box`, and the pixels of `box` they cover
// (counted once per drawing).
NodeRenderer::LayerShare NodeRenderer::layerShareWithin(const StillLayerPlan::Frame& frame, const PixelBox& box) const {
    LayerShare share;
    for (size_t i = frame.at; i < items_.size(); ++i) {
        if (!frame.inLayer[i] || !items_[i].layer.box.overlaps(box)) continue;
        const PixelBox& b = items_[i].layer.box;
        share.pixels += static_cast<long>(std::min(b.x1, box.x1) - std::max(b.x0, box.x0)) *
                        (std::min(b.y1, box.y1) - std::max(b.y0, box.y0));
        ++share.drawings;
    }
    return share;
}

// A translucent layer is blended over every pixel of a changed part; where its drawings
// cover little of that part (a large picture turning under a few small ones), drawing
// them again blends far fewer pixels. An opaque layer also stands in for the clear and the
// background, so it is always copied. Past two fifths of the part, drawing again lost frames
// on the busy play screen (more drawing calls, and parts joined into larger ones).
bool NodeRenderer::layerDrawnDirectly(const StillLayerPlan::Frame& frame, const LayerShare& share, const PixelBox& box) {
    constexpr size_t MOST_DRAWINGS = 24;
    const long area = static_cast<long>(box.x1 - box.x0) * (box.y1 - box.y0);
    return !frame.opaque && share.drawings <= MOST_DRAWINGS && share.pixels * 5 < area * 2;
}

// The boxes of the window where this frame differs from the one it shows: where a drawing
// came, went or changed. false when too much changed for drawing parts to be worth it: a
// part costs what the whole window would per pixel, but its drawings are drawn once more
// for each part.
bool NodeRenderer::changedBoxes(int w, int h, const std::function<size_t(const PixelBox&)>& callsWithin,
                                std::vector<SDL_Rect>& boxes) const {
    // More parts fit the changes more closely, but each draws its drawings once more: parts
    // are joined until their drawing calls fit the budget of a frame.
    constexpr size_t MAX_BOXES = 12;
    constexpr size_t MAX_CALLS = 36;
    std::unordered_set<uint64_t> before, now;
    for (const LayerItem& item : shown_) before.insert(item.look);
    for (const LayerItem& item : looks_) now.insert(item.look);
    if (before.size() != shown_.size() || now.size() != looks_.size()) return false;
    // What stayed must stay in the same order.
    std::vector<uint64_t> keptBefore, keptNow;
    for (const LayerItem& item : shown_)
        if (now.count(item.look)) keptBefore.push_back(item.look);
    for (const LayerItem& item : looks_)
        if (before.count(item.look)) keptNow.push_back(item.look);
    if (keptBefore != keptNow) return false;
    std::vector<PixelBox> changed;
    const PixelBox window{0, 0, w, h};
    const auto add = [&](PixelBox b) {
        b = PixelBox{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
        if (b.overlaps(window)) changed.push_back(b);
    };
    for (const LayerItem& item : shown_)
        if (!now.count(item.look)) add(item.box);
    for (const LayerItem& item : looks_)
        if (!before.count(item.look)) add(item.box);
    const auto join = [](const PixelBox& a, const PixelBox& b) {
        return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    const auto area = [](const PixelBox& b) { return static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0); };
    // Overlapping boxes become one; then the pair that grows least when joined, until few are left.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < changed.size() && !joined; ++i)
            for (size_t j = i + 1; j < changed.size() && !joined; ++j)
                if (changed[i].overlaps(changed[j])) {
                    changed[i] = join(changed[i], changed[j]);
                    changed.erase(changed.begin() + static_cast<long>(j));
                    joined = true;
                }
    }
    const auto calls = [&] {
        size_t n = 0;
        for (const PixelBox& b : changed) n += callsWithin(b);
        return n;
    };
    while (changed.size() > MAX_BOXES || (changed.size() > 1 && calls() > MAX_CALLS)) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < changed.size(); ++i)
            for (size_t j = i + 1; j < changed.size(); ++j) {
                const long growth = area(join(changed[i], changed[j])) - area(changed[i]) - area(changed[j]);
                if (best < 0 || growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        changed[bi] = join(changed[bi], changed[bj]);
        changed.erase(changed.begin() + static_cast<long>(bj));
    }
    long total = 0;
    for (const PixelBox& b : changed) total += area(b);
    if (total * 4 > static_cast<long>(w) * h * 3) return false;
    boxes.clear();
    for (const PixelBox& b : changed) boxes.push_back(SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    return true;
}

void NodeRenderer::drawItemWithin(const Item& item, const SDL_Rect* within) {
    if (!within) {
        drawItem(item);
        return;
    }
    SDL_Rect clip = *within;
    if (item.clip && !SDL_IntersectRect(&*item.clip, within, &clip)) return;
    setClip(clip);
    hidden_ = item.hidden ? &*item.hidden : nullptr;
    if (item.text)
        drawText(*item.node, item.p);
    else
        drawPicture(*item.node, item.p, item.background);
    hidden_ = nullptr;
}

// Makes the still layer's texture ready for the frame, drawing it anew when the plan says
// so; false when there is none (the frame is then drawn in full).
bool NodeRenderer::readyStillLayer(const StillLayerPlan::Frame& frame) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (!layer_ || w != layerW_ || h != layerH_) {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        layerW_ = w;
        layerH_ = h;
        plan_.forget();   // a new texture holds nothing yet
        if (!layer_) {
            stillLayerOn_ = false;
            return false;
        }
        if (frame.layer != StillLayerPlan::Layer::Redraw) return false;
    }
    if (frame.layer != StillLayerPlan::Layer::Redraw) return true;
    setClip(std::nullopt);
    flushDraws();
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        stillLayerOn_ = false;
        plan_.forget();
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame.opaque) {
        // Blending onto an opaque texture gives the same pixels as blending onto the window.
        SDL_SetRenderDrawColor(renderer_, CLEAR_COLOR.r, CLEAR_COLOR.g, CLEAR_COLOR.b, CLEAR_COLOR.a);
    } else {
        // From transparent black, blended so that the colours come out premultiplied.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        blendMode_ = intoLayer_;
    }
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < items_.size(); ++i)
        if (frame.inLayer[i]) drawItem(items_[i]);
    flushDraws();
    blendMode_ = SDL_BLENDMODE_BLEND;
    setClip(std::nullopt);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    ++layerRedraws_;
    return true;
}

void NodeRenderer::drawItem(const Item& item) {
    setClip(item.clip);
    hidden_ = item.hidden ? &*item.hidden : nullptr;
    if (item.text)
        drawText(*item.node, item.p);
    else
        drawPicture(*item.node, item.p, item.background);
    hidden_ = nullptr;
}

// For each opaque plain fill drawn into the window (not into the still layer, whose later
// drawings may move away), the largest part that an opaque picture drawn after it in the
// same pass covers: the result screen's backdrop under its turning sun. What is drawn in
// between is covered there too, so leaving the fill out changes no pixel.
void NodeRenderer::markHiddenFills(const std::vector<bool>* inLayer) {
    const auto inWindowPass = [&](size_t i) { return !inLayer || !(*inLayer)[i]; };
    std::optional<SDL_Rect> largest;   // the largest core of the drawings after i
    long largestArea = 0;
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        item.hidden.reset();
        if (!inWindowPass(i)) continue;
        const bool fill = !item.text && item.node->picture == "ui/white" && item.p.angle == 0.0f &&
                          channel(item.node->color.a) == 255;
        if (fill && largest) item.hidden = largest;
        if (const std::optional<SDL_Rect> core = opaqueCore(item)) {
            const long area = static_cast<long>(core->w) * core->h;
            if (area > largestArea) {
                largest = core;
                largestArea = area;
            }
        }
    }
}

// The window pixels that a picture surely paints with its own opaque pixels (drawn without
// blending): its box less two pixels at each edge, or when turned, the upright square in its
// middle. None for texts, fills, tinted or translucent pictures and the grown background.
std::optional<SDL_Rect> NodeRenderer::opaqueCore(const Item& item) {
    const Node& node = *item.node;
    if (software_ || item.text || item.background || node.picture.empty() || node.picture == "ui/white") return std::nullopt;
    if (channel(node.color.r) != 255 || channel(node.color.g) != 255 || channel(node.color.b) != 255 ||
        channel(node.color.a) != 255)
        return std::nullopt;
    const Placement& p = item.p;
    if (p.w < 8.0f || p.h < 8.0f) return std::nullopt;
    const int rw = PictureCache::rasterSize(p.w), rh = PictureCache::rasterSize(p.h);
    if (!pictures_.get(node.picture, rw, rh).opaque) return std::nullopt;
    float hw = p.w / 2.0f - 2.0f, hh = p.h / 2.0f - 2.0f;
    if (p.angle != 0.0f) {
        const float rad = p.angle / RAD_TO_DEG;
        hw = hh = std::min(p.w, p.h) / 2.0f / (std::fabs(std::cos(rad)) + std::fabs(std::sin(rad))) - 2.0f;
    }
    SDL_Rect core{static_cast<int>(std::ceil(p.cx - hw)), static_cast<int>(std::ceil(p.cy - hh)), 0, 0};
    core.w = static_cast<int>(std::floor(p.cx + hw)) - core.x;
    core.h = static_cast<int>(std::floor(p.cy + hh)) - core.y;
    if (item.clip && !SDL_IntersectRect(&*item.clip, &core, &core)) return std::nullopt;
    if (core.w <= 0 || core.h <= 0) return std::nullopt;
    return core;
}

// Fills `box` but for `hole`: the bands above and below it, and beside it between them.
void NodeRenderer::fillAround(const SDL_FRect& box, const SDL_Rect& hole, SDL_Color color) {
    const float x0 = std::max(box.x, static_cast<float>(hole.x)), x1 = std::min(box.x + box.w, static_cast<float>(hole.x + hole.w));
    const float y0 = std::max(box.y, static_cast<float>(hole.y)), y1 = std::min(box.y + box.h, static_cast<float>(hole.y + hole.h));
    if (x1 <= x0 || y1 <= y0) {
        fill(box, SDL_BLENDMODE_NONE, color);
        return;
    }
    const SDL_FRect parts[4] = {{box.x, box.y, box.w, y0 - box.y},
                                {box.x, y1, box.w, box.y + box.h - y1},
                                {box.x, y0, x0 - box.x, y1 - y0},
                                {x1, y0, box.x + box.w - x1, y1 - y0}};
    for (const SDL_FRect& part : parts)
        if (part.w > 0.0f && part.h > 0.0f) fill(part, SDL_BLENDMODE_NONE, color);
}

void NodeRenderer::setClip(const std::optional<SDL_Rect>& clip) {
    const bool same = clip_.has_value() == clip.has_value() &&
                      (!clip || (clip_->x == clip->x && clip_->y == clip->y && clip_->w == clip->w && clip_->h == clip->h));
    if (same) return;
    clip_ = clip;
    // Queued draws carry their clip to the renderer when they are made.
    if (!batch_.queueing()) SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

void NodeRenderer::gather(const Node& root, const Viewport& viewport, bool isScreenRoot) {
    viewport_ = viewport;
    const float scale = viewport.scale();
    pixelsPerUnit_ = scale > 0.0f ? 1.0f / scale : 1.0f;
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!root.active) return;

    const Transform world = root.localTransform();
    // Whatever is drawn before an opaque cover over the whole window (a fade at full
    // strength, a backdrop) cannot show: nothing is drawn until the topmost such cover.
    cover_ = topmostCover(root, Transform{}, false);
    const Placement p = place(root, world);
    if (!cover_ || cover_ == &root) {
        cover_ = nullptr;
        addItem(root, p, false, false);
        addItem(root, p, true, false);
    }
    bool first = true;
    for (const auto& child : root.children()) {
        gatherNode(*child, world, isScreenRoot && first);
        first = false;
    }
    cover_ = nullptr;
    clip_.reset();
}

const Node* NodeRenderer::topmostCover(const Node& node, const Transform& parentWorld, bool clipped) const {
    if (!node.active) return nullptr;
    const Transform world = parentWorld.then(node.localTransform());
    const Node* found = !clipped && coversWindow(node, parentWorld) ? &node : nullptr;
    for (const auto& child : node.children())
        if (const Node* c = topmostCover(*child, world, clipped || node.clipChildren)) found = c;
    return found;
}

bool NodeRenderer::coversWindow(const Node& node, const Transform& parentWorld) const {
    if (!node.active || node.picture != "ui/white" || channel(node.color.a) != 255) return false;
    const Placement p = place(node, parentWorld.then(node.localTransform()));
    if (p.angle != 0.0f) return false;
    return p.cx - p.w / 2.0f <= 0.0f && p.cy - p.h / 2.0f <= 0.0f && p.cx + p.w / 2.0f >= viewport_.pixelWidth &&
           p.cy + p.h / 2.0f >= viewport_.pixelHeight;
}

NodeRenderer::Placement NodeRenderer::place(const Node& node, const Transform& world) const {
    Placement p;
    const Vec2 pixel = viewport_.toPixel({world.tx, world.ty});
    p.cx = pixel.x;
    p.cy = viewport_.pixelHeight - pixel.y;
    const float sx = std::hypot(world.a, world.b);
    const float sy = std::hypot(world.c, world.d);
    p.w = std::fabs(node.size.x) * sx * pixelsPerUnit_;
    p.h = std::fabs(node.size.y) * sy * pixelsPerUnit_;
    p.scaleY = sy;
    // Split the linear part into a turn and at most one mirror: with a negative determinant
    // the x axis is mirrored when it points left, else the y axis.
    float ax = world.a, ay = world.b;
    if (world.a * world.d - world.b * world.c < 0.0f) {
        if (world.a < 0.0f) {
            p.flip = SDL_FLIP_HORIZONTAL;
            ax = -ax;
            ay = -ay;
        } else {
            p.flip = SDL_FLIP_VERTICAL;
        }
    }
    const float ccw = (sx > 0.0f) ? std::atan2(ay, ax) * RAD_TO_DEG : 0.0f;
    p.angle = std::fabs(ccw) < 0.01f ? 0.0f : -ccw;   // SDL turns clockwise on screen
    return p;
}

void NodeRenderer::gatherNode(const Node& node, const Transform& parentWorld, bool background) {
    if (!node.active) return;
    const Transform world = parentWorld.then(node.localTransform());
    const Placement p = place(node, world);
    if (cover_ == &node) cover_ = nullptr;   // reached: it and all after it show
    if (!cover_) {
        addItem(node, p, false, background);
        addItem(node, p, true, background);
    }
    if (node.children().empty()) return;

    const std::optional<SDL_Rect> saved = clip_;
    if (node.clipChildren) {
        SDL_Rect box = boxOf(p.cx, p.cy, p.w, p.h);
        if (clip_) {
            SDL_Rect both{};
            if (!SDL_IntersectRect(&*clip_, &box, &both)) both = SDL_Rect{0, 0, 0, 0};
            box = both;
        }
        if (box.w <= 0 || box.h <= 0) return;   // nothing of the subtree can show
        clip_ = box;
    }
    for (const auto& child : node.children()) gatherNode(*child, world, false);
    clip_ = saved;
}

void NodeRenderer::addItem(const Node& node, const Placement& p, bool text, bool background) {
    if (text) {
        if (!node.text || node.text->value.empty() || node.text->color.a * node.color.a <= 0.0f) return;
    } else if (node.picture.empty() || node.color.a <= 0.0f || p.w < 0.5f || p.h < 0.5f) {
        return;
    }
    Item item;
    item.node = &node;
    item.text = text;
    item.background = background;
    item.p = p;
    item.clip = clip_;
    if (stillLayerOn_) {
        LookHash look;
        look.add(&node).add(text).add(background).add(pixelsPerUnit_).add(p.cx).add(p.cy).add(p.w).add(p.h).add(p.angle).add(p.flip);
        look.add(p.scaleY).add(node.color.r).add(node.color.g).add(node.color.b).add(node.color.a);
        look.add(clip_.has_value());
        if (clip_) look.add(clip_->x).add(clip_->y).add(clip_->w).add(clip_->h);
        if (text) {
            const Text& t = *node.text;
            look.add(t.value).add(t.size).add(t.color.r).add(t.color.g).add(t.color.b).add(t.color.a).add(t.align);
        } else {
            look.add(node.picture);
        }
        item.layer.look = look.value();
        item.layer.box = clipped(text ? boxOfText(node, p) : boxOfPicture(node, p, background), clip_);
    }
    items_.push_back(std::move(item));
}

// Every pixel the picture may touch: its box as drawn (grown when it is the background),
// turned about its centre.
PixelBox NodeRenderer::boxOfPicture(const Node&, Placement p, bool background) const {
    if (background) growBackground(p);
    const float rad = p.angle / RAD_TO_DEG;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // Whole-pixel drawings are placed on rounded corners and rasterized up to a pixel larger.
    const float hw = (p.w * c + p.h * s) / 2.0f + 1.0f, hh = (p.w * s + p.h * c) / 2.0f + 1.0f;
    return pixelBoxOf(p.cx - hw, p.cy - hh, p.cx + hw, p.cy + hh);
}

PixelBox NodeRenderer::boxOfText(const Node& node, const Placement& p) {
    TextCache::Rendered r;
    SDL_FRect dst{};
    if (!textPlace(node, p, r, dst)) return PixelBox{};
    if (p.angle == 0.0f && p.flip == SDL_FLIP_NONE) return pixelBoxOf(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    // Turned about the anchor: within the circle through the farthest corner.
    const float dx = std::max(std::fabs(dst.x - p.cx), std::fabs(dst.x + dst.w - p.cx));
    const float dy = std::max(std::fabs(dst.y - p.cy), std::fabs(dst.y + dst.h - p.cy));
    const float radius = std::hypot(dx, dy) + 1.0f;
    return pixelBoxOf(p.cx - radius, p.cy - radius, p.cx + radius, p.cy + radius);
}

void NodeRenderer::growBackground(Placement& p) const {
    if (p.angle != 0.0f) return;
    // A full-layout background grows about its centre until it covers the window.
    const float layoutW = Viewport::LAYOUT_WIDTH * pixelsPerUnit_;
    const float layoutH = Viewport::LAYOUT_HEIGHT * pixelsPerUnit_;
    if (p.w >= layoutW - 1.0f && p.h >= layoutH - 1.0f) {
        const float grow = std::max({1.0f, (2.0f * std::max(p.cx, viewport_.pixelWidth - p.cx)) / p.w,
                                     (2.0f * std::max(p.cy, viewport_.pixelHeight - p.cy)) / p.h});
        p.w *= grow;
        p.h *= grow;
    }
}

bool NodeRenderer::opensOpaque(const Node& root, const Viewport& viewport) {
    if (!root.active || !root.picture.empty() || root.children().empty()) return false;
    viewport_ = viewport;
    const float scale = viewport.scale();
    pixelsPerUnit_ = scale > 0.0f ? 1.0f / scale : 1.0f;
    if (topmostCover(root, Transform{}, false)) return true;
    const Transform world = root.localTransform();
    // The background, drawn first, untinted, on whole pixels, from an opaque raster.
    const Node& first = *root.children().front();
    if (!first.active || first.picture.empty() || first.picture == "ui/white" ||
        !(first.color.r >= 1.0f && first.color.g >= 1.0f && first.color.b >= 1.0f && first.color.a >= 1.0f))
        return false;
    Placement p = place(first, world.then(first.localTransform()));
    growBackground(p);
    if (p.angle != 0.0f || p.flip != SDL_FLIP_NONE) return false;
    const int rw = PictureCache::rasterSize(p.w), rh = PictureCache::rasterSize(p.h);
    const long left = std::lround(p.cx - static_cast<float>(rw) / 2.0f);
    const long top = std::lround(p.cy - static_cast<float>(rh) / 2.0f);
    if (left > 0 || top > 0 || left + rw < static_cast<long>(viewport_.pixelWidth) ||
        top + rh < static_cast<long>(viewport_.pixelHeight))
        return false;
    const PictureCache::Picture picture = pictures_.get(first.picture, rw, rh);
    int tw = 0, th = 0;
    return picture.texture && picture.opaque && SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th) == 0 &&
           tw == rw && th == rh;
}

void NodeRenderer::drawPicture(const Node& node, const Placement& placement, bool background) {
    if (node.picture.empty() || node.color.a <= 0.0f) return;
    Placement p = placement;
    if (p.w < 0.5f || p.h < 0.5f) return;
    if (background) growBackground(p);
    const int rw = PictureCache::rasterSize(p.w), rh = PictureCache::rasterSize(p.h);
    // The plain white square looks the same at any size: a small raster stretched over the
    // whole box spares rasterizing full-screen covers pixel by pixel.
    constexpr int FLAT_RASTER = 32;
    const bool flat = node.picture == "ui/white";
    if (warming_) {
        // The raster the draw below asks for (untinted: a tint is baked only once it has
        // been drawn for a few frames); nothing reaches the target.
        if (!(flat && p.angle == 0.0f) && !warmTimeUp())
            pictures_.get(node.picture, flat ? std::min(rw, FLAT_RASTER) : rw, flat ? std::min(rh, FLAT_RASTER) : rh);
        return;
    }
    if (flat && p.angle == 0.0f) {
        // A plain white square is just its colour: a filled rectangle is the cheapest way to
        // draw it (the full-screen covers and backdrops).
        const SDL_Color color{channel(node.color.r), channel(node.color.g), channel(node.color.b), channel(node.color.a)};
        const SDL_FRect box{p.cx - p.w / 2.0f, p.cy - p.h / 2.0f, p.w, p.h};
        if (hidden_ && color.a == 255)
            fillAround(box, *hidden_, color);
        else
            fill(box, color.a == 255 ? SDL_BLENDMODE_NONE : blendMode_, color);
        ++drawn_;
        return;
    }
    const bool upright = p.angle == 0.0f && p.flip == SDL_FLIP_NONE;
    const SDL_Color tint{channel(node.color.r), channel(node.color.g), channel(node.color.b), channel(node.color.a)};
    // On the software renderer, upright pictures may come with their tint baked in; turned
    // ones are tinted as they are drawn (their baked turns are made from the untinted
    // raster). A GPU tints as it draws for free: a baked tint would only rasterize the
    // picture again and part it from the untinted copies it could be drawn with.
    const uint32_t tintCode = (uint32_t{tint.r} << 24) | (uint32_t{tint.g} << 16) | (uint32_t{tint.b} << 8) | tint.a;
    const PictureCache::Picture picture =
        pictures_.get(node.picture, flat ? std::min(rw, FLAT_RASTER) : rw, flat ? std::min(rh, FLAT_RASTER) : rh,
                      software_ && upright && !flat ? tintCode : PictureCache::NO_TINT);
    SDL_Texture* texture = picture.texture;
    if (!texture) return;
    const Uint8 alpha = picture.tinted ? 255 : tint.a;
    const SDL_Color mod = picture.tinted ? SDL_Color{255, 255, 255, 255} : SDL_Color{tint.r, tint.g, tint.b, alpha};
    // An opaque picture drawn at full opacity is copied, not blended (much cheaper for the
    // software renderer's full-screen backgrounds).
    const SDL_BlendMode blend = picture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : blendMode_;
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_SetTextureBlendMode(texture, blend);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (upright && tw == rw && th == rh) {
        // Unscaled on whole pixels: crisp, and the software renderer's fastest path.
        const SDL_Rect dst{static_cast<int>(std::lround(p.cx - static_cast<float>(rw) / 2.0f)),
                           static_cast<int>(std::lround(p.cy - static_cast<float>(rh) / 2.0f)), rw, rh};
        // The software renderer blends (or tints) faster with our own loop; opaque copies
        // stay with it.
        const bool blended = !(picture.opaque && alpha == 255);
        const SDL_Color softMod = picture.tinted ? SDL_Color{255, 255, 255, 255} : tint;
        if (!(software_ && blended && blend_.draw(texture, dst, clip_ ? &*clip_ : nullptr, softMod)))
            copy(texture, dst, blend, mod);
        ++drawn_;
        return;
    }
    const SDL_FRect dst{p.cx - p.w / 2.0f, p.cy - p.h / 2.0f, p.w, p.h};
    if (upright)
        copyF(texture, dst, blend, mod);
    else
        drawTurned(node, texture, tw, th, p, blend);
    ++drawn_;
}

// A turned picture made only of flat shapes, on a GPU renderer, untinted: its triangles
// placed as the textured quad would be (the viewBox over the box), opaque parts drawn
// without blending. False when it is not such a picture.
bool NodeRenderer::drawFlatShapes(const Node& node, const Placement& p, SDL_Color tint) {
    if (!flatShapesOn_ || tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return false;
    const FlatShapes* shapes = pictures_.flatShapes(node.picture);
    if (!shapes) return false;
    const float sx = p.w / shapes->viewWidth(), sy = p.h / shapes->viewHeight();
    const FlatShapes::Mesh& mesh = shapes->meshAt(std::min(sx, sy));
    const float rad = p.angle / RAD_TO_DEG;
    const float c = std::cos(rad), s = std::sin(rad);
    const float fx = (p.flip & SDL_FLIP_HORIZONTAL) ? -sx : sx, fy = (p.flip & SDL_FLIP_VERTICAL) ? -sy : sy;
    const float mx = shapes->viewX() + shapes->viewWidth() / 2.0f, my = shapes->viewY() + shapes->viewHeight() / 2.0f;
    for (const FlatShapes::Part& part : mesh.parts) {
        std::vector<SDL_Vertex>& vertices = batch_.vertexPool();
        std::vector<int>& indices = batch_.indexPool();
        DrawBatch::Draw d;
        d.kind = DrawBatch::Kind::Shapes;
        d.blend = part.blended ? blendMode_ : SDL_BLENDMODE_NONE;
        d.clip = clip_;
        d.firstVertex = vertices.size();
        d.vertexCount = part.vertices.size();
        d.firstIndex = indices.size();
        d.indexCount = part.indices.size();
        for (const SDL_Vertex& v : part.vertices) {
            const float lx = (v.position.x - mx) * fx, ly = (v.position.y - my) * fy;
            vertices.push_back(SDL_Vertex{{p.cx + lx * c - ly * s, p.cy + lx * s + ly * c}, v.color, {0, 0}});
        }
        indices.insert(indices.end(), part.indices.begin(), part.indices.end());
        batch_.add(d);
    }
    return true;
}

// A turned or mirrored picture: small ones come from the cache of baked turns; large ones
// (the result screen's turning background) are drawn as two textured triangles, which the
// software renderer does several times faster than its turned copy.
void NodeRenderer::drawTurned(const Node& node, SDL_Texture* texture, int tw, int th, const Placement& p,
                              SDL_BlendMode blend) {
    const SDL_Color tint{channel(node.color.r), channel(node.color.g), channel(node.color.b),
                         channel(node.color.a)};
    if (!software_) {
        // A GPU turns a texture as cheaply as it copies one: no baked turn (and no switch of
        // render target in the middle of a frame to bake one). One made of flat shapes is
        // cheaper still as plain triangles: no texture is sampled.
        if (drawFlatShapes(node, p, tint)) return;
        DrawBatch::Draw d;
        d.kind = DrawBatch::Kind::Quad;
        d.texture = texture;
        d.blend = blend;
        d.clip = clip_;
        d.quad = texturedQuad(p.cx, p.cy, p.w, p.h, p.angle, p.flip, tint);
        batch_.add(d);
        return;
    }
    const int wholeAngle = static_cast<int>(std::lround(p.angle));
    const TurnedPictureCache::Turned turned =
        turned_.get(node.picture + '|' + std::to_string(tw) + 'x' + std::to_string(th), texture, tw, th,
                    wholeAngle, p.flip);
    if (!turned.texture) {
        if (software_) {
            const SDL_Surface* pixels = pictures_.pixels(node.picture, tw, th);
            if (pixels && turner_.draw(*pixels, p.cx, p.cy, p.w, p.h, p.angle, p.flip, tint)) return;
        }
        drawTexturedQuad(renderer_, texture, p.cx, p.cy, p.w, p.h, p.angle, p.flip, tint);
        return;
    }
    SDL_SetTextureColorMod(turned.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(turned.texture, tint.a);
    SDL_BlendMode turnedBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(turned.texture, &turnedBlend);
    // The baked box is drawn at the scale the picture itself would have been drawn at.
    const float sx = p.w / static_cast<float>(tw), sy = p.h / static_cast<float>(th);
    const float w = static_cast<float>(turned.width) * sx, h = static_cast<float>(turned.height) * sy;
    // Rasterized at the size it is drawn at: the baked box goes on whole pixels, unscaled.
    if (software_ && tw == PictureCache::rasterSize(p.w) && th == PictureCache::rasterSize(p.h)) {
        const SDL_Rect whole{static_cast<int>(std::lround(p.cx - w / 2.0f)), static_cast<int>(std::lround(p.cy - h / 2.0f)),
                             turned.width, turned.height};
        if (blend_.draw(turned.texture, whole, clip_ ? &*clip_ : nullptr, tint)) return;
    }
    const SDL_FRect dst{p.cx - w / 2.0f, p.cy - h / 2.0f, w, h};
    copyF(turned.texture, dst, turnedBlend, tint);
}

// The text's raster and where it goes; false when nothing shows.
bool NodeRenderer::textPlace(const Node& node, const Placement& p, TextCache::Rendered& r, SDL_FRect& dst) {
    if (!node.text || node.text->value.empty()) return false;
    const Text& text = *node.text;
    const float alpha = text.color.a * node.color.a;
    if (alpha <= 0.0f) return false;
    const float exact = text.size * p.scaleY * pixelsPerUnit_;
    const int px = fontPixelSize(exact);
    if (px <= 0) return false;
    const uint32_t rgb = (uint32_t{channel(text.color.r * node.color.r)} << 16) |
                         (uint32_t{channel(text.color.g * node.color.g)} << 8) |
                         uint32_t{channel(text.color.b * node.color.b)};
    if (warming_ && warmTimeUp()) return false;   // made by a later warming call
    r = texts_.get(text.value, px, rgb, text.align);
    if (!r.texture) return false;
    // Drawn unscaled at the font's whole pixel size, on whole pixels: crisp glyphs.
    const float w = static_cast<float>(r.width);
    const float h = static_cast<float>(r.height);
    float left = p.cx - w / 2.0f;
    if (text.align == TextAlign::Left) left = p.cx;
    if (text.align == TextAlign::Right) left = p.cx - w;
    dst = SDL_FRect{std::round(left), std::round(p.cy - h / 2.0f), w, h};
    return true;
}

void NodeRenderer::drawText(const Node& node, const Placement& p) {
    TextCache::Rendered r;
    SDL_FRect dst{};
    if (!textPlace(node, p, r, dst)) return;
    const SDL_Color mod{255, 255, 255, channel(node.text->color.a * node.color.a)};
    if (p.angle == 0.0f && p.flip == SDL_FLIP_NONE) {
        copyF(r.texture, dst, blendMode_, mod);
    } else {
        // Text turns about its anchor, the node's position; mirroring does not apply to text.
        DrawBatch::Draw d;
        d.kind = DrawBatch::Kind::CopyEx;
        d.texture = r.texture;
        d.blend = blendMode_;
        d.color = mod;
        d.clip = clip_;
        d.dstF = dst;
        d.angle = p.angle;
        d.centre = SDL_FPoint{p.cx - dst.x, p.cy - dst.y};
        batch_.add(d);
    }
    ++drawn_;
}

}  // namespace tangrelle::sdl
