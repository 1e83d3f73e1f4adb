/*
 * Connects the game's platform interfaces to SDL's clipboard and locale calls, the C++ file
 * streams and the C clock. A link passes from openUrl into links_, and a failure comes back
 * through the callback given in the constructor, first to the log and then to the fallback if one
 * was set. Shared text goes through the System reference to the clipboard, and a toast then
 * reports it on the overlay, which must be set beforehand for the toast to appear. A pasted code
 * waits in pending_ between askForCode and takeCode.
 */
#include "platform/sdl/SdlServices.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

namespace tangrelle::sdl {

// The third character is checked so that a longer language code such as "jav" is refused while
// "ja_JP.UTF-8" passes at its underscore. The comparison is case-sensitive.
bool localeIsJapanese(const std::string& locale) {
    return locale.size() >= 2 && locale[0] == 'j' && locale[1] == 'a' &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.');
}

bool detectJapanese(std::optional<bool> flag) {
    if (flag) return *flag;
    // The language strings belong to the block SDL returns, so the answer is worked out before
    // SDL_free. LANG is consulted when SDL returns no list, not when the first locale is another
    // language.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        const bool ja = locales[0].language && localeIsJapanese(locales[0].language);
        SDL_free(locales);
        return ja;
    }
    const char* lang = std::getenv("LANG");
    return lang && localeIsJapanese(lang);
}

// The callback captures this, so the object must stay at one address. links_ is declared last, so
// log_ and fallback_ exist before it is built and until after it is destroyed.
SdlSystem::SdlSystem(bool japanese, std::string readOnlyDir, std::string writableDir, Log& log,
                     std::string linkCommand)
    : japanese_(japanese), readOnly_(std::move(readOnlyDir)), writable_(std::move(writableDir)), log_(log),
      links_(std::move(linkCommand), [this](const std::string& url, const std::string& reason) {
          log_.write("Cannot open the link " + url + ": " + reason);
          if (fallback_) fallback_(url);
      }) {}

void SdlSystem::openUrl(const std::string& url) { links_.open(url); }

void SdlSystem::setClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        log_.write(std::string("Cannot set the clipboard: ") + SDL_GetError());
}

std::optional<std::vector<uint8_t>> SdlSystem::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
#ifdef TANGRELLE_BUILD_OVERLAY
    // Run from the build tree, the data files made at build time (the share picture) sit
    // in the build tree's overlay folder rather than in the source assets.
    if (!in && path.rfind(readOnly_ + "/", 0) == 0)
        in.open(std::string(TANGRELLE_BUILD_OVERLAY) + path.substr(readOnly_.size()), std::ios::binary);
#endif
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool SdlSystem::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out, so that a write error such as a full disk shows in the test
        // below while the old file is still untouched.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string SdlLocalTime::format(const std::string& pattern) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 11 become 2024 and 12.
    return formatTimePattern(pattern, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec);
}

ClipboardShare::~ClipboardShare() = default;   // the toast belongs to the overlay

std::string ClipboardShare::clipboardText(const std::string& text, const std::string& link) {
    // A text that already contains the link is left alone, so the link is not pasted twice. An
    // empty text gives the bare link, without a leading space.
    if (link.empty() || text.find(link) != std::string::npos) return text;
    return text.empty() ? link : text + " " + link;
}

void ClipboardShare::share(const std::string& text, const std::string& link,
                           const std::string& imagePath) {
    system_.setClipboard(clipboardText(text, link));
    if (!imagePath.empty()) log_.write("Share picture: " + imagePath);
    showToast(system_.isJapanese() ? "クリップボードにコピーしました" : "Copied to the clipboard", 84, 30,
              TOAST_SECONDS);
}

void ClipboardShare::copyLink(const std::string& url) {
    system_.setClipboard(url);
    const std::string caption =
        system_.isJapanese() ? "リンクをクリップボードにコピーしました" : "Link copied to the clipboard";
    showToast(caption + "\n" + url, 120, 24, LINK_TOAST_SECONDS);
}

void ClipboardShare::showToast(const std::string& text, float height, float textSize, float seconds) {
    if (overlay_) toast_.show(*overlay_, "shareToast", text, {-400.0f, height, textSize, seconds});
}

void ClipboardShare::update(float dt) { toast_.update(dt); }

void ClipboardCodes::copy(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void ClipboardCodes::askForCode(bool) {
    // SDL gives "" for an empty clipboard or one without text, which the code reader refuses
    // as "no code".
    char* text = SDL_GetClipboardText();
    pending_ = text ? std::string(text) : std::string();
    SDL_free(text);
}

// Moving from an optional leaves it holding a moved-from string, so the reset is what makes a
// second call return nothing.
std::optional<std::string> ClipboardCodes::takeCode() {
    std::optional<std::string> code = std::move(pending_);
    pending_.reset();
    return code;
}

}  // namespace tangrelle::sdl
