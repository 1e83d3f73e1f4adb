// The title's transfer window: layout, the code shown in lines of four groups, and the
// buttons that copy, save and take in a code.
#include "title/TransferPanel.h"

#include <algorithm>
#include <cstdio>

#include "sound/SoundMgr.h"
#include "storage/ProgressTransfer.h"
#include "title/TitleLayout.h"
#include "title/TransferTexts.h"
#include "ui/Anchors.h"
#include "ui/NodeBuilders.h"

namespace tangrelle {

namespace {

using ui::image;
using ui::label;

constexpr Color INK{0.29f, 0.23f, 0.18f, 1.0f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color DIM{0.2f, 0.18f, 0.25f, 0.55f};
constexpr Color CODE_BACK{0.96f, 0.94f, 1.0f, 1.0f};
constexpr Color CL_COPY{0.49f, 0.42f, 0.85f, 1.0f};
constexpr Color CL_PASTE{0.33f, 0.70f, 0.55f, 1.0f};
constexpr Color CL_SAVE{0.95f, 0.60f, 0.35f, 1.0f};

constexpr Vec2 WINDOW_POSI{0, 10};
constexpr Vec2 WINDOW_SIZE{590, 800};
constexpr float TITLE_Y = 298;
constexpr float INTRO_Y = 238;
constexpr Vec2 CODE_BOX_POSI{0, 68};
constexpr Vec2 CODE_BOX_SIZE{520, 290};
constexpr int GROUPS_PER_LINE = 4;   // a short code: four groups a line, large
constexpr int MAX_GROUPS_PER_LINE = 8;
constexpr int ROOMY_LINES = 5;        // more lines than this are drawn smaller
// This and GLYPH_WIDTH let showCode estimate the width of a line without measuring the text.
constexpr float CODE_LINE_ROOM = 440; // width a line may take in the box
constexpr float GLYPH_WIDTH = 0.5f;   // a letter's width per unit of text size
constexpr float CODE_SIZE = 38;
constexpr float CODE_STEP = 52;
constexpr float MESSAGE_Y = -100;
constexpr float MESSAGE_STEP = 34;
constexpr Vec2 BUTTON_SIZE{250, 84};
constexpr float BUTTON_ROW_Y = -214;
constexpr float BUTTON_X = 135;
constexpr float SAVE_Y = -310;
constexpr Vec2 CLOSE_POSI{245, 365};
constexpr Vec2 CLOSE_SIZE{80, 80};
constexpr float WINDOW_SHADOW = 10;
constexpr float EDGE_MARGIN = 16;

// The code in lines of a few groups each.
std::vector<std::string> codeLines(const std::string& code, int groupsPerLine) {
    std::vector<std::string> lines;
    std::string line;
    int groups = 0;
    size_t start = 0;
    // An empty code gives no lines. The <= lets the last group through; start then becomes size +
    // 1 and ends the loop.
    while (start <= code.size() && !code.empty()) {
        size_t dash = code.find('-', start);
        if (dash == std::string::npos) dash = code.size();
        // A full line is pushed only when another group follows, and the dash between the two
        // lines is dropped: "A-B-C" with two groups a line gives "A-B" and "C". The copied text is
        // code_ itself, so it keeps that dash.
        if (groups == groupsPerLine) {
            lines.push_back(line);
            line.clear();
            groups = 0;
        }
        if (!line.empty()) line += '-';
        line += code.substr(start, dash - start);
        ++groups;
        start = dash + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines are kept, and a text that ends in a line break gets an empty last line. An empty
    // text would give one empty line, so say returns before it calls this.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Builds the window once and leaves it hidden, with no code or message in it; open() fills both
// in.
TransferPanel::TransferPanel(Services& services, TweenRunner& tweens, SoundMgr& sound, Node& parent)
    : services_(services), sound_(sound), japanese_(services.system.isJapanese()) {
    const TransferTexts& texts = TransferTexts::get(japanese_);
    layer_ = parent.addChild("transferLayer");
    layer_->active = false;
    ui::touchCover(*layer_, "dim", title_layout::COVER_SIZE)->color = DIM;
    Node* w = image(*layer_, "window", "settings/window", WINDOW_POSI, WINDOW_SIZE);
    window_ = w;
    label(*w, "title", texts.title, {0, TITLE_Y}, 40, INK);
    label(*w, "intro", texts.intro, {0, INTRO_Y}, 26, INK);
    Node* box = image(*w, "codeBox", "ui/round", CODE_BOX_POSI, CODE_BOX_SIZE);
    box->color = CODE_BACK;
    codeLines_ = box->addChild("code");
    messageLines_ = w->addChild("message");
    messageLines_->position = {0, MESSAGE_Y};

    auto button = [&](const char* name, const char* picture, const char* text, Vec2 posi, Vec2 size, Color color) {
        Node* node = image(*w, name, picture, posi, size);
        // A null text means the picture is complete in itself: it gets neither tint nor label, and
        // the colour passed in goes unused.
        if (text) {
            node->color = color;
            label(*node, "label", text, {0, 0}, 28, WHITE);
        }
        // The pointer handler inside BtnMgr keeps the button's address, so each one is made on the
        // heap; growing buttons_ then moves only the pointers.
        auto btn = std::make_unique<BtnMgr>(*node, name, tweens);
        // release() calls pushBtn on this target, which is how a finger's press gets back to this
        // class.
        btn->titleMgr = this;
        buttons_.push_back(std::move(btn));
        return node;
    };
    button("TRANSFER_COPY", "ui/pill", texts.copy, {-BUTTON_X, BUTTON_ROW_Y}, BUTTON_SIZE, CL_COPY);
    button("TRANSFER_PASTE", "ui/pill", texts.paste, {BUTTON_X, BUTTON_ROW_Y}, BUTTON_SIZE, CL_PASTE);
    // Where the platform saves no files this button does not exist, so findButton("TRANSFER_SAVE")
    // returns null there.
    if (services.codes.savesFiles())
        button("TRANSFER_SAVE", "ui/pill", texts.saveFile, {0, SAVE_Y}, BUTTON_SIZE, CL_SAVE);
    button("TRANSFER_CLOSE", "button/close", nullptr, CLOSE_POSI, CLOSE_SIZE, WHITE);
}

TransferPanel::~TransferPanel() = default;

void TransferPanel::relayout(const Viewport& viewport) {
    // Drawn from the window's shadow up to the top of its close button, in its own space.
    const ui::Band drawn{-WINDOW_SIZE.y / 2.0f - WINDOW_SHADOW, CLOSE_POSI.y + CLOSE_SIZE.y / 2.0f};
    // The drawn band runs from -410 to 405, 815 high. A room lower than that shrinks the window,
    // and a higher one only centres it.
    ui::fitBetween(*window_, drawn, ui::roomBetween(viewport, EDGE_MARGIN, title_layout::BANNER_STRIP + EDGE_MARGIN));
}

// Each opening starts afresh: the code is encoded again from the store, the old message goes, and
// close() reacts only to codes taken in during this opening.
void TransferPanel::open() {
    imported_ = false;
    waitingForCode_ = false;
    say("");
    showCode();
    layer_->active = true;
}

void TransferPanel::close() {
    layer_->active = false;
    // A paste still unanswered is given up here, so update() does not take it in after a later
    // opening unless the player asks again.
    waitingForCode_ = false;
    // The title shows the progress it read when it opened: after a code was taken in it
    // opens again to show the new one.
    if (imported_) services_.scenes.switchScene("TitleScene");
}

// Reads the store anew and rebuilds the code and its line nodes, so it has to run after each
// change of the progress that the window should show.
void TransferPanel::showCode() {
    code_ = encodeTransferCode(readSnapshot(services_.store));
    // A long code (stages cleared here and there) takes more groups a line, as many as
    // give it the largest letters that still fit the box both ways.
    std::vector<std::string> lines = codeLines(code_, GROUPS_PER_LINE);
    // Starting from 0 makes the first try replace it, so shrink then always belongs to the lines
    // kept.
    float shrink = 0.0f;
    for (int groups = GROUPS_PER_LINE; groups <= MAX_GROUPS_PER_LINE; ++groups) {
        std::vector<std::string> tried = codeLines(code_, groups);
        const float lineCount = static_cast<float>(tried.size());
        const float byHeight = std::min(1.0f, static_cast<float>(ROOMY_LINES) / lineCount);
        // A group counts as four characters and a dash, less the last dash: four groups are 19
        // characters, about 361 wide, and fit at full size. Eight are 39, about 741 wide, and
        // shrink to 0.59.
        const float byWidth = std::min(1.0f, CODE_LINE_ROOM / (GLYPH_WIDTH * CODE_SIZE * static_cast<float>(5 * groups - 1)));
        // A wider layout must win by more than 0.01, so near ties keep fewer groups a line. With
        // 40 groups, four a line give 10 lines and 0.5, six give 7 lines and 0.71, seven are held
        // to 0.68 by their width; six are used.
        if (std::min(byHeight, byWidth) > shrink + 0.01f) {
            shrink = std::min(byHeight, byWidth);
            lines = std::move(tried);
        }
    }
    const int count = static_cast<int>(lines.size());
    const float step = CODE_STEP * shrink;
    while (!codeLines_->children().empty()) codeLines_->children().back()->detach();
    for (int i = 0; i < count; ++i) {
        // Centres the lines on the node with the first on top: three lines at full size stand at
        // 52, 0 and -52.
        const float y = (static_cast<float>(count - 1) / 2.0f - static_cast<float>(i)) * step;
        label(*codeLines_, "codeLine" + std::to_string(i), lines[static_cast<size_t>(i)], {0, y}, CODE_SIZE * shrink, INK);
    }
}

void TransferPanel::say(const std::string& text) {
    while (!messageLines_->children().empty()) messageLines_->children().back()->detach();
    // The old lines are already gone at this point, so an empty text clears the message.
    if (text.empty()) return;
    const std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
        label(*messageLines_, "message" + std::to_string(i), lines[i], {0, -MESSAGE_STEP * static_cast<float>(i)}, 26, INK);
}

// The text is kept nowhere but in the line nodes, so it is joined again from them.
std::string TransferPanel::message() const {
    std::string text;
    for (const auto& line : messageLines_->children()) {
        if (!text.empty()) text += '\n';
        text += line->text ? line->text->value : "";
    }
    return text;
}

// Going through pushBtn plays the button's sound and runs the same close(), with its change of
// scene.
void TransferPanel::closeLikeItsButton() { pushBtn("TRANSFER_CLOSE"); }

std::vector<BtnMgr*> TransferPanel::buttons() const {
    std::vector<BtnMgr*> all;
    for (const auto& btn : buttons_) all.push_back(btn.get());
    return all;
}

// Does nothing unless the window is open and a paste was asked for; no answer yet leaves the flag
// set for the next call.
void TransferPanel::update() {
    if (!layer_->active || !waitingForCode_) return;
    std::optional<std::string> given = services_.codes.takeCode();
    if (!given) return;
    // Cleared before the code is taken in, so one press of the paste button takes in one code at
    // most.
    waitingForCode_ = false;
    takeIn(*given);
}

void TransferPanel::takeIn(const std::string& text) {
    const TransferTexts& texts = TransferTexts::get(japanese_);
    ImportOutcome outcome;
    const TransferError error = importTransferCode(services_.store, text, outcome);
    // A refusal leaves imported_ as it was: a code taken in earlier in this opening still makes
    // close() open the title again.
    if (error != TransferError::None) {
        sound_.playSE(SoundMgr::TITLE_NEGATIVE);
        say(transferErrorText(error, japanese_));
        // The log gets the English text whatever the player's language.
        services_.log.write("transfer code refused: " + transferErrorText(error, false));
        return;
    }
    imported_ = true;
    sound_.playSE(SoundMgr::TITLE_CLICK);
    // Encodes the store again, so a copy or save after this gives the code of the progress as it
    // now stands.
    showCode();
    services_.log.write("transfer code taken in: " + std::to_string(outcome.newClears) + " new clears");
    // Tested before the counts, so the player hears of a failed save even when there was something
    // new.
    if (!outcome.saved) {
        say(texts.notSaved);
    } else if (outcome.newClears == 0 && outcome.newBonusStages == 0 && outcome.hintsAfter == outcome.hintsBefore) {
        say(texts.nothingNew);
    } else {
        char line[160];
        // The format comes from the text table and must take two ints in this order. A longer
        // result is cut to fit line, always with its ending null.
        std::snprintf(line, sizeof line, texts.imported, outcome.newClears, outcome.hintsAfter);
        say(line);
    }
}

void TransferPanel::pushBtn(const std::string& btnName) {
    const TransferTexts& texts = TransferTexts::get(japanese_);
    if (btnName == "TRANSFER_COPY") {
        sound_.playSE(SoundMgr::TITLE_CLICK);
        // The code goes out in one piece, without the line breaks of the display.
        services_.codes.copy(code_);
        say(texts.copied);
    } else if (btnName == "TRANSFER_SAVE") {
        sound_.playSE(SoundMgr::TITLE_CLICK);
        services_.codes.saveFile(FILE_NAME, code_ + "\n");
        say(texts.saved);
    } else if (btnName == "TRANSFER_PASTE") {
        sound_.playSE(SoundMgr::TITLE_CLICK);
        // Set before update() runs below, which would otherwise return at once. Where the answer
        // comes later the flag stays set and a later update() takes it.
        waitingForCode_ = true;
        services_.codes.askForCode(japanese_);
        update();   // the desktop answers at once
    } else if (btnName == "TRANSFER_CLOSE") {
        sound_.playSE(SoundMgr::TITLE_NEGATIVE);
        close();
    }
}

BtnMgr* TransferPanel::findButton(const std::string& name) const {
    for (const auto& btn : buttons_)
        if (btn->btnName == name) return btn.get();
    return nullptr;
}

}  // namespace tangrelle
