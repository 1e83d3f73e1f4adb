#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tangrelle::sdl {

// Where a picture turning about its centre changes in the window from one angle to another.
// Turning moves each pixel along its circle about the centre, so a pixel keeps its colour
// wherever the picture is the same all along the arc it turned through: a sun's rays change
// only about their edges, its plain disc between them not at all.
//
// Made once per raster: the picture is cut into rings about its centre and quarter-degree
// sectors, and a ring's sector is plain when every texel that a bilinear lookup anywhere in
// it may read (the texels within a margin of it) has one colour. Texels outside the picture
// count as a colour of their own (they show what lies under it), so near its turned edges
// the parts that change are found too.
class TurnSweep {
public:
    static constexpr int SECTORS = 1440;    // a quarter of a degree each
    static constexpr float RING = 8.0f;     // texels

    // `argb`: width x height pixels, row after row.
    TurnSweep(const uint32_t* argb, int width, int height);

    // Rings [ring0, ring1] (radii [ring0 * RING, (ring1 + 1) * RING) texels from the centre)
    // by sectors [sector0, sector1) (sector1 may pass SECTORS: the part goes on past 0).
    // Angles are those of atan2(y, x) with y down, as SDL turns clockwise on screen.
    struct Part {
        int ring0 = 0, ring1 = 0;
        int sector0 = 0, sector1 = 0;
    };
    // The window's parts where the picture drawn turned by `from` degrees may differ from it
    // drawn turned by `to` (SDL's clockwise degrees, the turn between them under 180).
    std::vector<Part> changed(float from, float to) const;

    int rings() const { return rings_; }
    // A ring's sector of the picture itself (not turned): plain or not.
    bool plain(int ring, int sector) const { return cells_[static_cast<size_t>(ring) * SECTORS + sector].state == PLAIN; }

private:
    enum State : uint8_t { UNSEEN, PLAIN, MIXED };
    struct Cell {
        uint32_t colour = 0;
        bool outside = false;   // of the texels outside the picture
        State state = UNSEEN;
    };
    void see(int ring, int sector, uint32_t colour, bool outside);

    int rings_ = 0;
    std::vector<Cell> cells_;                     // rings_ x SECTORS
    std::vector<std::vector<uint16_t>> mixed_;    // per ring, its sectors that are not plain
};

}  // namespace tangrelle::sdl
