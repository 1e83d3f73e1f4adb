/*
 * Asks fontconfig for a font in two rounds, first the preferred family together with Japanese,
 * then Japanese alone, and hands back the file, face index and family name of the first acceptable
 * answer. Both rounds go through matchJapanese(), which tests the language coverage; only the
 * first round also tests the family name. The configuration is loaded for one search and destroyed
 * when the search returns.
 */
#include "platform/sdl/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tangrelle::sdl {

namespace {

constexpr const char* PREFERRED_FAMILY = "MotoyaLMaru";

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The best match for `query` that really covers Japanese (fontconfig always returns
// something, so the match's language set is checked).
bool matchJapanese(FcConfig* config, const char* query, FontFile& out) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(query)));
    if (!pattern) return false;
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch) return false;

    FcLangSet* langs = nullptr;
    // Only FcLangDifferentLang is refused, so a font listed for Japanese with another territory
    // still passes.
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangDifferentLang)
        return false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FcChar8* family = nullptr;
    FcPatternGetString(match.get(), FC_FAMILY, 0, &family);
    // These strings belong to the match pattern, which is freed on return, so they are copied into
    // `out`.
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    out.family = family ? reinterpret_cast<const char*>(family) : "";
    return true;
}

}  // namespace

bool findJapaneseFont(FontFile& out, std::string& error) {
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        error = "Cannot read the fontconfig configuration";
        return false;
    }
    const std::string preferred = std::string(PREFERRED_FAMILY) + ":lang=ja";
    // fontconfig answers with another family when this one is not installed, hence the name check.
    // On a mismatch `out` already holds that substitute, and the second round overwrites it when
    // it succeeds.
    if (matchJapanese(config.get(), preferred.c_str(), out) &&
        out.family.find(PREFERRED_FAMILY) != std::string::npos)
        return true;
    if (matchJapanese(config.get(), ":lang=ja", out)) return true;
    error = "No font with Japanese glyphs was found (install fonts-motoya-l-maruberi)";
    return false;
}

}  // namespace tangrelle::sdl
