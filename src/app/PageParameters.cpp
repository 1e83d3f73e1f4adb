/*
 * Turns the parameters of a page address into game options by writing them as command-line words
 * for the desktop's own parser, so that both accept the same values. The argv form of
 * parsePageStart splits its input and calls the vector form, which adds the parameters one at a
 * time and keeps those that still parse together. What is refused lands in `ignored`, which
 * ignoredNotice can turn into a short text for the player.
 */
#include "app/PageParameters.h"

#include <algorithm>
#include <array>

#include "platform/PrintableText.h"

namespace tangrelle {

namespace {

constexpr std::array<std::string_view, 10> PAGE_FLAGS{"stage", "lang", "ads",   "scene", "seed",
                                                      "width", "one",  "around", "blank", "debug"};

bool pageFlag(const std::string& name) {
    return std::find(PAGE_FLAGS.begin(), PAGE_FLAGS.end(), name) != PAGE_FLAGS.end();
}

// The flag's words on the command line: --debug takes no value (?debug and ?debug= only).
bool flagWords(const AddressParameter& p, std::vector<std::string>& words) {
    if (p.name == "debug") {
        if (!p.value.empty()) return false;
        words = {"--debug"};
        return true;
    }
    words = {"--" + p.name, p.value};
    return true;
}

ParseResult parseWords(const std::vector<std::string>& words) {
    // The parser expects a program name first, as in main. The pointers borrow from `words`, which
    // must stay unchanged until the call returns.
    std::vector<const char*> argv{"tangrelle"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parseArguments(static_cast<int>(argv.size()), argv.data());
}

// Bytes of the UTF-8 character that starts with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 on start no character: they count as
    // one byte, so a caller's loop still moves on.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

PageStart parsePageStart(const std::vector<std::string>& pageArguments, const std::vector<AddressParameter>& address) {
    PageStart start;
    ParseResult own = parseWords(pageArguments);
    if (!own.error.empty()) {
        start.error = own.error;
        return start;
    }
    // The taken parameters, one entry a name: each new one is tried with all of them.
    std::vector<std::pair<std::string, std::vector<std::string>>> taken;
    auto wordsOf = [&](const std::vector<std::pair<std::string, std::vector<std::string>>>& list) {
        std::vector<std::string> words = pageArguments;
        for (const auto& entry : list) words.insert(words.end(), entry.second.begin(), entry.second.end());
        return words;
    };
    for (const AddressParameter& p : address) {
        std::vector<std::string> words;
        if (!pageFlag(p.name) || !flagWords(p, words)) {
            start.ignored.push_back(p);
            continue;
        }
        // Works on a copy, so that a refused value leaves `taken` as it was: after stage=A is
        // taken, a stage=B that the parser refuses is ignored and A stays.
        auto tried = taken;
        auto same = std::find_if(tried.begin(), tried.end(), [&](const auto& e) { return e.first == p.name; });
        if (same != tried.end()) tried.erase(same);
        tried.emplace_back(p.name, std::move(words));
        if (parseWords(wordsOf(tried)).error.empty()) taken = std::move(tried);
        else start.ignored.push_back(p);
    }
    // This list has parsed before, either as the page's own arguments alone or as the last
    // accepted trial, so its error needs no look.
    start.options = parseWords(wordsOf(taken)).options;
    return start;
}

PageStart parsePageStart(int argc, const char* const* argv) {
    std::vector<std::string> own;
    std::vector<AddressParameter> address;
    int i = 1;
    for (; i < argc && std::string_view(argv[i]) != "--"; ++i) own.emplace_back(argv[i]);
    // Steps over the "--"; without one, i passes argc and there are no parameters. A last name
    // without a partner gets an empty value: stage, 5-12, debug gives stage=5-12 and debug.
    for (++i; i < argc; i += 2) address.push_back({argv[i], i + 1 < argc ? argv[i + 1] : ""});
    return parsePageStart(own, address);
}

std::string shortText(std::string_view text, int columns) {
    const std::string printable = printableText(text);
    std::string out;
    int used = 0;
    for (size_t i = 0; i < printable.size();) {
        const auto lead = static_cast<unsigned char>(printable[i]);
        const size_t length = std::min(utf8Length(lead), printable.size() - i);
        const int width = lead >= 0xE1 ? 2 : 1;   // U+1000 and above, roughly the wide ones
        // The mark comes on top of `columns`: at 12 columns, 13 Latin letters give 12 and the
        // mark, while six wide characters just fit.
        if (used + width > columns) return out + "…";
        out.append(printable, i, length);
        used += width;
        i += length;
    }
    return out;
}

std::string shortParameter(const AddressParameter& parameter) {
    const std::string name = shortText(parameter.name, NAME_COLUMNS);
    return parameter.value.empty() ? name : name + "=" + shortText(parameter.value, VALUE_COLUMNS);
}

std::string ignoredNotice(const std::vector<AddressParameter>& ignored, bool japanese) {
    if (ignored.empty()) return {};
    std::string text = japanese ? "リンクの次の指定は無視しました：" : "Ignored in the link:";
    // Four entries are all listed, as a line saying "and 1 more" would take the same room; five
    // give three entries and "and 2 more".
    const size_t shown = ignored.size() > MAX_NOTICE_LINES + 1 ? MAX_NOTICE_LINES : ignored.size();
    for (size_t i = 0; i < shown; ++i) text += "\n" + shortParameter(ignored[i]);
    if (shown < ignored.size()) {
        const std::string more = std::to_string(ignored.size() - shown);
        text += japanese ? "\nほか" + more + "件" : "\nand " + more + " more";
    }
    return text;
}

}  // namespace tangrelle
