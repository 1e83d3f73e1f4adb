/*
 * Turns a small, strict subset of SVG into triangles that can be drawn at a chosen scale. Parsing
 * reads the text once from front to back and refuses the whole text at the first thing it does not
 * handle; the kept shapes stay in document order, in viewBox units. Building a mesh then turns
 * every shape into a convex polygon, softens its edges over one pixel, and sends cores and fringes
 * through MeshBuilder, which cuts them to the viewBox. The geometry helpers all depend on one
 * winding, positive by signedArea, which decides which side of an edge is inwards. The last mesh
 * built is kept until another scale is asked for.
 */
#include "platform/sdl/FlatShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace tangrelle::sdl {

namespace {

constexpr float PI = 3.14159265358979f;

using Attributes = std::map<std::string, std::string>;

// One element's name and attributes from `<name a="v" ...>`; false when it cannot be read.
bool readTag(const std::string& svg, size_t& at, std::string& name, Attributes& attributes, bool& selfClosing) {
    // `at` stands on the `<`, and moves past the tag only when the tag was read whole; on failure
    // it stays put, though name and attributes may be partly filled.
    size_t i = at + 1;
    const auto space = [&] {
        while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    };
    // A word ends at a space, `=`, `>` or `/`, so `<rect/>` gives the name `rect` and leaves the
    // slash for the loop below.
    const auto word = [&] {
        const size_t start = i;
        while (i < svg.size() && !std::isspace(static_cast<unsigned char>(svg[i])) && svg[i] != '=' && svg[i] != '>' &&
               svg[i] != '/')
            ++i;
        return svg.substr(start, i - start);
    };
    name = word();
    if (name.empty()) return false;
    attributes.clear();
    for (;;) {
        space();
        if (i >= svg.size()) return false;
        if (svg[i] == '>') {
            selfClosing = false;
            at = i + 1;
            return true;
        }
        if (svg[i] == '/') {
            if (i + 1 >= svg.size() || svg[i + 1] != '>') return false;
            selfClosing = true;
            at = i + 2;
            return true;
        }
        const std::string key = word();
        space();
        if (key.empty() || i >= svg.size() || svg[i] != '=') return false;
        ++i;
        space();
        if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return false;
        const char quote = svg[i++];
        const size_t end = svg.find(quote, i);
        if (end == std::string::npos) return false;
        // emplace does not replace an existing key, so an attribute given twice makes the tag
        // unreadable instead of one value winning silently.
        if (!attributes.emplace(key, svg.substr(i, end - i)).second) return false;
        i = end + 1;
    }
}

// Numbers separated by spaces or commas; false on anything else.
bool readNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    for (;;) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        // Reaching the end is success even when nothing was read, so an empty text gives an empty
        // list; callers check the count they need.
        if (!*p) return true;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there. For `10px` it reads 10, then fails
        // on the `p` in the next round, so units are refused; the finite check turns away `inf`
        // and `nan`, which strtof accepts.
        if (end == p || !std::isfinite(v)) return false;
        out.push_back(v);
        p = end;
    }
}

// A missing attribute gives the fallback and counts as success; one that is present must hold
// exactly one number, so neither an empty value nor `1 2` falls back.
bool readNumber(const Attributes& a, const char* key, float fallback, float& out) {
    const auto it = a.find(key);
    if (it == a.end()) {
        out = fallback;
        return true;
    }
    std::vector<float> v;
    if (!readNumbers(it->second, v) || v.size() != 1) return false;
    out = v[0];
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// fill and fill-opacity; `none` set for fill="none".
bool readFill(const Attributes& a, SDL_Color& color, bool& none) {
    none = false;
    // This colour also stays when the fill attribute is missing, and fill-opacity below still
    // applies to it.
    color = SDL_Color{0, 0, 0, 255};   // an SVG shape without a fill is black
    if (const auto it = a.find("fill"); it != a.end()) {
        const std::string& f = it->second;
        if (f == "none") {
            none = true;
            // Returns before fill-opacity is looked at, since an unpainted shape has no use for
            // it.
            return true;
        }
        if (f.size() != 4 && f.size() != 7) return false;
        if (f[0] != '#') return false;
        int digits[6];
        for (size_t i = 1; i < f.size(); ++i)
            if ((digits[i - 1] = hexDigit(f[i])) < 0) return false;
        const bool shortForm = f.size() == 4;
        const auto channel = [&](int k) {
            // A short digit stands for itself doubled, and 17 * d equals 16 * d + d: `#8` per
            // channel gives 136, the same as `88`, and `f` gives 255.
            return static_cast<Uint8>(shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1]);
        };
        color = SDL_Color{channel(0), channel(1), channel(2), 255};
    }
    float opacity = 1;
    if (!readNumber(a, "fill-opacity", 1, opacity)) return false;
    // Opacity is clamped before scaling, so the cast cannot wrap: 0.5 becomes 128, and 3 becomes
    // 255.
    color.a = static_cast<Uint8>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    return true;
}

// Attributes are checked against an allow-list, because an unknown one, such as a transform or a
// stroke, could change the picture; refusing it is better than drawing something different.
bool onlyKeys(const Attributes& a, std::initializer_list<const char*> allowed) {
    for (const auto& entry : a) {
        const std::string& key = entry.first;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == k; })) return false;
    }
    return true;
}

// The shoelace sum. The square (0,0) (1,0) (1,1) (0,1) gives +1 and the same corners in reverse
// give -1; makeConvex uses the sign to choose the winding, and softEdges uses it to notice a
// polygon turned inside out.
float signedArea(const std::vector<SDL_FPoint>& p) {
    float sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const SDL_FPoint& a = p[i];
        const SDL_FPoint& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0f;
}

// Turned so that the inside lies left of each edge; false when not convex or of no area.
bool makeConvex(std::vector<SDL_FPoint>& p) {
    if (p.size() < 3) return false;
    const float area = signedArea(p);
    if (std::fabs(area) < 1e-6f) return false;
    if (area < 0) std::reverse(p.begin(), p.end());
    for (size_t i = 0; i < p.size(); ++i) {
        const SDL_FPoint& a = p[i];
        const SDL_FPoint& b = p[(i + 1) % p.size()];
        const SDL_FPoint& c = p[(i + 2) % p.size()];
        // The cross product of two edges in a row must not be negative, meaning no turn against
        // the winding set above. The small tolerance lets through corners on a straight line and
        // rounding noise.
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-4f) return false;
    }
    return true;
}

// A point of a polygon being clipped, with its colour.
struct Corner {
    float x, y, r, g, b, a;
};

// Colour is interpolated along with position, so a fringe cut by the viewBox keeps the fade it had
// at that place. With t = 0.25, an alpha going from 0 to 255 becomes 63.75; rounding waits until
// the vertex is stored.
Corner mix(const Corner& p, const Corner& q, float t) {
    return Corner{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.r + (q.r - p.r) * t,
                  p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// The part of a convex polygon inside the box (Sutherland-Hodgman, one side at a time).
void clipToBox(std::vector<Corner>& poly, float x0, float y0, float x1, float y1) {
    std::vector<Corner> out;
    // Each call cuts poly by one side and swaps the result back in, so the next side works on what
    // is left. A corner exactly on the side counts as inside. The crossing is computed only when
    // the ends lie on different sides, so its divisor is never zero: cutting at x0 = 0 from x = -2
    // to x = 6 gives t = 2 / 8 = 0.25.
    const auto side = [&](auto inside, auto cross) {
        if (poly.empty()) return;
        out.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Corner& p = poly[i];
            const Corner& q = poly[(i + 1) % poly.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) out.push_back(p);
            if (pin != qin) out.push_back(mix(p, q, cross(p, q)));
        }
        poly.swap(out);
    };
    side([&](const Corner& c) { return c.x >= x0; }, [&](const Corner& p, const Corner& q) { return (x0 - p.x) / (q.x - p.x); });
    side([&](const Corner& c) { return c.x <= x1; }, [&](const Corner& p, const Corner& q) { return (x1 - p.x) / (q.x - p.x); });
    side([&](const Corner& c) { return c.y >= y0; }, [&](const Corner& p, const Corner& q) { return (y0 - p.y) / (q.y - p.y); });
    side([&](const Corner& c) { return c.y <= y1; }, [&](const Corner& p, const Corner& q) { return (y1 - p.y) / (q.y - p.y); });
}

// Where the lines through a (direction da) and b (direction db) meet; `fallback` when they
// run side by side.
SDL_FPoint meet(SDL_FPoint a, SDL_FPoint da, SDL_FPoint b, SDL_FPoint db, SDL_FPoint fallback) {
    // The cross product of the directions is zero for parallel lines, which happens when two edges
    // in a row continue straight on; dividing by it would throw the corner far away.
    const float cross = da.x * db.y - da.y * db.x;
    if (std::fabs(cross) < 1e-9f) return fallback;
    const float t = ((b.x - a.x) * db.y - (b.y - a.y) * db.x) / cross;
    return SDL_FPoint{a.x + da.x * t, a.y + da.y * t};
}

// The polygon with each edge moved inwards by its own distance (outwards when negative).
std::vector<SDL_FPoint> offsetPolygon(const std::vector<SDL_FPoint>& p, const std::vector<float>& by) {
    const size_t n = p.size();
    std::vector<SDL_FPoint> out(n);
    const auto edge = [&](size_t e, SDL_FPoint& at, SDL_FPoint& dir) {
        const SDL_FPoint a = p[e], b = p[(e + 1) % n];
        dir = SDL_FPoint{b.x - a.x, b.y - a.y};
        const float len = std::hypot(dir.x, dir.y);
        // The edge direction turned a quarter, which points inside only for the winding that
        // makeConvex sets. For the edge (0,0) to (10,0) it is (0,1), towards larger y.
        const SDL_FPoint inward{-dir.y / len, dir.x / len};
        at = SDL_FPoint{a.x + inward.x * by[e], a.y + inward.y * by[e]};
    };
    // Corner v of the result is where the moved edges v - 1 and v meet, so it answers to corner v
    // of the input; the fringes rely on this pairing. Moving every side of a 10 by 10 square by 1
    // takes (0,0) to (1,1); with 0 for the left side, it goes to (0,1).
    for (size_t v = 0; v < n; ++v) {
        SDL_FPoint a{}, da{}, b{}, db{};
        edge((v + n - 1) % n, a, da);
        edge(v, b, db);
        out[v] = meet(a, da, b, db, b);
    }
    return out;
}

// Appends to a mesh owned by the caller, which must outlive the builder. Parts are to be drawn in
// their order: a new one starts only when blending changes, so triangles keep the order of the
// shapes while neighbours of one kind share a part.
class MeshBuilder {
public:
    MeshBuilder(FlatShapes::Mesh& mesh, float x0, float y0, float x1, float y1)
        : mesh_(mesh), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {}

    // A convex polygon of corners, clipped to the viewBox, added as a fan.
    void add(std::vector<Corner> poly, bool blended) {
        clipToBox(poly, x0_, y0_, x1_, y1_);
        // Clipping can leave nothing, or only a point or a line; returning before a part is opened
        // keeps empty parts out of the mesh.
        if (poly.size() < 3) return;
        if (mesh_.parts.empty() || mesh_.parts.back().blended != blended) mesh_.parts.push_back(FlatShapes::Part{blended, {}, {}});
        FlatShapes::Part& part = mesh_.parts.back();
        // Indices count from the start of the part, not of the polygon, so the fan is shifted by
        // the vertices already there. Five corners give the triangles (0 1 2) (0 2 3) (0 3 4).
        const int first = static_cast<int>(part.vertices.size());
        for (const Corner& c : poly) {
            const auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            part.vertices.push_back(SDL_Vertex{{c.x, c.y}, {u8(c.r), u8(c.g), u8(c.b), u8(c.a)}, {0, 0}});
        }
        for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
            part.indices.push_back(first);
            part.indices.push_back(first + i);
            part.indices.push_back(first + i + 1);
        }
    }

    // The ring between two convex polygons, `inside` within `outside`, both clipped to the
    // viewBox: opaque, in the outside's colour. Both are walked round the inside's middle
    // in the order of their angles, each step a triangle.
    void addRing(std::vector<Corner> inside, std::vector<Corner> outside) {
        clipToBox(inside, x0_, y0_, x1_, y1_);
        clipToBox(outside, x0_, y0_, x1_, y1_);
        if (outside.size() < 3) return;
        // When the hole lies outside the viewBox, there is nothing to leave out and the whole
        // outside is filled.
        if (inside.size() < 3) {
            add(outside, false);
            return;
        }
        if (mesh_.parts.empty() || mesh_.parts.back().blended) mesh_.parts.push_back(FlatShapes::Part{false, {}, {}});
        FlatShapes::Part& part = mesh_.parts.back();
        const Corner colour = outside[0];
        const auto vertexOf = [&](const Corner& c) {
            const auto u8 = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
            part.vertices.push_back(SDL_Vertex{{c.x, c.y}, {u8(colour.r), u8(colour.g), u8(colour.b), 255}, {0, 0}});
            return static_cast<int>(part.vertices.size()) - 1;
        };
        const auto triangle = [&](const Corner& a, const Corner& b, const Corner& c) {
            part.indices.push_back(vertexOf(a));
            part.indices.push_back(vertexOf(b));
            part.indices.push_back(vertexOf(c));
        };
        // Each inside edge joins the outside corner farthest out across it (so the triangle
        // lies beyond the edge); between two edges' corners, the outside corners in turn
        // join the inside corner the edges share.
        const size_t n = inside.size(), m = outside.size();
        // For each inside edge, the index of the outside corner that lies farthest along the
        // edge's outward direction.
        std::vector<size_t> support(n);
        for (size_t e = 0; e < n; ++e) {
            const Corner& a = inside[e];
            const Corner& b = inside[(e + 1) % n];
            const float nx = b.y - a.y, ny = -(b.x - a.x);   // outwards (the inside lies left)
            size_t best = 0;
            for (size_t k = 1; k < m; ++k)
                if (outside[k].x * nx + outside[k].y * ny > outside[best].x * nx + outside[best].y * ny + 1e-6f) best = k;
            support[e] = best;
        }
        // Start where an edge's corner is reached: ties (an edge along the outside) pick the
        // first corner, and the walk goes round once.
        for (size_t e = 0; e < n; ++e) {
            triangle(inside[e], outside[support[e]], inside[(e + 1) % n]);
            const size_t next = support[(e + 1) % n];
            // Fans round the shared inside corner from one edge's outside corner to the next,
            // wrapping past the end; equal corners give no triangle. A square in a larger square
            // with parallel sides takes four edge triangles and four of these, eight in all.
            for (size_t k = support[e]; k != next; k = (k + 1) % m)
                triangle(inside[(e + 1) % n], outside[k], outside[(k + 1) % m]);
        }
    }

private:
    FlatShapes::Mesh& mesh_;
    float x0_, y0_, x1_, y1_;
};

Corner cornerOf(SDL_FPoint p, SDL_Color c) {
    return Corner{p.x, p.y, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}

}  // namespace

// The position only moves forward, and the two flags keep the order: one svg element, shapes
// inside it, and after its end nothing but spaces, comments and processing instructions. Every
// refusal gives nullopt, so no half-read picture gets out.
std::optional<FlatShapes> FlatShapes::parse(const std::string& svg) {
    FlatShapes out;
    bool inRoot = false, rootClosed = false;
    size_t at = 0;
    std::string name;
    Attributes a;
    std::vector<float> numbers;
    while (at < svg.size()) {
        if (std::isspace(static_cast<unsigned char>(svg[at]))) {
            ++at;
            continue;
        }
        if (svg[at] != '<') return std::nullopt;   // text outside the shapes
        if (svg.compare(at, 4, "<!--") == 0) {
            const size_t end = svg.find("-->", at + 4);
            if (end == std::string::npos) return std::nullopt;
            at = end + 3;
            continue;
        }
        if (svg.compare(at, 2, "<?") == 0) {
            const size_t end = svg.find("?>", at + 2);
            if (end == std::string::npos) return std::nullopt;
            at = end + 2;
            continue;
        }
        if (svg.compare(at, 2, "<!") == 0) return std::nullopt;   // a doctype may declare entities
        if (svg.compare(at, 2, "</") == 0) {
            if (!inRoot || svg.compare(at, 6, "</svg>") != 0) return std::nullopt;
            inRoot = false;
            rootClosed = true;
            at += 6;
            continue;
        }
        bool selfClosing = false;
        if (!readTag(svg, at, name, a, selfClosing)) return std::nullopt;
        if (rootClosed) return std::nullopt;
        if (!inRoot) {
            if (name != "svg" || selfClosing) return std::nullopt;
            if (!onlyKeys(a, {"xmlns", "xmlns:xlink", "version", "width", "height", "viewBox"})) return std::nullopt;
            // The viewBox sets the units when it is given, and width and height are then not read,
            // so `width="24px"` is accepted beside it. Without one they set the size, and must be
            // plain numbers.
            if (const auto vb = a.find("viewBox"); vb != a.end()) {
                if (!readNumbers(vb->second, numbers) || numbers.size() != 4) return std::nullopt;
                out.vx_ = numbers[0];
                out.vy_ = numbers[1];
                out.vw_ = numbers[2];
                out.vh_ = numbers[3];
            } else {
                if (!readNumber(a, "width", 0, out.vw_) || !readNumber(a, "height", 0, out.vh_)) return std::nullopt;
            }
            if (!(out.vw_ > 0 && out.vh_ > 0)) return std::nullopt;
            inRoot = true;
            continue;
        }
        // A shape, which holds nothing: an element inside it (an animation, a title) is
        // not something triangles draw.
        if (!selfClosing) {
            const std::string closing = "</" + name + ">";
            size_t i = at;
            while (i < svg.size() && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
            // Only spaces may stand before the closing tag, whose name must match exactly.
            if (svg.compare(i, closing.size(), closing) != 0) return std::nullopt;
            at = i + closing.size();
        }
        Shape shape;
        bool none = false;
        if (name == "rect") {
            if (!onlyKeys(a, {"id", "x", "y", "width", "height", "fill", "fill-opacity"})) return std::nullopt;
            float x = 0, y = 0, w = 0, h = 0;
            if (!readNumber(a, "x", 0, x) || !readNumber(a, "y", 0, y) || !readNumber(a, "width", 0, w) ||
                !readNumber(a, "height", 0, h))
                return std::nullopt;
            if (w < 0 || h < 0) return std::nullopt;
            // Listed in the winding that makeConvex would give, since width and height are not
            // negative here.
            shape.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            if (w == 0 || h == 0) none = true;   // draws nothing
        } else if (name == "circle") {
            if (!onlyKeys(a, {"id", "cx", "cy", "r", "fill", "fill-opacity"})) return std::nullopt;
            if (!readNumber(a, "cx", 0, shape.centre.x) || !readNumber(a, "cy", 0, shape.centre.y) ||
                !readNumber(a, "r", 0, shape.radius))
                return std::nullopt;
            if (shape.radius < 0) return std::nullopt;
            if (shape.radius == 0) none = true;
        } else if (name == "polygon") {
            if (!onlyKeys(a, {"id", "points", "fill", "fill-opacity"})) return std::nullopt;
            const auto pts = a.find("points");
            if (pts == a.end() || !readNumbers(pts->second, numbers) || numbers.size() % 2 != 0) return std::nullopt;
            for (size_t i = 0; i + 1 < numbers.size(); i += 2) shape.points.push_back({numbers[i], numbers[i + 1]});
            // Besides refusing an unsuitable outline, this may reverse the points, which the
            // offsetting in build needs.
            if (!makeConvex(shape.points)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (!readFill(a, shape.color, none)) return std::nullopt;
        // Unpainted and fully transparent shapes are checked like the rest but not kept, so they
        // cannot stand between a shape and the base in build.
        if (!none && shape.color.a > 0) out.shapes_.push_back(std::move(shape));
    }
    // Text that ends before `</svg>`, including an empty text, is refused.
    if (!rootClosed) return std::nullopt;
    return out;
}

// One mesh is kept, so drawing at a steady scale builds it once. The reference is to that mesh: a
// call with another scale replaces its contents, so it should not be held across calls.
const FlatShapes::Mesh& FlatShapes::meshAt(float pixelsPerUnit) const {
    if (mesh_.pixelsPerUnit != pixelsPerUnit) mesh_ = build(*this, pixelsPerUnit);
    return mesh_;
}

FlatShapes::Mesh FlatShapes::build(const FlatShapes& shapes, float pixelsPerUnit) {
    Mesh mesh;
    mesh.pixelsPerUnit = pixelsPerUnit;
    // Written as a negation so that NaN is caught as well as zero and negative scales; the mesh is
    // then empty but carries the scale asked for.
    if (!(pixelsPerUnit > 0)) return mesh;
    const float x0 = shapes.vx_, y0 = shapes.vy_, x1 = shapes.vx_ + shapes.vw_, y1 = shapes.vy_ + shapes.vh_;
    // Half a pixel on each side of the true edge: at 2 pixels per unit it is 0.25 units.
    const float half = 0.5f / pixelsPerUnit;    // half the soft edge, in units
    const float onEdge = 0.01f / pixelsPerUnit;
    MeshBuilder builder(mesh, x0, y0, x1, y1);

    // The polygons: circles as polygons fine enough that no side strays a fifth of a pixel.
    std::vector<std::vector<SDL_FPoint>> polys;
    for (const Shape& s : shapes.shapes_) {
        if (s.radius <= 0) {
            polys.push_back(s.points);
            continue;
        }
        const float rPixels = s.radius * pixelsPerUnit;
        int n = 12;
        // The middle of a side lies r * (1 - cos(PI / n)) inside the circle; setting that to 0.2
        // pixels and solving for n gives this. A radius of 10 pixels needs 16 sides and one of 100
        // needs 50. At 0.2 pixels or less, the 12 stands and acos is not asked.
        if (rPixels > 0.2f) n = std::clamp(static_cast<int>(std::ceil(PI / std::acos(1.0f - 0.2f / rPixels))), 12, 720);
        std::vector<SDL_FPoint> p;
        for (int i = 0; i < n; ++i) {
            const float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(n);
            p.push_back({s.centre.x + s.radius * std::cos(t), s.centre.y + s.radius * std::sin(t)});
        }
        makeConvex(p);
        polys.push_back(std::move(p));
    }
    // Compares bounding boxes grown by the soft edge, so it errs towards overlap: two circles
    // whose boxes cross only at a corner count as overlapping and are blended, which costs a blend
    // but keeps the colours right.
    const auto boundsOverlap = [&](size_t i, size_t j) {
        const auto bounds = [&](size_t k, float& bx0, float& by0, float& bx1, float& by1) {
            bx0 = by0 = 1e30f;
            bx1 = by1 = -1e30f;
            for (const SDL_FPoint& q : polys[k]) {
                bx0 = std::min(bx0, q.x - half);
                by0 = std::min(by0, q.y - half);
                bx1 = std::max(bx1, q.x + half);
                by1 = std::max(by1, q.y + half);
            }
        };
        float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
        bounds(i, ax0, ay0, ax1, ay1);
        bounds(j, bx0, by0, bx1, by1);
        return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
    };
    // The last opaque shape covering the whole viewBox: nothing before it shows.
    size_t base = shapes.shapes_.size();
    for (size_t i = 0; i < shapes.shapes_.size(); ++i) {
        if (shapes.shapes_[i].color.a != 255 || shapes.shapes_[i].radius > 0) continue;
        const auto& p = polys[i];
        float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
        for (const SDL_FPoint& q : p) {
            px0 = std::min(px0, q.x);
            py0 = std::min(py0, q.y);
            px1 = std::max(px1, q.x);
            py1 = std::max(py1, q.y);
        }
        if (px0 <= x0 && py0 <= y0 && px1 >= x1 && py1 >= y1) base = i;   // a rectangle: its box is itself
    }
    // Soft edges on every side but those along the viewBox's own edges, which the raster
    // cuts hard too; none on a shape too thin for them.
    const auto softEdges = [&](const std::vector<SDL_FPoint>& p) {
        std::vector<float> by(p.size(), half);
        for (size_t e = 0; e < p.size(); ++e) {
            const SDL_FPoint a = p[e], b = p[(e + 1) % p.size()];
            if ((a.x <= x0 + onEdge && b.x <= x0 + onEdge) || (a.x >= x1 - onEdge && b.x >= x1 - onEdge) ||
                (a.y <= y0 + onEdge && b.y <= y0 + onEdge) || (a.y >= y1 - onEdge && b.y >= y1 - onEdge))
                by[e] = 0;
        }
        if (signedArea(offsetPolygon(p, by)) <= 0) std::fill(by.begin(), by.end(), 0.0f);
        return by;
    };
    for (size_t i = base == shapes.shapes_.size() ? 0 : base; i < shapes.shapes_.size(); ++i) {
        const Shape& s = shapes.shapes_[i];
        const std::vector<SDL_FPoint>& p = polys[i];
        // Lying only on the base: drawn opaque in the colours the two blend to.
        bool onBase = i != base && base < shapes.shapes_.size();
        // Only shapes between the base and this one matter, since later ones are painted over it
        // anyway. The first shape after the base has none in between and so is drawn opaque
        // whatever its own opacity.
        for (size_t j = base + 1; onBase && j < i; ++j) onBase = !boundsOverlap(i, j);
        // The outer rim keeps the shape's colour and loses only its alpha, so the fringe fades out
        // without drifting towards another colour.
        SDL_Color inner = s.color, outer = SDL_Color{s.color.r, s.color.g, s.color.b, 0};
        if (onBase) {
            const SDL_Color b = shapes.shapes_[base].color;
            const float t = static_cast<float>(s.color.a) / 255.0f;
            // The blend worked out ahead of drawing: 200 at alpha 128 over 100 gives 150. The base
            // is opaque, so the result is too.
            const auto over = [&](Uint8 top, Uint8 under) {
                return static_cast<Uint8>(std::lround(static_cast<float>(top) * t + static_cast<float>(under) * (1.0f - t)));
            };
            inner = SDL_Color{over(s.color.r, b.r), over(s.color.g, b.g), over(s.color.b, b.b), 255};
            outer = b;
        }
        const bool opaque = inner.a == 255;
        std::vector<float> by = softEdges(p);
        std::vector<SDL_FPoint> in = offsetPolygon(p, by);
        // The hole is the next shape grown to the outer rim of its fringe, by the same softEdges
        // distances used when that shape is drawn, so the two rims coincide. A square from 4 to 8
        // with a half edge of 0.5 leaves a hole from 3.5 to 8.5.
        if (i == base && base + 1 < shapes.shapes_.size()) {
            // The square around the shape lying on it, which is drawn opaque over it: only
            // the ring between them, so that no pixel is filled twice.
            const std::vector<float> nextBy = softEdges(polys[base + 1]);
            std::vector<float> outwards(nextBy.size());
            std::transform(nextBy.begin(), nextBy.end(), outwards.begin(), [](float v) { return -v; });
            std::vector<Corner> hole, square;
            for (const SDL_FPoint& q : offsetPolygon(polys[base + 1], outwards)) hole.push_back(cornerOf(q, inner));
            for (const SDL_FPoint& q : p) square.push_back(cornerOf(q, inner));
            builder.addRing(hole, square);
            continue;
        }
        std::vector<Corner> poly;
        for (const SDL_FPoint& q : in) poly.push_back(cornerOf(q, inner));
        builder.add(poly, !opaque);
        std::vector<float> outwards(by.size());
        std::transform(by.begin(), by.end(), outwards.begin(), [](float v) { return -v; });
        const std::vector<SDL_FPoint> out = offsetPolygon(p, outwards);
        // Over the base both rims are opaque and the fringe can join the core's part; elsewhere
        // the outer rim is transparent, so even an opaque shape needs a blended fringe.
        const bool fringeBlended = !(opaque && outer.a == 255);
        for (size_t e = 0; e < p.size(); ++e) {
            if (by[e] == 0) continue;
            const size_t f = (e + 1) % p.size();
            // A strip from the inset edge to the outset edge. Neighbouring strips share the line
            // between in[f] and out[f], so the corners close without gaps, and the colour halfway
            // across falls on the true edge.
            builder.add({cornerOf(in[e], inner), cornerOf(out[e], outer), cornerOf(out[f], outer), cornerOf(in[f], inner)},
                        fringeBlended);
        }
    }
    return mesh;
}

}  // namespace tangrelle::sdl
