/*
 * Collects draws and replays them through the SDL renderer in an order that changes texture, blend
 * mode and clip less often, while draws that touch the same pixels keep their order. add() trims a
 * draw to its clip, records the pixels it may touch and queues it. flush() groups the queue into
 * runs of equal state, asks runOrder() for an order and hands the draws to make(). Without
 * queueing, add() draws at once. Shape vertices and indices sit in shared pools that must outlive
 * the draws pointing into them, so the pools are emptied only after drawing.
 */
#include "platform/sdl/DrawBatch.h"

#include <algorithm>
#include <cmath>

namespace tangrelle::sdl {

namespace {

// Rounds outwards so that partly covered pixels count: 10.2 to 19.5 becomes 10 to 20. Rounding
// inwards could hide an overlap and let two draws swap.
PixelBox outerBox(float x0, float y0, float x1, float y1) {
    return PixelBox{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
                    static_cast<int>(std::ceil(y1))};
}

// The size limit keeps the later cast to int in range; a NaN fails the first comparison.
bool whole(float v) { return v == std::floor(v) && std::fabs(v) < 1e7f; }

bool sameRect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

}  // namespace

// An upright copy or fill cut to its clip, which it then no longer needs; false when
// nothing of it is left. Whole-pixel unscaled copies keep whole texels (the same pixels as
// clipped); a scaled copy becomes a quad whose texture corners follow the cut.
bool DrawBatch::cut(Draw& d) {
    // Dropping the clip is what lets draws from differently clipped areas share a run, because
    // shareRun() compares clips.
    if (!d.clip) return true;
    const SDL_Rect& c = *d.clip;
    if (c.w <= 0 || c.h <= 0) return false;
    const float cx0 = static_cast<float>(c.x), cy0 = static_cast<float>(c.y);
    const float cx1 = static_cast<float>(c.x + c.w), cy1 = static_cast<float>(c.y + c.h);
    switch (d.kind) {
    case Kind::Copy: {
        SDL_Rect inside{};
        if (!SDL_IntersectRect(&d.dst, &c, &inside)) return false;
        if (inside.x == d.dst.x && inside.y == d.dst.y && inside.w == d.dst.w && inside.h == d.dst.h) {
            d.clip.reset();   // inside its clip: the clip changes no pixel
            return true;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(d.texture, nullptr, nullptr, &tw, &th);
        const SDL_Rect src = d.src ? *d.src : SDL_Rect{0, 0, tw, th};
        // The source rectangle holds whole texels, and the cut edge of a scaled copy may fall
        // between two of them.
        if (src.w != d.dst.w || src.h != d.dst.h) return true;   // scaled: stays clipped
        // The source moves by as much as the left and top edges did. With dst.x 10, width 32 and a
        // clip starting at 20, the copy starts 10 texels further in and is 22 wide.
        d.src = SDL_Rect{src.x + inside.x - d.dst.x, src.y + inside.y - d.dst.y, inside.w, inside.h};
        d.dst = inside;
        d.clip.reset();
        return true;
    }
    case Kind::Fill: {
        const float x0 = std::max(d.dstF.x, cx0), y0 = std::max(d.dstF.y, cy0);
        const float x1 = std::min(d.dstF.x + d.dstF.w, cx1), y1 = std::min(d.dstF.y + d.dstF.h, cy1);
        // Edges that only meet leave no area, so the draw is dropped.
        if (x1 <= x0 || y1 <= y0) return false;
        d.dstF = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
        d.clip.reset();
        return true;
    }
    case Kind::CopyF: {
        const SDL_FRect& f = d.dstF;
        const float x0 = std::max(f.x, cx0), y0 = std::max(f.y, cy0);
        const float x1 = std::min(f.x + f.w, cx1), y1 = std::min(f.y + f.h, cy1);
        if (x1 <= x0 || y1 <= y0) return false;
        if (x0 == f.x && y0 == f.y && x1 == f.x + f.w && y1 == f.y + f.h) {
            d.clip.reset();   // inside its clip: the clip changes no pixel
            return true;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(d.texture, nullptr, nullptr, &tw, &th);
        if (whole(f.x) && whole(f.y) && f.w == static_cast<float>(tw) && f.h == static_cast<float>(th)) {
            // Unscaled on whole pixels: a whole-texel part, as a plain copy.
            d.kind = Kind::Copy;
            // The size equals the texture's, so the second pass through cut() takes the unscaled
            // path of Copy and ends there.
            d.dst = SDL_Rect{static_cast<int>(f.x), static_cast<int>(f.y), tw, th};
            d.src.reset();
            return cut(d);
        }
        // The width and height are above zero here, since an empty remainder has already returned.
        // A copy at x 10, 40 wide and cut at 20, starts at u = 10 / 40 = 0.25.
        const float u0 = (x0 - f.x) / f.w, u1 = (x1 - f.x) / f.w;
        const float v0 = (y0 - f.y) / f.h, v1 = (y1 - f.y) / f.h;
        d.kind = Kind::Quad;
        // Corners run round the rectangle from the top left; the index list in make() relies on
        // this order.
        d.quad[0] = SDL_Vertex{{x0, y0}, d.color, {u0, v0}};
        d.quad[1] = SDL_Vertex{{x1, y0}, d.color, {u1, v0}};
        d.quad[2] = SDL_Vertex{{x1, y1}, d.color, {u1, v1}};
        d.quad[3] = SDL_Vertex{{x0, y1}, d.color, {u0, v1}};
        d.clip.reset();
        return true;
    }
    case Kind::CopyEx:
    case Kind::Quad:
    case Kind::Shapes:
        return true;   // turned: the renderer clips it
    }
    return true;
}

// The box may be larger than what is drawn, which at worst costs a merge, but must not be smaller,
// or runOrder() could swap draws that overlap.
PixelBox DrawBatch::boxOf(const Draw& d) const {
    PixelBox box;
    switch (d.kind) {
    case Kind::Copy:
        box = PixelBox{d.dst.x, d.dst.y, d.dst.x + d.dst.w, d.dst.y + d.dst.h};
        break;
    case Kind::CopyF:
    case Kind::Fill:
        box = outerBox(d.dstF.x, d.dstF.y, d.dstF.x + d.dstF.w, d.dstF.y + d.dstF.h);
        break;
    case Kind::CopyEx: {
        // Turned about its centre point: within the circle through the farthest corner.
        const float px = d.dstF.x + d.centre.x, py = d.dstF.y + d.centre.y;
        const float dx = std::max(std::fabs(d.centre.x), std::fabs(d.dstF.w - d.centre.x));
        const float dy = std::max(std::fabs(d.centre.y), std::fabs(d.dstF.h - d.centre.y));
        // The centre is relative to the rectangle's corner. A 40 x 30 picture turned about (20,
        // 15) reaches hypot(20, 15) = 25, plus one pixel of slack.
        const float r = std::hypot(dx, dy) + 1.0f;
        box = outerBox(px - r, py - r, px + r, py + r);
        break;
    }
    case Kind::Quad: {
        float x0 = d.quad[0].position.x, x1 = x0, y0 = d.quad[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : d.quad) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        box = outerBox(x0, y0, x1, y1);
        break;
    }
    case Kind::Shapes: {
        box = PixelBox{0, 0, 0, 0};
        if (d.vertexCount == 0) break;
        const SDL_Vertex* v = pool_.data() + d.firstVertex;
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (size_t i = 1; i < d.vertexCount; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        box = outerBox(x0, y0, x1, y1);
        break;
    }
    }
    // Pixels outside the clip are not touched, so a clip that stayed on the draw narrows its box
    // and leaves fewer draws to wait for.
    if (d.clip) {
        box.x0 = std::max(box.x0, d.clip->x);
        box.y0 = std::max(box.y0, d.clip->y);
        box.x1 = std::min(box.x1, d.clip->x + d.clip->w);
        box.y1 = std::min(box.y1, d.clip->y + d.clip->h);
    }
    return box;
}

bool DrawBatch::shareRun(const Draw& a, const Draw& b) {
    return a.texture == b.texture && a.blend == b.blend && sameRect(a.clip, b.clip);
}

void DrawBatch::add(Draw draw) {
    // Unqueued draws skip cut() and leave clipping to the renderer. Each counts as a run of its
    // own, and the pools can be emptied because nothing queued refers to them.
    if (!queueing_) {
        make(draw);
        ++runsMade_;
        pool_.clear();
        indexPool_.clear();
        return;
    }
    if (!cut(draw)) return;
    // Taken after cut(), which may have changed the kind, the rectangle and the clip that boxOf()
    // reads.
    draw.box = boxOf(draw);
    draws_.push_back(draw);
}

void DrawBatch::flush() {
    if (draws_.empty()) return;
    boxes_.clear();
    runs_.clear();
    for (size_t i = 0; i < draws_.size(); ++i) {
        boxes_.push_back(draws_[i].box);
        // A run is named by the index of its first draw. Comparing with those first draws alone is
        // enough, since all members of a run have equal state.
        size_t run = i;
        for (size_t j = 0; j < i; ++j)
            if (runs_[j] == j && shareRun(draws_[j], draws_[i])) {
                run = j;
                break;
            }
        runs_.push_back(run);
    }
    const std::vector<size_t> order = runOrder(boxes_, runs_);
    for (size_t i : order) make(draws_[i]);
    draws_.clear();
    pool_.clear();
    indexPool_.clear();
    // The last draw may have left its clip set, which would cut whatever is rendered next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    runsMade_ += runsOf(order, runs_);
}

// Repeatedly picks a draw that waits on nothing: first one from the run drawn last, else one from
// a run with no waiting draws, else the earliest. With runs 0, 1, 0 where only draw 2 overlaps
// draw 1, draw 1 goes first because run 0 still has a waiting draw. The order 1, 0, 2 makes two
// runs instead of three.
std::vector<size_t> DrawBatch::runOrder(const std::vector<PixelBox>& boxes, const std::vector<size_t>& runs) {
    const size_t n = boxes.size();
    // What each draw must wait for: the earlier draws that touch its pixels.
    std::vector<size_t> waitsOn(n, 0);
    std::vector<std::vector<size_t>> before(n);   // before[k]: the later draws waiting on k
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < j; ++k)
            if (boxes[k].overlaps(boxes[j])) {
                before[k].push_back(j);
                ++waitsOn[j];
            }
    // Per run: its draws waiting on others.
    std::vector<size_t> waiting(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (waitsOn[i] > 0) ++waiting[runs[i]];
    std::vector<bool> done(n, false);
    std::vector<size_t> order;
    order.reserve(n);
    // Run names are below n, so n matches no run on the first round.
    size_t last = n;   // the run drawn last
    while (order.size() < n) {
        // A draw waits only on earlier ones, so the earliest undone draw is always ready: first
        // gets set and the loop cannot stall.
        size_t pick = n, whole = n, first = n;
        for (size_t i = 0; i < n && pick == n; ++i) {
            if (done[i] || waitsOn[i] > 0) continue;
            if (runs[i] == last) pick = i;
            if (whole == n && waiting[runs[i]] == 0) whole = i;
            if (first == n) first = i;
        }
        if (pick == n) pick = whole != n ? whole : first;
        done[pick] = true;
        order.push_back(pick);
        last = runs[pick];
        // Frees the draws that waited on this one; a run's count drops only when one of its draws
        // has nothing left to wait for.
        for (size_t j : before[pick])
            if (--waitsOn[j] == 0) --waiting[runs[j]];
    }
    return order;
}

size_t DrawBatch::runsOf(const std::vector<size_t>& order, const std::vector<size_t>& runs) {
    size_t count = 0;
    // Counts the changes of run along the order: runs 1, 0, 0 make two.
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || runs[order[i - 1]] != runs[order[i]]) ++count;
    return count;
}

void DrawBatch::make(const Draw& d) {
    // Set for every draw, since the previous one may have had another clip; null turns clipping
    // off.
    SDL_RenderSetClipRect(renderer_, d.clip ? &*d.clip : nullptr);
    switch (d.kind) {
    case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, d.blend);
        SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
        SDL_RenderFillRectF(renderer_, &d.dstF);
        // The blend mode belongs to the renderer and would otherwise carry over to later fills.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    case Kind::Shapes:
        SDL_SetRenderDrawBlendMode(renderer_, d.blend);
        // The vertex pointer starts at this draw's first vertex, so its indices must count from
        // there and not from the start of the pool.
        SDL_RenderGeometry(renderer_, nullptr, pool_.data() + d.firstVertex, static_cast<int>(d.vertexCount),
                           indexPool_.data() + d.firstIndex, static_cast<int>(d.indexCount));
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    case Kind::Quad: {
        // Two triangles that share the diagonal from corner 0 to corner 2.
        static const int corners[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(d.texture, d.blend);
        // The vertex colours carry the tint; the texture's own modulation stays neutral.
        SDL_SetTextureColorMod(d.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(d.texture, 255);
        SDL_RenderGeometry(renderer_, d.texture, d.quad.data(), 4, corners, 6);
        return;
    }
    default:
        break;
    }
    // Blend mode and tint stay on the texture between draws, so they are set each time; a quad,
    // for one, leaves the tint at 255.
    SDL_SetTextureBlendMode(d.texture, d.blend);
    SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(d.texture, d.color.a);
    if (d.kind == Kind::Copy)
        SDL_RenderCopy(renderer_, d.texture, d.src ? &*d.src : nullptr, &d.dst);
    else if (d.kind == Kind::CopyF)
        SDL_RenderCopyF(renderer_, d.texture, nullptr, &d.dstF);
    else
        SDL_RenderCopyExF(renderer_, d.texture, nullptr, &d.dstF, d.angle, &d.centre, SDL_FLIP_NONE);
}

}  // namespace tangrelle::sdl
