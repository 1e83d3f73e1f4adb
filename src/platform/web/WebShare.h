#pragma once

#include "platform/Services.h"

namespace tangrelle::web {

// The page's share: the browser's share sheet (Web Share API) where there is one, with the
// page's own address and the picture as a file where the browser takes files; else the
// desktop's way: the text and the page's address go to the clipboard and the fallback shows
// its toast.
class WebShare : public Share {
public:
    explicit WebShare(Share& fallback) : fallback_(fallback) {}
    void share(const std::string& text, const std::string& link, const std::string& imagePath) override;

private:
    Share& fallback_;
};

}  // namespace tangrelle::web
