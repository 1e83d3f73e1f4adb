/*
 * Turns strings into SDL textures and hands them out again on repeated requests. A lookup builds a
 * key, and a hit returns the stored texture; a miss renders a surface, uploads it and may evict
 * the tail of the usage list. The map owns the textures and callers only borrow them, until
 * eviction or clear().
 */
#include "platform/sdl/TextCache.h"

namespace tangrelle::sdl {

TextCache::~TextCache() { clear(); }

void TextCache::clear() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.rendered.texture);
    entries_.clear();
    order_.clear();
}

TextCache::Rendered TextCache::get(const std::string& value, int pixelSize, uint32_t rgb,
                                   TextAlign align) {
    if (value.empty() || pixelSize <= 0) return {};
    // The free text comes last, so a '|' inside it cannot be mistaken for a separator.
    std::string key = std::to_string(pixelSize) + '|' + std::to_string(rgb) + '|' +
                      std::to_string(static_cast<int>(align)) + '|' + value;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        order_.splice(order_.begin(), order_, it->second.order);
        it->second.frame = frame_;
        return it->second.rendered;
    }
    TTF_Font* font = fonts_.at(pixelSize);
    if (!font) return {};
    const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                          static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = nullptr;
    ++rendered_;
    if (value.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, value.c_str(), color, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, value.c_str(), color);
    }
    if (!surface) return {};
    Rendered rendered{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!rendered.texture) return {};
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);

    // The tail has the oldest frame number, so if it was used in this frame, so was everything
    // else, and the cache grows instead. Frame 0 means beginFrame() was never called, and eviction
    // is then unrestricted.
    if (entries_.size() >= CAPACITY) {
        auto oldest = entries_.find(order_.back());
        if (frame_ == 0 || oldest->second.frame != frame_) {
            SDL_DestroyTexture(oldest->second.rendered.texture);
            entries_.erase(oldest);
            order_.pop_back();
        }
    }
    order_.push_front(key);
    entries_.emplace(std::move(key), Entry{rendered, frame_, order_.begin()});
    return rendered;
}

}  // namespace tangrelle::sdl
