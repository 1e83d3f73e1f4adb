/*
 * Answers fixed questions about the puzzle from two constant tables, one indexed by panel number
 * and one by level. The panel lookups index PANELS after a range check, and a number that fails it
 * gets an empty list, 99 or itself back. Stage numbering adds up STAGE_COUNTS, while board width
 * and the turning flag come from StageRules, whose own code calls back into these panel lookups.
 * Nothing here keeps state between calls; the random source is passed in by the caller.
 */
#include "rules/Const.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "rules/StageRules.h"

namespace tangrelle {

namespace {

struct Offset {
    int dx;
    int dy;
};

struct PanelEntry {
    int shapeClass;
    // Lowest number of the family. The members follow it consecutively, e.g. 10 for panels 10 to
    // 13, and retRotatePanel relies on that run being unbroken.
    int representative;
    int successor;  // next orientation on a tap; the panel itself when it cannot turn
    // How many slots of offsets are real. The unused ones are value-initialised to (0, 0), so
    // reading past this count would list the origin as an extra cell.
    int offsetCount;
    std::array<Offset, 4> offsets;  // cells other than the origin, in catalogue order
};

// Panel number -> shape class, family representative, tap successor and cell offsets
// (dx to the right, dy upward).
constexpr std::array<PanelEntry, Const::PANEL_COUNT> PANELS = {{
    /* 0 */ {0, 0, 0, 0, {}},
    /* 1 */ {1, 1, 2, 1, {{{1, 0}}}},
    /* 2 */ {1, 1, 1, 1, {{{0, 1}}}},
    /* 3 */ {2, 3, 4, 2, {{{1, 0}, {-1, 0}}}},
    /* 4 */ {2, 3, 3, 2, {{{0, 1}, {0, -1}}}},
    /* 5 */ {3, 5, 5, 4, {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}},
    /* 6 */ {4, 6, 7, 3, {{{0, 1}, {-1, 0}, {-1, -1}}}},
    /* 7 */ {4, 6, 6, 3, {{{-1, 0}, {0, -1}, {1, -1}}}},
    /* 8 */ {5, 8, 9, 3, {{{0, 1}, {1, 0}, {1, -1}}}},
    /* 9 */ {5, 8, 8, 3, {{{1, 0}, {0, -1}, {-1, -1}}}},
    /* 10 */ {6, 10, 11, 4, {{{1, 0}, {-1, 0}, {-1, -1}, {-1, 1}}}},
    /* 11 */ {6, 10, 12, 4, {{{0, -1}, {-1, 1}, {0, 1}, {1, 1}}}},
    /* 12 */ {6, 10, 13, 4, {{{-1, 0}, {1, 1}, {1, 0}, {1, -1}}}},
    /* 13 */ {6, 10, 10, 4, {{{0, 1}, {-1, -1}, {0, -1}, {1, -1}}}},
    /* 14 */ {7, 14, 15, 3, {{{0, 1}, {0, -1}, {1, -1}}}},
    /* 15 */ {7, 14, 16, 3, {{{1, 0}, {-1, 0}, {-1, -1}}}},
    /* 16 */ {7, 14, 17, 3, {{{-1, 1}, {0, 1}, {0, -1}}}},
    /* 17 */ {7, 14, 14, 3, {{{-1, 0}, {1, 0}, {1, 1}}}},
    /* 18 */ {8, 18, 19, 3, {{{0, 1}, {0, -1}, {-1, -1}}}},
    /* 19 */ {8, 18, 20, 3, {{{1, 0}, {-1, 0}, {-1, 1}}}},
    /* 20 */ {8, 18, 21, 3, {{{0, 1}, {1, 1}, {0, -1}}}},
    /* 21 */ {8, 18, 18, 3, {{{-1, 0}, {1, 0}, {1, -1}}}},
    /* 22 */ {9, 22, 23, 3, {{{1, 0}, {-1, 0}, {0, 1}}}},
    /* 23 */ {9, 22, 24, 3, {{{1, 0}, {0, 1}, {0, -1}}}},
    /* 24 */ {9, 22, 25, 3, {{{1, 0}, {-1, 0}, {0, -1}}}},
    /* 25 */ {9, 22, 22, 3, {{{-1, 0}, {0, 1}, {0, -1}}}},
    /* 26 */ {10, 26, 26, 3, {{{1, 0}, {1, 1}, {0, 1}}}},
}};

// The counts add up to 750, the value of TOTAL_STAGE_COUNT, so a change here has to be matched
// there.
constexpr std::array<int, Const::CATEGORY_COUNT> STAGE_COUNTS = {10, 10, 25,  25,  100, 100,
                                                                 100, 100, 80, 80, 60,  60};

bool isPanel(int panelNo) { return panelNo >= 0 && panelNo < Const::PANEL_COUNT; }

// Returns -1 for a character that is not a hex digit, which makes ColorConverter reject the colour
// code.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<Vec2> Const::retPanelInfo(int index) {
    std::vector<Vec2> cells;
    if (!isPanel(index)) return cells;
    const PanelEntry& entry = PANELS[static_cast<size_t>(index)];
    cells.reserve(static_cast<size_t>(entry.offsetCount) + 1);  // callers append the origin
    for (int i = 0; i < entry.offsetCount; ++i) {
        const Offset& o = entry.offsets[static_cast<size_t>(i)];
        cells.push_back(Vec2{static_cast<float>(o.dx), static_cast<float>(o.dy)});
    }
    return cells;
}

// The family run is gathered upward from panelNo, e.g. 10 gives 10, 11, 12, 13, while 11 is not a
// representative and stays alone.
int Const::retRotatePanel(int panelNo, Random& random) {
    std::vector<int> choices{panelNo};
    // Only a family's representative opens up the other orientations.
    if (isPanel(panelNo) && henkanPanelB(panelNo) == panelNo) {
        for (int p = panelNo + 1; p < PANEL_COUNT && henkanPanelB(p) == panelNo; ++p) {
            choices.push_back(p);
        }
    }
    // With one choice the random source is not consulted, so panels such as 0, 5 and 26 leave its
    // sequence untouched.
    if (choices.size() == 1) return panelNo;
    int i = random.range(static_cast<int>(choices.size()));
    if (i < 0 || i >= static_cast<int>(choices.size())) i = 0;  // a misbehaving source
    return choices[static_cast<size_t>(i)];
}

int Const::henkanPanelB(int panelNo) {
    return isPanel(panelNo) ? PANELS[static_cast<size_t>(panelNo)].representative : 99;
}

int Const::henkanPanelC(int panelNo) {
    return isPanel(panelNo) ? PANELS[static_cast<size_t>(panelNo)].shapeClass : 99;
}

int Const::tapSuccessor(int panelNo) {
    return isPanel(panelNo) ? PANELS[static_cast<size_t>(panelNo)].successor : panelNo;
}

// "#737373" gives 7 * 16 + 3 = 115 per channel, or about 0.451 after division by 255. A wrong
// length, a missing '#' or a bad digit leaves black, still with the caller's alpha.
Color Const::ColorConverter(const std::string& ColorCode, float alpha) {
    Color color{0.0f, 0.0f, 0.0f, 0.0f};
    if (ColorCode.size() == 7 && ColorCode[0] == '#') {
        int channels[3] = {0, 0, 0};
        bool ok = true;
        for (int c = 0; c < 3 && ok; ++c) {
            int hi = hexDigit(ColorCode[static_cast<size_t>(1 + 2 * c)]);
            int lo = hexDigit(ColorCode[static_cast<size_t>(2 + 2 * c)]);
            // A bad digit makes the channel value meaningless, so the colour is written only once
            // three channels have passed.
            ok = hi >= 0 && lo >= 0;
            channels[c] = hi * 16 + lo;
        }
        if (ok) {
            color.r = static_cast<float>(channels[0]) / 255.0f;
            color.g = static_cast<float>(channels[1]) / 255.0f;
            color.b = static_cast<float>(channels[2]) / 255.0f;
        }
    }
    color.a = alpha;
    return color;
}

int Const::retMondaiCount(int catNo) {
    if (catNo < 0 || catNo >= CATEGORY_COUNT) return 0;
    return STAGE_COUNTS[static_cast<size_t>(catNo)];
}

// Stage 4 of level 3 is numbered 4 + (10 + 10 + 25) + 1 = 50. A negative level skips the loop and
// adds nothing.
int Const::retCurrentMondai(int catNo, int mondaiNo) {
    // Levels past the last add nothing, so the loop never needs to run past them; the sum
    // is taken in 64 bits and saturated so extreme stage indexes cannot overflow.
    int64_t sum = 0;
    for (int i = 0; i < std::min(catNo, static_cast<int>(CATEGORY_COUNT)); ++i) {
        sum += retMondaiCount(i);
    }
    int64_t number = static_cast<int64_t>(mondaiNo) + sum + 1;
    number = std::clamp<int64_t>(number, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max());
    return static_cast<int>(number);
}

bool Const::isClearTweet(int clearCount) {
    if (clearCount == 10 || clearCount == 25 || clearCount == 50 || clearCount == 75) return true;
    // From 100 on each multiple of 50 counts, up to and including 750.
    return clearCount >= 100 && clearCount <= TOTAL_STAGE_COUNT && clearCount % 50 == 0;
}

// A level without a rule reads as not turning.
bool Const::isRotateLevel(int catNo) {
    const std::optional<LevelRule> rule = StageRules::levelRule(catNo);
    return rule && rule->turning;
}

int Const::boardWidth(int catNo) {
    const std::optional<LevelRule> rule = StageRules::levelRule(catNo);
    return rule ? rule->width : 0;
}

}  // namespace tangrelle
