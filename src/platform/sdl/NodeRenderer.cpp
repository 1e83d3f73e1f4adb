#include "platform/sdl/NodeRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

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

}  // namespace

void NodeRenderer::drawFrame(const Node* root, const Node* overlay, const Viewport& viewport) {
    drawn_ = 0;
    pictures_.beginFrame();
    SDL_SetRenderDrawColor(renderer_, CLEAR_COLOR.r, CLEAR_COLOR.g, CLEAR_COLOR.b, CLEAR_COLOR.a);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Clearing is a full-window write of its own: not needed when the first thing drawn
    // hides the whole window.
    if (!root || !opensOpaque(*root, viewport)) SDL_RenderClear(renderer_);
    if (root) drawTree(*root, viewport, true);
    if (overlay) drawTree(*overlay, viewport, false);
}

bool NodeRenderer::warmTree(const Node& root, const Viewport& viewport, double budgetMs) {
    warming_ = true;
    warmUntil_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double, std::milli>(budgetMs));
    warmCut_ = false;
    const int drawn = drawn_;
    drawTree(root, viewport, true);
    drawn_ = drawn;
    warming_ = false;
    return !warmCut_;
}

bool NodeRenderer::warmTimeUp() {
    if (!warmCut_ && std::chrono::steady_clock::now() >= warmUntil_) warmCut_ = true;
    return warmCut_;
}

void NodeRenderer::drawTree(const Node& root, const Viewport& viewport, bool isScreenRoot) {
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
        drawPicture(root, p, false);
        drawText(root, p);
    }
    bool first = true;
    for (const auto& child : root.children()) {
        drawNode(*child, world, isScreenRoot && first);
        first = false;
    }
    cover_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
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

void NodeRenderer::drawNode(const Node& node, const Transform& parentWorld, bool background) {
    if (!node.active) return;
    const Transform world = parentWorld.then(node.localTransform());
    const Placement p = place(node, world);
    if (cover_ == &node) cover_ = nullptr;   // reached: it and all after it show
    if (!cover_) {
        drawPicture(node, p, background);
        drawText(node, p);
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
        SDL_RenderSetClipRect(renderer_, &*clip_);
    }
    for (const auto& child : node.children()) drawNode(*child, world, false);
    if (node.clipChildren) {
        clip_ = saved;
        SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    }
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
        const Uint8 a = channel(node.color.a);
        SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, channel(node.color.r), channel(node.color.g), channel(node.color.b), a);
        const SDL_FRect box{p.cx - p.w / 2.0f, p.cy - p.h / 2.0f, p.w, p.h};
        SDL_RenderFillRectF(renderer_, &box);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++drawn_;
        return;
    }
    const bool upright = p.angle == 0.0f && p.flip == SDL_FLIP_NONE;
    const SDL_Color tint{channel(node.color.r), channel(node.color.g), channel(node.color.b), channel(node.color.a)};
    // Upright pictures may come with their tint baked in; turned ones are tinted as they are
    // drawn (their baked turns are made from the untinted raster).
    const uint32_t tintCode = (uint32_t{tint.r} << 24) | (uint32_t{tint.g} << 16) | (uint32_t{tint.b} << 8) | tint.a;
    const PictureCache::Picture picture =
        pictures_.get(node.picture, flat ? std::min(rw, FLAT_RASTER) : rw, flat ? std::min(rh, FLAT_RASTER) : rh,
                      upright && !flat ? tintCode : PictureCache::NO_TINT);
    SDL_Texture* texture = picture.texture;
    if (!texture) return;
    const Uint8 alpha = picture.tinted ? 255 : tint.a;
    if (picture.tinted)
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    else
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, alpha);
    // An opaque picture drawn at full opacity is copied, not blended (much cheaper for the
    // software renderer's full-screen backgrounds).
    SDL_SetTextureBlendMode(texture, picture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (upright && tw == rw && th == rh) {
        // Unscaled on whole pixels: crisp, and the software renderer's fastest path.
        const SDL_Rect dst{static_cast<int>(std::lround(p.cx - static_cast<float>(rw) / 2.0f)),
                           static_cast<int>(std::lround(p.cy - static_cast<float>(rh) / 2.0f)), rw, rh};
        // The software renderer blends (or tints) faster with our own loop; opaque copies
        // stay with it.
        const bool blended = !(picture.opaque && alpha == 255);
        const SDL_Color mod = picture.tinted ? SDL_Color{255, 255, 255, 255} : tint;
        if (!(software_ && blended && blend_.draw(texture, dst, clip_ ? &*clip_ : nullptr, mod)))
            SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        ++drawn_;
        return;
    }
    const SDL_FRect dst{p.cx - p.w / 2.0f, p.cy - p.h / 2.0f, p.w, p.h};
    if (upright)
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    else
        drawTurned(node, texture, tw, th, p);
    ++drawn_;
}

// A turned or mirrored picture: small ones come from the cache of baked turns; large ones
// (the result screen's turning background) are drawn as two textured triangles, which the
// software renderer does several times faster than its turned copy.
void NodeRenderer::drawTurned(const Node& node, SDL_Texture* texture, int tw, int th, const Placement& p) {
    const SDL_Color tint{channel(node.color.r), channel(node.color.g), channel(node.color.b),
                         channel(node.color.a)};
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
    SDL_RenderCopyF(renderer_, turned.texture, nullptr, &dst);
}

void NodeRenderer::drawText(const Node& node, const Placement& p) {
    if (!node.text || node.text->value.empty()) return;
    const Text& text = *node.text;
    const float alpha = text.color.a * node.color.a;
    if (alpha <= 0.0f) return;
    const float exact = text.size * p.scaleY * pixelsPerUnit_;
    const int px = fontPixelSize(exact);
    if (px <= 0) return;
    const uint32_t rgb = (uint32_t{channel(text.color.r * node.color.r)} << 16) |
                         (uint32_t{channel(text.color.g * node.color.g)} << 8) |
                         uint32_t{channel(text.color.b * node.color.b)};
    if (warming_) {
        if (!warmTimeUp()) texts_.get(text.value, px, rgb, text.align);
        return;
    }
    const TextCache::Rendered r = texts_.get(text.value, px, rgb, text.align);
    if (!r.texture) return;
    // Drawn unscaled at the font's whole pixel size, on whole pixels: crisp glyphs.
    const float w = static_cast<float>(r.width);
    const float h = static_cast<float>(r.height);
    float left = p.cx - w / 2.0f;
    if (text.align == TextAlign::Left) left = p.cx;
    if (text.align == TextAlign::Right) left = p.cx - w;
    SDL_SetTextureAlphaMod(r.texture, channel(alpha));
    const SDL_FRect dst{std::round(left), std::round(p.cy - h / 2.0f), w, h};
    if (p.angle == 0.0f && p.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, r.texture, nullptr, &dst);
    } else {
        // Text turns about its anchor, the node's position; mirroring does not apply to text.
        const SDL_FPoint centre{p.cx - dst.x, p.cy - dst.y};
        SDL_RenderCopyExF(renderer_, r.texture, nullptr, &dst, p.angle, &centre, SDL_FLIP_NONE);
    }
    ++drawn_;
}

}  // namespace tangrelle::sdl
