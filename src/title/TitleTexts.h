/*
 * Keeps the title screen's words in two constant tables, English and Japanese, and get returns a
 * reference to one of them. The tables last for the whole run, so callers may keep the reference
 * or its strings and free nothing.
 */
#pragma once

namespace tangrelle {

// Words of the title screen in the player's language.
struct TitleTexts {
    const char* start;
    const char* review;
    const char* other;
    const char* privacy;
    const char* levelsTitle;
    const char* cleared;
    const char* stagesTitle;
    const char* comingSoon;
    const char* tagline;

    static const TitleTexts& get(bool japanese) {
        // Values are matched to the fields by position alone. A new field needs its word at the
        // same place in both tables, since a swapped pair would still compile.
        static constexpr TitleTexts EN{"START",         "Review",  "More apps",
                                       "Privacy",       "Levels",  "Cleared",
                                       "Stages",        "More levels are on the way!",
                                       "Join the pieces at their corners"};
        static constexpr TitleTexts JA{"スタート",         "レビュー", "ほかのアプリ",
                                       "プライバシー",     "レベル",   "クリア",
                                       "ステージ",         "新しいレベルを準備中です！",
                                       "かどだけでつなぐパズル"};
        return japanese ? JA : EN;
    }
};

}  // namespace tangrelle
