#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/Const.h"
#include "storage/TransferCode.h"

namespace tangrelle {
namespace {

ProgressSnapshot freshSnapshot() {
    ProgressSnapshot s;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
        s.levels.push_back({std::vector<int>(static_cast<size_t>(Const::retMondaiCount(catNo)), 0), 0});
    return s;
}

// A player part way through: the first levels done in order, a few stages here and there
// further on (which makes the clear list irregular), bonus hints taken, sound off.
ProgressSnapshot playedSnapshot() {
    ProgressSnapshot s = freshSnapshot();
    for (int& code : s.levels[0].clearCodes) code = 1;
    s.levels[0].latest = -1;
    for (int i = 0; i < 7; ++i) s.levels[1].clearCodes[static_cast<size_t>(i)] = 1;
    s.levels[1].latest = 7;
    for (int i = 0; i < 100; i += 3) s.levels[5].clearCodes[static_cast<size_t>(i)] = 1;
    s.levels[5].latest = 2;
    s.levels[11].clearCodes[59] = 1;
    s.levels[11].latest = 0;
    s.bonusStages = {5, 10, 15, 750};
    s.hints = 23;
    s.tutorialDone = true;
    s.music = false;
    s.effects = true;
    return s;
}

// Every stage cleared in a checkerboard: the longest clear list a code can hold.
ProgressSnapshot alternatingSnapshot() {
    ProgressSnapshot s = freshSnapshot();
    int n = 0;
    for (LevelProgress& level : s.levels) {
        for (int& code : level.clearCodes) code = (n++ % 2);
        level.latest = static_cast<int>(level.clearCodes.size()) - 1;
    }
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
        for (int stage = 4; stage < Const::retMondaiCount(catNo); stage += 5)
            s.bonusStages.push_back(Const::retCurrentMondai(catNo, stage));
    s.hints = INT32_MAX;
    s.music = s.effects = false;
    return s;
}

// The code of `bytes` with its check sum recomputed: a code made on purpose.
std::string sealed(std::vector<uint8_t> bytes) {
    const uint32_t crc = crc32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
    return transferLetters(bytes);
}

// The payload of a real code without its check sum, to be altered and sealed again.
std::vector<uint8_t> payloadOf(const std::string& code) {
    std::vector<uint8_t> bytes = *transferBytes(code);
    bytes.resize(bytes.size() - 4);
    return bytes;
}

TEST(TransferCode, RoundTripsEveryKindOfProgress) {
    for (const ProgressSnapshot& s : {freshSnapshot(), playedSnapshot(), alternatingSnapshot()}) {
        const std::string code = encodeTransferCode(s);
        SCOPED_TRACE(code);
        const DecodedCode back = decodeTransferCode(code);
        ASSERT_EQ(back.error, TransferError::None);
        ASSERT_TRUE(back.snapshot);
        EXPECT_EQ(*back.snapshot, s);
        EXPECT_LE(code.size(), MAX_TRANSFER_TEXT);
    }
}

TEST(TransferCode, IsShortAndReadable) {
    const std::string fresh = encodeTransferCode(freshSnapshot());
    ProgressSnapshot inOrder = freshSnapshot();
    for (int& code : inOrder.levels[0].clearCodes) code = 1;
    inOrder.levels[0].latest = -1;
    for (int i = 0; i < 17; ++i) inOrder.levels[2].clearCodes[static_cast<size_t>(i)] = 1;
    inOrder.levels[2].latest = 17;
    inOrder.bonusStages = {5, 10, 25, 30, 35};
    inOrder.hints = 31;
    inOrder.tutorialDone = true;
    const std::string played = encodeTransferCode(inOrder);
    // Groups of four letters of the alphabet, joined by dashes.
    for (const std::string& code : {fresh, played}) {
        SCOPED_TRACE(code);
        for (size_t i = 0; i < code.size(); ++i) {
            if (i % 5 == 4) EXPECT_EQ(code[i], '-');
            else EXPECT_NE(std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ").find(code[i]), std::string::npos);
        }
    }
    // Runs of clears keep an ordinary player's code to a few groups.
    EXPECT_LE(fresh.size(), 35u) << fresh;
    EXPECT_LE(played.size(), 50u) << played;
}

TEST(TransferCode, ReadsTheWaysAPersonTypesIt) {
    const ProgressSnapshot s = playedSnapshot();
    const std::string code = encodeTransferCode(s);
    std::string lower, bare, spaced, misread;
    for (char c : code) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c != '-') bare += c;
        spaced += c == '-' ? std::string(" \n\t ") : std::string(1, c);
        misread += c == '0' ? 'O' : c == '1' ? 'l' : c;
    }
    for (const std::string& typed : {lower, bare, spaced, misread, "  " + code + "\r\n"}) {
        SCOPED_TRACE(typed);
        const DecodedCode back = decodeTransferCode(typed);
        ASSERT_TRUE(back.snapshot);
        EXPECT_EQ(*back.snapshot, s);
    }
}

TEST(TransferCode, NormalisesWhatItCannotHold) {
    ProgressSnapshot odd = freshSnapshot();
    odd.levels[0].clearCodes = {1, 7, 1};     // short, with an unknown code
    odd.levels[2].latest = 400;               // outside the level
    odd.levels.resize(3);                     // the other levels missing
    odd.bonusStages = {3, 5, 5, 99999, -1};   // not bonus stages, a repeat
    odd.hints = -4;
    const DecodedCode back = decodeTransferCode(encodeTransferCode(odd));
    ASSERT_TRUE(back.snapshot);
    const ProgressSnapshot& s = *back.snapshot;
    ASSERT_EQ(s.levels.size(), 12u);
    EXPECT_EQ(s.levels[0].clearCodes, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.levels[2].latest, 0);
    EXPECT_EQ(s.levels[7].clearCodes, std::vector<int>(100, 0));
    EXPECT_EQ(s.bonusStages, std::vector<int>{5});
    EXPECT_EQ(s.hints, 0);
}

TEST(TransferCode, RefusesDamagedForeignAndFutureCodes) {
    const std::string code = encodeTransferCode(playedSnapshot());
    const std::string bare = [&] {
        std::string b;
        for (char c : code) if (c != '-') b += c;
        return b;
    }();
    std::vector<uint8_t> payload = payloadOf(code);
    size_t pair = 6;
    while (bare[pair] == bare[pair + 1]) ++pair;
    std::string swapped = bare;
    std::swap(swapped[pair], swapped[pair + 1]);
    auto altered = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> p = payload;
        p[at] = value;
        return sealed(p);
    };
    auto withExtra = [&](uint8_t value) {
        std::vector<uint8_t> p = payload;
        p.push_back(value);
        return sealed(p);
    };
    // A new player's payload: magic, version, switches, 5 hints, the clear runs (mode 1, one
    // run of 750 zeros), the bonus runs (mode 1, 150 zeros), no latest stage given (mode 1,
    // 12 zeros).
    const std::vector<uint8_t> fresh = payloadOf(encodeTransferCode(freshSnapshot()));
    ASSERT_EQ(fresh, (std::vector<uint8_t>{0x54, 0x67, 1, 6, 5, 1, 0xEE, 0x05, 1, 0x96, 0x01, 1, 12}));
    auto freshWithLatest0 = [&](uint8_t latestPlusOne) {
        std::vector<uint8_t> p(fresh.begin(), fresh.end() - 2);
        for (uint8_t b : {1, 0, 1, 11, static_cast<int>(latestPlusOne)}) p.push_back(b);
        return sealed(p);
    };
    std::vector<uint8_t> shortRuns = fresh;
    shortRuns[6] = 0xED;   // 749 zeros, then a run of 5 ones where one stage is left

    struct Case {
        const char* what;
        std::string text;
        TransferError error;
    };
    const std::vector<Case> cases = {
        {"empty", "", TransferError::Empty},
        {"only blanks and dashes", " -- \n ", TransferError::Empty},
        {"huge", std::string(5000, 'A'), TransferError::TooLong},
        {"a letter never used", bare.substr(0, 10) + "U" + bare.substr(11), TransferError::NotAlphabet},
        {"punctuation", code + "!", TransferError::NotAlphabet},
        {"a non-ASCII character", code.substr(0, 6) + "\xC3\xA9" + code.substr(6), TransferError::NotAlphabet},
        {"last group lost", code.substr(0, code.rfind('-')), TransferError::Damaged},
        {"one letter lost", bare.substr(0, 12) + bare.substr(13), TransferError::Damaged},
        {"one letter added", bare.substr(0, 12) + "7" + bare.substr(12), TransferError::Damaged},
        {"two letters swapped", swapped, TransferError::Damaged},
        {"only the start", bare.substr(0, 4), TransferError::Damaged},
        {"another program's magic", altered(0, 'X'), TransferError::Foreign},
        {"not a code at all", "HELLO-WORLD", TransferError::Foreign},
        {"a newer version", altered(2, TRANSFER_CODE_VERSION + 1), TransferError::Newer},
        {"version 0", altered(2, 0), TransferError::Damaged},
        {"an unknown switch", altered(3, 0x08), TransferError::Damaged},
        {"a byte after the end", withExtra(0), TransferError::Damaged},
        {"a latest stage past the level", freshWithLatest0(12), TransferError::Damaged},
        {"a latest stage given that needs none", freshWithLatest0(1), TransferError::Damaged},
        {"clear runs that stop short", sealed(shortRuns), TransferError::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedCode back = decodeTransferCode(c.text);
        EXPECT_EQ(back.error, c.error) << c.text;
        EXPECT_FALSE(back.snapshot);
        EXPECT_FALSE(transferErrorText(c.error, false).empty());
        EXPECT_FALSE(transferErrorText(c.error, true).empty());
    }
}

TEST(TransferCode, RefusesEveryOneLetterChange) {
    // Any single letter replaced by any other (not one read the same, as O for 0) is caught,
    // wherever it is: in the magic, the version, the payload, the check sum or the last
    // letter's unused bits.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (const ProgressSnapshot& s : {playedSnapshot(), alternatingSnapshot()}) {
        const std::string code = encodeTransferCode(s);
        int tried = 0;
        for (size_t at = 0; at < code.size(); ++at) {
            if (code[at] == '-') continue;
            for (char letter : alphabet) {
                if (letter == code[at]) continue;
                std::string changed = code;
                changed[at] = letter;
                const DecodedCode back = decodeTransferCode(changed);
                ASSERT_FALSE(back.snapshot) << "accepted " << changed;
                ASSERT_NE(back.error, TransferError::None);
                ++tried;
            }
        }
        EXPECT_GT(tried, 0);
    }
}

TEST(TransferCode, Crc32MatchesTheCommonCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(crc32(std::vector<uint8_t>(text.begin(), text.end())), 0xCBF43926u);
    EXPECT_EQ(crc32({}), 0u);
}

}  // namespace
}  // namespace tangrelle
