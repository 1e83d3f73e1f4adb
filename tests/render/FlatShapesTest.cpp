// Which SVG pictures can be drawn as flat triangles, and what their triangles cover.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "platform/sdl/FlatShapes.h"

namespace tangrelle::sdl {
namespace {

// The viewBox equals the width and height, so a number in the body is both a user unit and a
// hundredth of the picture's area per square unit. Cases about the root element itself write out
// their own root instead of using this.
std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">" + body + "</svg>";
}

// An empty result and a result without shapes mean different things: the first refuses the
// picture, the second accepts one that draws nothing, as with fill none. Refusal covers the whole
// picture: in the "defs" row a plain rect does not save it.
TEST(FlatShapes, TakesOnlyFlatFilledRectsCirclesAndConvexPolygons) {
    struct Case {
        const char* what;
        std::string text;
        bool eligible;
        // Compared only when the picture is accepted, so the 0 in the refused rows is a filler.
        size_t shapes;
    };
    const Case cases[] = {
        {"rect, circle, polygon", svg("<rect width=\"10\" height=\"10\" fill=\"#FFF7ED\"/><circle cx=\"5\" cy=\"5\" r=\"5\" "
                                      "fill=\"#fff\" fill-opacity=\"0.2\"/><polygon points=\"5,5 12,5 12,7\" fill=\"#FFF6C8\"/>"),
         true, 3},
        {"xml header, comment, explicit close", "<?xml version=\"1.0\"?>\n<!-- sun -->" +
                                                    svg("\n<rect width=\"10\" height=\"10\" fill=\"#000000\"></rect>\n"),
         true, 1},
        {"fill none and zero opacity draw nothing", svg("<rect width=\"4\" height=\"4\" fill=\"none\"/><circle r=\"3\" fill-opacity=\"0\"/>"),
         true, 0},
        {"no viewBox: width and height", "<svg width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"#123\"/></svg>", true, 1},
        {"stroke", svg("<rect width=\"10\" height=\"10\" fill=\"#000\" stroke=\"#fff\"/>"), false, 0},
        {"gradient fill", svg("<rect width=\"10\" height=\"10\" fill=\"url(#g)\"/>"), false, 0},
        {"named colour", svg("<rect width=\"10\" height=\"10\" fill=\"red\"/>"), false, 0},
        {"transform", svg("<rect width=\"10\" height=\"10\" fill=\"#000\" transform=\"rotate(4)\"/>"), false, 0},
        {"rounded rect", svg("<rect width=\"10\" height=\"10\" rx=\"2\" fill=\"#000\"/>"), false, 0},
        {"opacity of the whole shape", svg("<circle r=\"3\" fill=\"#000\" opacity=\"0.5\"/>"), false, 0},
        {"style", svg("<circle r=\"3\" style=\"fill:#000\"/>"), false, 0},
        {"path", svg("<path d=\"M0 0L10 10\"/>"), false, 0},
        {"text", svg("<text x=\"1\" y=\"5\">A</text>"), false, 0},
        {"group", svg("<g><rect width=\"10\" height=\"10\"/></g>"), false, 0},
        {"defs", svg("<defs></defs><rect width=\"10\" height=\"10\"/>"), false, 0},
        {"concave polygon", svg("<polygon points=\"0,0 10,0 5,2 10,10 0,10\" fill=\"#000\"/>"), false, 0},
        {"polygon of no area", svg("<polygon points=\"0,0 5,5 10,10\" fill=\"#000\"/>"), false, 0},
        {"odd point count", svg("<polygon points=\"0,0 5,5 10\" fill=\"#000\"/>"), false, 0},
        {"root with its own opacity", "<svg width=\"8\" height=\"8\" opacity=\"0.5\"><rect width=\"8\" height=\"8\"/></svg>", false, 0},
        {"not closed", "<svg width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/>", false, 0},
        {"a child inside a shape", svg("<rect width=\"10\" height=\"10\"><animate/></rect>"), false, 0},
        {"empty viewBox", "<svg viewBox=\"0 0 0 10\"><rect width=\"8\" height=\"8\"/></svg>", false, 0},
        {"not an svg", "<html></html>", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<FlatShapes> shapes = FlatShapes::parse(c.text);
        // A mismatch here ends the whole test, so the rows after it are not tried; a wrong shape
        // count below lets the loop go on.
        ASSERT_EQ(shapes.has_value(), c.eligible);
        if (shapes) {
            EXPECT_EQ(shapes->shapes().size(), c.shapes);
        }
    }
}

// The root has a viewBox but neither width nor height. Its four numbers all differ, so a mix-up of
// origin and size, or of the two axes, would show.
TEST(FlatShapes, ReadsColoursOpacityAndTheViewBox) {
    const std::optional<FlatShapes> shapes = FlatShapes::parse(
        "<svg viewBox=\"-5 2 20 40\"><circle cx=\"1\" cy=\"2\" r=\"3\" fill=\"#1A2b3C\" fill-opacity=\"0.55\"/>"
        "<rect width=\"1\" height=\"1\" fill=\"#f80\"/></svg>");
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->viewX(), -5);
    EXPECT_EQ(shapes->viewY(), 2);
    EXPECT_EQ(shapes->viewWidth(), 20);
    EXPECT_EQ(shapes->viewHeight(), 40);
    // Shapes keep the document's order, which is also their painting order: the circle is first,
    // the rect second.
    const SDL_Color a = shapes->shapes()[0].color, b = shapes->shapes()[1].color;
    // SDL_Color has no equality operator, and its bytes would print as characters, so the channels
    // are compared as ints. The alpha is 0.55 * 255 = 140.25, stored as 140.
    EXPECT_EQ((std::array<int, 4>{a.r, a.g, a.b, a.a}), (std::array<int, 4>{0x1A, 0x2B, 0x3C, 140}));
    // Each digit of the short form is doubled, so f80 becomes FF 88 00. Without a fill-opacity the
    // alpha is 255.
    EXPECT_EQ((std::array<int, 4>{b.r, b.g, b.b, b.a}), (std::array<int, 4>{0xFF, 0x88, 0x00, 255}));
}

// The triangles' area in viewBox units, by part.
double area(const FlatShapes::Part& part) {
    double sum = 0;
    // Adding 2 to i, rather than taking 2 from the size, keeps an empty index list from wrapping
    // round to a huge unsigned limit.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const SDL_FPoint a = part.vertices[part.indices[i]].position, b = part.vertices[part.indices[i + 1]].position,
                         c = part.vertices[part.indices[i + 2]].position;
        // Half the cross product of two sides. The absolute value makes the winding irrelevant,
        // and it also means that triangles lying over each other add up instead of cancelling, so
        // double cover raises the sum.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    return sum;
}

TEST(FlatShapes, FoldsWhatLiesOnTheOpaqueSquareAndClipsToTheViewBox) {
    // The square, a disc on it, then a ray over the disc running out past the edge.
    const std::optional<FlatShapes> shapes =
        FlatShapes::parse(svg("<rect width=\"10\" height=\"10\" fill=\"#FFF7ED\"/><circle cx=\"5\" cy=\"5\" r=\"5\" "
                              "fill=\"#FFFFFF\" fill-opacity=\"0.2\"/><polygon points=\"5,5 20,4 20,6\" fill=\"#FFF6C8\" "
                              "fill-opacity=\"0.55\"/>"));
    ASSERT_TRUE(shapes);
    // The scale fixes the width of the soft edges: at 10 pixels a unit, half a pixel is 0.05
    // units, the figure used in the blended area below.
    const FlatShapes::Mesh& mesh = shapes->meshAt(10.0f);   // a unit is 10 pixels
    // Square and disc in one opaque part, the ray in one blended part.
    ASSERT_EQ(mesh.parts.size(), 2u);
    // The order of the parts matters: the ray blends with what is already drawn, so the opaque
    // part has to come first.
    EXPECT_FALSE(mesh.parts[0].blended);
    EXPECT_TRUE(mesh.parts[1].blended);
    for (const FlatShapes::Part& part : mesh.parts)
        for (const SDL_Vertex& vertex : part.vertices) {
            // The slack is for float rounding only. Both later shapes test the clipping: the ray's
            // points lie at x = 20, and the disc touches all four sides, so the outer half of its
            // soft edge would reach 10.05.
            EXPECT_GE(vertex.position.x, -1e-4f);
            EXPECT_LE(vertex.position.x, 10.0f + 1e-4f);
            EXPECT_GE(vertex.position.y, -1e-4f);
            EXPECT_LE(vertex.position.y, 10.0f + 1e-4f);
            // This holds for the disc's soft edge too, which therefore has to fade by colour and
            // not by alpha.
            if (!part.blended) {
                EXPECT_EQ(vertex.color.a, 255);
            }
        }
    // The disc is the square's colour and white at 0.2 blended into one colour.
    bool folded = false;
    // Green is 247 * 0.8 + 255 * 0.2 = 248.6, so 249; blue is 237 * 0.8 + 51 = 240.6, so 241; red
    // is 255 in both colours.
    for (const SDL_Vertex& vertex : mesh.parts[0].vertices)
        folded = folded || (vertex.color.r == 255 && vertex.color.g == 249 && vertex.color.b == 241);
    EXPECT_TRUE(folded);
    // Opaque: the square once over, no pixel twice (the ring round the disc, the disc and its
    // soft edge); blended: the ray inside the viewBox (a triangle 5 units long, 2/3 of a unit
    // wide where it leaves) and the outer halves of its soft edges.
    EXPECT_NEAR(area(mesh.parts[0]), 100.0, 0.01);
    // The ray is 2 units wide at x = 20, 15 units from its tip, so 2/3 wide at x = 10. That gives
    // 1.67 for the triangle and 0.5 for two edges 5 long and 0.05 wide, about 2.17 in all.
    EXPECT_NEAR(area(mesh.parts[1]), 5.0 * (2.0 / 3.0) / 2.0 + 2 * 5.0 * 0.05, 0.3);
}

TEST(FlatShapes, KeepsItsMeshUntilTheScaleChanges) {
    const std::optional<FlatShapes> shapes = FlatShapes::parse(svg("<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#000\"/>"));
    ASSERT_TRUE(shapes);
    // The count is copied out as a number, so it stays valid whatever a later call with another
    // scale does to the mesh.
    const size_t small = shapes->meshAt(2.0f).parts.front().vertices.size();
    const FlatShapes::Mesh* first = &shapes->meshAt(2.0f);
    // Addresses are compared, not contents: asking again at the same scale must hand back the same
    // mesh object.
    EXPECT_EQ(&shapes->meshAt(2.0f), first);
    // Drawn larger: a finer circle.
    EXPECT_GT(shapes->meshAt(50.0f).parts.front().vertices.size(), small);
}

}  // namespace
}  // namespace tangrelle::sdl
