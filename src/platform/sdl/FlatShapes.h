#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace tangrelle::sdl {

// A picture made only of flat-filled rectangles, circles and convex polygons, kept as
// shapes so that a GPU can draw it turned as untextured triangles instead of sampling a
// turned texture (sampling is what a software GPU spends most on).
//
// Anything else in the SVG (strokes, gradients, transforms, paths, text, group opacity,
// styles) makes the picture ineligible: it is drawn from its raster as before.
class FlatShapes {
public:
    struct Shape {
        std::vector<SDL_FPoint> points;   // convex, in viewBox units (a circle: none)
        SDL_FPoint centre{};              // circle
        float radius = 0;                 // circle, > 0
        SDL_Color color{0, 0, 0, 255};    // alpha: the fill opacity
    };
    // The shapes of an SVG document, or nothing when it holds anything else.
    static std::optional<FlatShapes> parse(const std::string& svg);

    float viewX() const { return vx_; }
    float viewY() const { return vy_; }
    float viewWidth() const { return vw_; }
    float viewHeight() const { return vh_; }
    const std::vector<Shape>& shapes() const { return shapes_; }

    // Triangles in viewBox units, for drawing `pixelsPerUnit` pixels a unit: every shape
    // clipped to the viewBox, soft edges as a strip about a pixel wide whose alpha goes to 0
    // (none along the viewBox's own edges), and a shape lying wholly on an opaque shape that
    // covers the viewBox folded with it into one opaque colour. Parts are in drawing order;
    // each is drawn opaque or blended.
    struct Part {
        bool blended = false;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    struct Mesh {
        float pixelsPerUnit = 0;
        std::vector<Part> parts;
    };
    // Built once for a scale and kept until a different one is asked for.
    const Mesh& meshAt(float pixelsPerUnit) const;
    static Mesh build(const FlatShapes& shapes, float pixelsPerUnit);

private:
    float vx_ = 0, vy_ = 0, vw_ = 0, vh_ = 0;
    std::vector<Shape> shapes_;
    mutable Mesh mesh_;
};

}  // namespace tangrelle::sdl
