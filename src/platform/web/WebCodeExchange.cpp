#include "platform/web/WebCodeExchange.h"

#include "platform/web/PageBridge.h"

namespace tangrelle::web {

void WebCodeExchange::copy(const std::string& text) { writeClipboard(text); }

void WebCodeExchange::saveFile(const std::string& fileName, const std::string& text) { downloadText(fileName, text); }

void WebCodeExchange::askForCode(bool japanese) {
    pending_.reset();   // an answer to an earlier question is not one to this
    openCodeBox(japanese);
}

std::optional<std::string> WebCodeExchange::takeCode() {
    std::optional<std::string> code = std::move(pending_);
    pending_.reset();
    return code;
}

}  // namespace tangrelle::web
