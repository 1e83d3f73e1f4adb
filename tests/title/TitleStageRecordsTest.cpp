/*
 * Pins down the title list's texts and per-stage records, mostly as tables of input and expected
 * output. Records are built from a level number, the index of its first stage and the saved
 * progress; countCleared() then reads the finished records. In clearKbn, 0 is not cleared, 1
 * cleared and 2 the latest stage.
 */
#include <gtest/gtest.h>

#include "title/TitleStageRecords.h"

namespace tangrelle {

TEST(TitleTexts, PercentUsesAtMostOneDecimal) {
    struct Case { float value; const char* text; };
    // Rounding comes before a trailing .0 is dropped: 99.96 becomes 100.0 and shows as 100, and
    // 0.04 shows as 0. 12.05f is stored slightly above 12.05, so it goes up to 12.1.
    const Case cases[] = {{0.0f, "0"},     {8.0f, "8"},       {100.0f / 60.0f, "1.7"},
                          {98.3333f, "98.3"}, {99.96f, "100"}, {12.05f, "12.1"},
                          {0.04f, "0"},    {50.0f, "50"}};
    for (const Case& c : cases) EXPECT_EQ(formatPercent(c.value), c.text) << c.value;
}

TEST(TitleTexts, LevelRangeAndClearTexts) {
    EXPECT_EQ(levelRangeText(0), "No.1 - No.10");
    EXPECT_EQ(levelRangeText(11), "No.691 - No.750");
    EXPECT_EQ(levelClearText(1, 60), "1 / 60  (1.7%)");
    // A full count loses the brackets and one of the two spaces.
    EXPECT_EQ(levelClearText(60, 60), "60 / 60 100%");
    EXPECT_EQ(levelClearText(0, 10), "0 / 10  (0%)");
}

TEST(TitleStageRecords, CodesLatestAndBadges) {
    LevelProgress progress;
    progress.clearCodes = {1, 1, 0, 1, 1, 0, 0, 0, 0, 1};
    progress.latest = 5;
    const auto records = buildStageRecords(0, 0, progress);
    ASSERT_EQ(records.size(), 10u);
    // Index 5 has code 0 but is the latest, so it becomes 2; the other entries keep their codes.
    const int kbn[10] = {1, 1, 0, 1, 1, 2, 0, 0, 0, 1};
    // Badge 1 marks the very first stage of level 0; badge 2 falls on the fifth and tenth places.
    const int badge[10] = {1, 0, 0, 0, 2, 0, 0, 0, 0, 2};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(records[static_cast<size_t>(i)].stageIndex, i);
        EXPECT_EQ(records[static_cast<size_t>(i)].stageNo, i);
        EXPECT_EQ(records[static_cast<size_t>(i)].clearKbn, kbn[i]) << i;
        EXPECT_EQ(records[static_cast<size_t>(i)].badgeKbn, badge[i]) << i;
    }
    EXPECT_EQ(countCleared(records), 5);   // the latest one is not counted

    // Another level: no tutorial mark, numbers continue from its first stage.
    const auto other = buildStageRecords(4, 70, progress);
    EXPECT_EQ(other[0].badgeKbn, 0);
    EXPECT_EQ(other[0].stageNo, 70);
    EXPECT_EQ(other[9].stageNo, 79);

    // A completed level (latest -1) has no latest record.
    progress.clearCodes.assign(10, 1);
    progress.latest = -1;
    for (const TitleStageData& d : buildStageRecords(1, 10, progress)) EXPECT_EQ(d.clearKbn, 1);
}

TEST(TitleStageRecords, FirstRunOpensOnlyTheFirstStage) {
    const auto records = buildFirstRunRecords(4, 70);
    ASSERT_EQ(records.size(), 100u);
    EXPECT_EQ(records[0].clearKbn, 2);
    for (size_t i = 1; i < records.size(); ++i) EXPECT_EQ(records[i].clearKbn, 0);
    EXPECT_EQ(records[99].stageNo, 169);
    // This stage is not cleared, so badge 2 follows from the place in the list and not from
    // progress.
    EXPECT_EQ(records[99].badgeKbn, 2);
    EXPECT_EQ(countCleared(records), 0);
}

// The level list's marks: board size 0 for 4 x 4 .. 4 for 8 x 8, 1 where tray panels turn.
TEST(TitleStageRecords, LevelMarks) {
    // The first ten levels come in pairs per size, without and then with turning. Levels 10 and 11
    // break the pattern: both turn, at sizes 3 and 4, so halving the level number would not do.
    const int sizes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 3, 4};
    const int turns[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1};
    for (int cat = 0; cat < 12; ++cat) {
        EXPECT_EQ(levelSizePicture(cat), sizes[cat]) << cat;
        EXPECT_EQ(levelRotatePicture(cat), turns[cat]) << cat;
    }
    for (int cat : {-1, 12}) {
        EXPECT_EQ(levelSizePicture(cat), 0) << cat;
        EXPECT_EQ(levelRotatePicture(cat), 0) << cat;
    }
}

}  // namespace tangrelle
