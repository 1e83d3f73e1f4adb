#pragma once

#include "platform/Services.h"

namespace tangrelle::web {

// The page's share: the browser's share sheet (Web Share API) where there is one, else the
// desktop's way: the text goes to the clipboard and the fallback shows its toast.
class WebShare : public Share {
public:
    WebShare(Share& fallback, Log& log) : fallback_(fallback), log_(log) {}
    void share(const std::string& text, const std::string& link, const std::string& imagePath) override;

private:
    Share& fallback_;
    Log& log_;
};

}  // namespace tangrelle::web
