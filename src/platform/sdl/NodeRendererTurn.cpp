// The frames where only one large opaque picture turned (the result screen's sun): drawn
// only where turning changed it, and in the boxes of the drawings over it.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl/NodeRenderer.h"

namespace tangrelle::sdl {

namespace {

constexpr float RAD_PER_DEGREE = 3.14159265f / 180.0f;
// A longer turn between two frames (a pause) changes most of the picture: drawn as usual.
constexpr float MOST_TURN = 20.0f;
// Arcs are drawn as straight pieces of at most this many degrees.
constexpr float PIECE_DEGREES = 6.0f;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A corner of a polygon: where it is in the window and where in the texture.
struct Corner {
    float x = 0, y = 0, u = 0, v = 0;
};
// A convex polygon of a few corners (a piece cut by the four edges of a square).
struct Polygon {
    std::array<Corner, 12> corners;
    int size = 0;
    void add(const Corner& c) { corners[static_cast<size_t>(size++)] = c; }
    const Corner& operator[](int i) const { return corners[static_cast<size_t>(i)]; }
};

// The part of a convex polygon where side(corner) >= 0, side being linear.
template <typename Side>
Polygon clippedTo(const Polygon& polygon, Side side) {
    Polygon out;
    for (int i = 0; i < polygon.size; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f) out.add(a);
        if ((sa >= 0.0f) != (sb >= 0.0f)) {
            const float t = sa / (sa - sb);
            out.add(Corner{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
        }
    }
    return out;
}

float areaOf(const Polygon& polygon) {
    float twice = 0.0f;
    for (int i = 0; i < polygon.size; ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0f;
}

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    float area = 0.0f;
    void add(const Polygon& polygon, SDL_Color colour) {
        if (polygon.size < 3) return;
        const int first = static_cast<int>(vertices.size());
        // Cut to the texture's edge, up to rounding: SDL refuses a coordinate past it.
        for (int i = 0; i < polygon.size; ++i) {
            const Corner& c = polygon[i];
            vertices.push_back(SDL_Vertex{{c.x, c.y}, colour, {std::clamp(c.u, 0.0f, 1.0f), std::clamp(c.v, 0.0f, 1.0f)}});
        }
        for (int i = 1; i + 1 < polygon.size; ++i) {
            indices.push_back(first);
            indices.push_back(first + i);
            indices.push_back(first + i + 1);
        }
        area += areaOf(polygon);
    }
};

}  // namespace

const TurnSweep* NodeRenderer::sweepOf(const std::string& picture, int width, int height) {
    const std::string key = picture + '|' + std::to_string(width) + 'x' + std::to_string(height);
    const auto found = sweeps_.find(key);
    if (found != sweeps_.end()) return found->second.get();
    constexpr size_t KEPT = 4;
    if (sweeps_.size() >= KEPT) sweeps_.clear();
    std::unique_ptr<TurnSweep>& sweep = sweeps_[key];   // stays empty when there are no pixels
    SDL_Surface* surface = const_cast<SDL_Surface*>(pictures_.pixels(picture, width, height));
    if (!surface || surface->w != width || surface->h != height || surface->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_LockSurface(surface) != 0)
        return nullptr;
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        std::copy(row, row + width, argb.begin() + static_cast<long>(y) * width);
    }
    SDL_UnlockSurface(surface);
    sweep = std::make_unique<TurnSweep>(argb.data(), width, height);
    return sweep.get();
}

// A frame that differs from the one the window shows only by the turn of one opaque picture
// drawn right over a plain opaque fill: turning changes the picture only where it is not the
// same all along the arcs its pixels turned through (TurnSweep), so only those parts are
// drawn, as pieces of the fill and of the picture that give the same pixels as drawing both
// whole; then the boxes of the drawings over the picture are drawn as a changed part each.
// false when the frame is not such a frame: nothing was drawn.
bool NodeRenderer::drawTurnOnly(const StillLayerPlan::Frame& frame, bool layered, int w, int h,
                                const std::function<size_t(const PixelBox&)>& callsWithin,
                                const std::function<void(const SDL_Rect*)>& draw) {
    if (!keepsPixels_ || !shownValid_ || w != shownW_ || h != shownH_ || looks_.size() != shown_.size()) return false;
    size_t turned = items_.size();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (looks_[i].look == shown_[i].look) continue;
        if (turned != items_.size()) return false;
        turned = i;
    }
    if (turned == items_.size() || items_[turned].unturned != shownUnturned_[turned]) return false;
    const Item& item = items_[turned];
    const Node& node = *item.node;
    const Placement& p = item.p;
    if (item.text || item.background || item.clip || p.flip != SDL_FLIP_NONE || channel(node.color.r) != 255 ||
        channel(node.color.g) != 255 || channel(node.color.b) != 255 || channel(node.color.a) != 255)
        return false;
    const float from = shownAngles_[turned], to = p.angle;
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    if (std::fabs(turn) > MOST_TURN) return false;
    const int rw = PictureCache::rasterSize(p.w), rh = PictureCache::rasterSize(p.h);
    const float scale = p.w / static_cast<float>(rw);
    if (std::fabs(p.h / static_cast<float>(rh) - scale) > 0.01f * scale) return false;
    const PictureCache::Picture picture = pictures_.get(node.picture, rw, rh);
    int tw = 0, th = 0;
    if (!picture.texture || !picture.opaque || SDL_QueryTexture(picture.texture, nullptr, nullptr, &tw, &th) != 0 ||
        tw != rw || th != rh)
        return false;
    const TurnSweep* sweep = sweepOf(node.picture, rw, rh);
    if (!sweep) return false;
    // Every pixel the picture may cover at any angle, and the pieces below may reach.
    const float reach = static_cast<float>(sweep->rings()) * TurnSweep::RING * scale / std::cos(PIECE_DEGREES / 2.0f * RAD_PER_DEGREE) + 2.0f;
    const PixelBox window{0, 0, w, h};
    PixelBox circle{static_cast<int>(std::floor(p.cx - reach)), static_cast<int>(std::floor(p.cy - reach)),
                    static_cast<int>(std::ceil(p.cx + reach)), static_cast<int>(std::ceil(p.cy + reach))};
    circle = PixelBox{std::max(circle.x0, 0), std::max(circle.y0, 0), std::min(circle.x1, w), std::min(circle.y1, h)};
    if (!circle.overlaps(window)) return false;
    // Under it, one plain opaque fill over all of that (the backdrop).
    size_t fill = items_.size();
    for (size_t i = 0; i < turned; ++i) {
        if (!items_[i].layer.box.overlaps(circle)) continue;
        if (fill != items_.size()) return false;
        fill = i;
    }
    if (fill == items_.size()) return false;
    const Item& under = items_[fill];
    const PixelBox& ub = under.layer.box;
    if (under.text || under.clip || under.node->picture != "ui/white" || under.p.angle != 0.0f ||
        channel(under.node->color.a) != 255 || ub.x0 > circle.x0 || ub.y0 > circle.y0 || ub.x1 < circle.x1 ||
        ub.y1 < circle.y1)
        return false;
    if (layered && (frame.inLayer[fill] || frame.inLayer[turned])) return false;

    // The pieces: a ring's arc as straight pieces whose outer edge passes outside the arc. The
    // picture's pieces are cut to its turned square (in texture space, where it is upright);
    // the fill's are drawn beyond the circle inside the square, where the picture may leave.
    const float rad = p.angle * RAD_PER_DEGREE;
    const float c = std::cos(rad), s = std::sin(rad);
    const auto corner = [&](float radius, float degrees) {
        const float a = degrees * RAD_PER_DEGREE;
        const float dx = radius * std::cos(a), dy = radius * std::sin(a);
        // Back to the upright picture: turned the other way (see drawTexturedQuad).
        const float lx = dx * c + dy * s, ly = -dx * s + dy * c;
        return Corner{p.cx + dx, p.cy + dy, lx / p.w + 0.5f, ly / p.h + 0.5f};
    };
    const float inscribed = std::min(p.w, p.h) / 2.0f;
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color fillColour{channel(under.node->color.r), channel(under.node->color.g), channel(under.node->color.b), 255};
    Mesh pictureMesh, fillMesh;
    const float sectorDegrees = 360.0f / static_cast<float>(TurnSweep::SECTORS);
    for (const TurnSweep::Part& part : sweep->changed(from, to)) {
        const float inner = std::max(0.0f, static_cast<float>(part.ring0) * TurnSweep::RING * scale - 0.5f);
        const float outer = static_cast<float>(part.ring1 + 1) * TurnSweep::RING * scale + 0.5f;
        const float a0 = static_cast<float>(part.sector0) * sectorDegrees, a1 = static_cast<float>(part.sector1) * sectorDegrees;
        const int pieces = std::max(1, static_cast<int>(std::ceil((a1 - a0) / PIECE_DEGREES)));
        for (int k = 0; k < pieces; ++k) {
            const float b0 = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(pieces);
            const float b1 = a0 + (a1 - a0) * static_cast<float>(k + 1) / static_cast<float>(pieces);
            const float out = outer / std::cos((b1 - b0) / 2.0f * RAD_PER_DEGREE);
            const auto piece = [&](float start) {
                Polygon polygon;
                polygon.add(corner(start, b0));
                polygon.add(corner(out, b0));
                polygon.add(corner(out, b1));
                if (start > 0.0f) polygon.add(corner(start, b1));
                return polygon;
            };
            const Polygon whole = piece(inner);
            float x0 = whole[0].x, x1 = x0, y0 = whole[0].y, y1 = y0;
            for (int i = 1; i < whole.size; ++i) {
                x0 = std::min(x0, whole[i].x);
                x1 = std::max(x1, whole[i].x);
                y0 = std::min(y0, whole[i].y);
                y1 = std::max(y1, whole[i].y);
            }
            if (x1 < 0.0f || y1 < 0.0f || x0 > static_cast<float>(w) || y0 > static_cast<float>(h)) continue;   // off the window
            Polygon drawn = clippedTo(whole, [](const Corner& q) { return q.u; });
            drawn = clippedTo(drawn, [](const Corner& q) { return 1.0f - q.u; });
            drawn = clippedTo(drawn, [](const Corner& q) { return q.v; });
            drawn = clippedTo(drawn, [](const Corner& q) { return 1.0f - q.v; });
            pictureMesh.add(drawn, white);
            if (outer > inscribed - 2.0f) {
                // Beyond each edge of the square (cut as the picture's own piece is).
                fillMesh.add(clippedTo(whole, [](const Corner& q) { return -q.u; }), fillColour);
                fillMesh.add(clippedTo(whole, [](const Corner& q) { return q.u - 1.0f; }), fillColour);
                fillMesh.add(clippedTo(whole, [](const Corner& q) { return -q.v; }), fillColour);
                fillMesh.add(clippedTo(whole, [](const Corner& q) { return q.v - 1.0f; }), fillColour);
            }
        }
    }
    setClip(std::nullopt);
    if (!fillMesh.indices.empty()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, nullptr, fillMesh.vertices.data(), static_cast<int>(fillMesh.vertices.size()),
                           fillMesh.indices.data(), static_cast<int>(fillMesh.indices.size()));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++drawn_;
    }
    if (!pictureMesh.indices.empty()) {
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture.texture, 255);
        SDL_RenderGeometry(renderer_, picture.texture, pictureMesh.vertices.data(), static_cast<int>(pictureMesh.vertices.size()),
                           pictureMesh.indices.data(), static_cast<int>(pictureMesh.indices.size()));
        ++drawn_;
    }
    redrawnPixels_ = std::lround(pictureMesh.area + fillMesh.area);
    // The drawings over the picture, each in its box, drawn whole there after the pieces.
    std::vector<PixelBox> over;
    for (size_t i = turned + 1; i < items_.size(); ++i) {
        const PixelBox& b = items_[i].layer.box;
        if (!b.overlaps(circle)) continue;
        over.push_back(PixelBox{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)});
    }
    joinBoxes(over, callsWithin);
    for (const PixelBox& b : over) {
        const SDL_Rect box{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        draw(&box);
        redrawnPixels_ += static_cast<long>(box.w) * box.h;
    }
    return true;
}

}  // namespace tangrelle::sdl
