// The title's transfer window: the code shown is the stored progress, the copy and save
// buttons hand it on, and a pasted code is taken in (or refused with its reason) by taps.
#include "TitleFixture.h"

#include "storage/ProgressTransfer.h"
#include "title/TransferPanel.h"
#include "title/TransferTexts.h"

namespace tangrelle::title_test {

class TitleTransfer : public TitleFixture {
protected:
    TransferPanel& panel() { return *title().transferPanel; }
    void tapPanel(const std::string& name) {
        BtnMgr* btn = panel().findButton(name);
        ASSERT_NE(btn, nullptr) << name;
        game.tapNode(*btn->btnImg);
    }
    // A code from another device: the first 5 stages of level 2 cleared, 9 hints.
    static std::string otherDevicesCode() {
        doubles::MemoryStore other;
        initialiseProgress(other);
        other.setString(scoreKey(1), "1,1,1,1,1,0,0,0,0,0");
        other.setInt(latestKey(1), 5);
        other.setString(Const::DATA_BONUS_HINT, "15");
        other.setInt(Const::DATA_HINT_COUNT, 9);
        other.setInt(Const::DATA_INIT, 2);
        return encodeTransferCode(readSnapshot(other));
    }
};

TEST_F(TitleTransfer, ShowsAndCopiesTheStoredProgress) {
    storeInitialised();
    storeProgress(0, 3);
    openTitle();
    tapButton("TRANSFER");
    ASSERT_TRUE(panel().isOpen());
    EXPECT_EQ(panel().code(), encodeTransferCode(readSnapshot(game.store)));
    // The code is shown whole, four groups a line.
    std::string shown;
    for (const auto& line : panel().layer().findPath("window/codeBox/code")->children())
        shown += (shown.empty() ? "" : "-") + line->text->value;
    EXPECT_EQ(shown, panel().code());

    tapPanel("TRANSFER_COPY");
    EXPECT_EQ(game.codes.copied, std::vector<std::string>{panel().code()});
    EXPECT_EQ(panel().message(), TransferTexts::get(false).copied);
    // Only the page saves files.
    EXPECT_EQ(panel().findButton("TRANSFER_SAVE"), nullptr);

    tapPanel("TRANSFER_CLOSE");
    EXPECT_FALSE(panel().isOpen());
    game.tick(2);
    EXPECT_EQ(titleOpens, 1);   // nothing taken in: the title stays as it is

    // Esc closes it too.
    tapButton("TRANSFER");
    ASSERT_TRUE(panel().isOpen());
    game.pressKey(Key::Escape);
    EXPECT_FALSE(panel().isOpen());
}

// Keyboard play: the focus walks the window's own buttons (the title's lie under it), Enter
// presses the one marked, and the page's Back closes the window as Esc does.
TEST_F(TitleTransfer, KeysReachOnlyTheWindowsButtonsAndBackClosesIt) {
    storeInitialised();
    openTitle();
    tapButton("TRANSFER");
    ASSERT_TRUE(panel().isOpen());
    std::vector<std::string> copied;
    for (int i = 0; i < 6 && game.codes.copied.empty(); ++i) {
        game.pressKey(Key::Tab);
        game.pressKey(Key::Enter);
        ASSERT_TRUE(panel().isOpen() || !game.codes.copied.empty()) << "a key reached a button outside the window";
        if (!panel().isOpen()) break;
    }
    EXPECT_EQ(game.codes.copied, std::vector<std::string>{panel().code()});
    EXPECT_EQ(titleOpens, 1);
    EXPECT_TRUE(game.director.back());
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(game.director.back());   // the main view: Back leaves the page
}

TEST_F(TitleTransfer, APastedCodeIsTakenInAndTheTitleShowsIt) {
    storeInitialised();
    storeProgress(0, 3);
    openTitle();
    const std::string code = otherDevicesCode();
    game.codes.answers = {code};
    tapButton("TRANSFER");
    tapPanel("TRANSFER_PASTE");
    EXPECT_EQ(game.codes.asked, 1);
    EXPECT_EQ(panel().message(), "Added 5 new clears.\nHints held: 9.");
    EXPECT_EQ(game.store.getString(scoreKey(0), ""), "1,1,1,0,0,0,0,0,0,0");   // kept
    EXPECT_EQ(game.store.getString(scoreKey(1), ""), "1,1,1,1,1,0,0,0,0,0");
    EXPECT_EQ(game.store.getInt(Const::DATA_HINT_COUNT, 0), 9);
    // The code shown now is the union.
    EXPECT_EQ(panel().code(), encodeTransferCode(readSnapshot(game.store)));

    // The same code again: nothing new.
    game.codes.answers = {code};
    tapPanel("TRANSFER_PASTE");
    EXPECT_EQ(panel().message(), TransferTexts::get(false).nothingNew);

    tapPanel("TRANSFER_CLOSE");
    game.runFor(0.5f);
    EXPECT_EQ(titleOpens, 2);
    EXPECT_EQ(title().catClearCountText->text->value, "8 / 750");
}

TEST_F(TitleTransfer, ACodeGivenLaterIsTakenInWhenItComes) {
    // The page's paste box answers on a later frame.
    storeInitialised();
    openTitle();
    tapButton("TRANSFER");
    tapPanel("TRANSFER_PASTE");
    EXPECT_EQ(panel().message(), "");
    game.tick(3);
    game.codes.pending = otherDevicesCode();
    game.tick();
    EXPECT_EQ(game.store.getString(scoreKey(1), ""), "1,1,1,1,1,0,0,0,0,0");
    // A box closed without a code leaves the window waiting and the progress as it is.
    tapPanel("TRANSFER_PASTE");
    game.tick(3);
    EXPECT_TRUE(panel().isOpen());
}

TEST_F(TitleTransfer, ARefusedCodeSaysWhyAndChangesNothing) {
    storeInitialised();
    storeProgress(0, 3);
    openTitle();
    tapButton("TRANSFER");
    std::string damaged = otherDevicesCode();
    damaged[12] = damaged[12] == 'A' ? 'B' : 'A';
    for (const auto& [text, error] : std::vector<std::pair<std::string, TransferError>>{
             {"", TransferError::Empty}, {damaged, TransferError::Damaged}, {"see you!", TransferError::NotAlphabet}}) {
        SCOPED_TRACE(text);
        const auto ints = game.store.ints;
        const auto strings = game.store.strings;
        game.codes.answers = {text};
        tapPanel("TRANSFER_PASTE");
        EXPECT_EQ(panel().message(), transferErrorText(error, false));
        EXPECT_EQ(game.store.ints, ints);
        EXPECT_EQ(game.store.strings, strings);
    }
    tapPanel("TRANSFER_CLOSE");
    game.tick(2);
    EXPECT_EQ(titleOpens, 1);
}

TEST_F(TitleTransfer, JapaneseAndThePagesFileButton) {
    game.system.japanese = true;
    game.codes.files = true;
    storeInitialised();
    openTitle();
    EXPECT_EQ(title().findButton("TRANSFER")->btnImg->find("label")->text->value, "引き継ぎ");
    tapButton("TRANSFER");
    EXPECT_EQ(panel().layer().findPath("window/title")->text->value, "データの引き継ぎ");
    tapPanel("TRANSFER_SAVE");
    ASSERT_EQ(game.codes.saved.size(), 1u);
    EXPECT_EQ(game.codes.saved[0].first, TransferPanel::FILE_NAME);
    EXPECT_EQ(game.codes.saved[0].second, panel().code() + "\n");
    EXPECT_EQ(panel().message(), TransferTexts::get(true).saved);
    game.codes.answers = {"HELLO-WORLD"};
    tapPanel("TRANSFER_PASTE");
    EXPECT_EQ(game.codes.japanese, true);
    EXPECT_EQ(panel().message(), transferErrorText(TransferError::Foreign, true));
}

}  // namespace tangrelle::title_test
