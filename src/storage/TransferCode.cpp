// The transfer code: the progress as bytes (magic, version, switches, hints, the clear and
// bonus bit lists, the latest stages, a CRC-32), written in a base-32 alphabet a person can read.
#include "storage/TransferCode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "rules/Const.h"
#include "rules/ListFormats.h"

namespace tangrelle {

namespace {

// The first bytes of every code: a text of another program never starts with them by chance
// (and if it did, its check sum would still have to match).
constexpr uint8_t MAGIC_0 = 0x54;   // 'T'
constexpr uint8_t MAGIC_1 = 0x67;   // 'g'

constexpr uint8_t FLAG_TUTORIAL = 1;
constexpr uint8_t FLAG_MUSIC = 2;
constexpr uint8_t FLAG_EFFECTS = 4;
constexpr uint8_t KNOWN_FLAGS = FLAG_TUTORIAL | FLAG_MUSIC | FLAG_EFFECTS;

// How a list of bits is written: as the bits themselves, or as the lengths of its runs
// (alternately of 0s and 1s, starting with 0s), whichever is shorter. A player's clears are
// mostly long runs, so a code usually stays a few dozen letters long.
constexpr uint8_t BITS_RAW = 0;
constexpr uint8_t BITS_RUNS = 1;

constexpr char ALPHABET[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int GROUP = 4;

int alphabetValue(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'I' || u == 'L') return 1;
    if (u == 'O') return 0;
    for (int v = 0; v < 32; ++v)
        if (ALPHABET[v] == u) return v;
    return -1;
}

bool isSeparator(char c) { return c == '-' || std::isspace(static_cast<unsigned char>(c)) != 0; }

// Bits of every stage, level after level; and the positions of the bonus stages among them.
int totalStages() {
    int total = 0;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) total += Const::retMondaiCount(catNo);
    return total;
}

// Stage numbers of the bonus stages (the 5th, 10th, ... of each level), ascending.
const std::vector<int>& bonusStageNumbers() {
    static const std::vector<int> numbers = [] {
        std::vector<int> all;
        for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
            for (int stage = 4; stage < Const::retMondaiCount(catNo); stage += 5)
                all.push_back(Const::retCurrentMondai(catNo, stage));
        return all;
    }();
    return numbers;
}

// The first stage of the level not cleared in the bit list of all stages, -1 when all are.
int firstNotCleared(const std::vector<bool>& clears, int catNo) {
    const size_t first = static_cast<size_t>(Const::retCurrentMondai(catNo, 0) - 1);
    for (int stage = 0; stage < Const::retMondaiCount(catNo); ++stage)
        if (!clears[first + static_cast<size_t>(stage)]) return stage;
    return -1;
}

class Writer {
public:
    void byte(uint8_t b) { bytes.push_back(b); }
    void varint(uint32_t v) {
        while (v >= 0x80) {
            byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<uint8_t>(v));
    }
    void bitList(const std::vector<bool>& bits) {
        std::vector<uint8_t> raw((bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) raw[i / 8] = static_cast<uint8_t>(raw[i / 8] | (0x80 >> (i % 8)));
        Writer runs;
        bool current = false;
        uint32_t length = 0;
        for (bool bit : bits) {
            if (bit != current) {
                runs.varint(length);
                current = bit;
                length = 0;
            }
            ++length;
        }
        runs.varint(length);
        if (runs.bytes.size() <= raw.size()) {
            byte(BITS_RUNS);
            bytes.insert(bytes.end(), runs.bytes.begin(), runs.bytes.end());
        } else {
            byte(BITS_RAW);
            bytes.insert(bytes.end(), raw.begin(), raw.end());
        }
    }
    std::vector<uint8_t> bytes;
};

// Reads the payload; any value out of place makes the whole code unreadable.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}
    bool byte(uint8_t& out) {
        if (at_ >= end_) return false;
        out = bytes_[at_++];
        return true;
    }
    bool varint(uint32_t& out, uint32_t limit) {
        uint64_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = 0;
            if (!byte(b)) return false;
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                if (value > limit) return false;
                out = static_cast<uint32_t>(value);
                return true;
            }
        }
        return false;
    }
    bool bitList(std::vector<bool>& bits, size_t count) {
        bits.assign(count, false);
        uint8_t mode = 0;
        if (!byte(mode)) return false;
        if (mode == BITS_RAW) {
            for (size_t i = 0; i < (count + 7) / 8; ++i) {
                uint8_t b = 0;
                if (!byte(b)) return false;
                for (size_t k = 0; k < 8; ++k) {
                    const bool bit = (b & (0x80 >> k)) != 0;
                    if (i * 8 + k < count) bits[i * 8 + k] = bit;
                    else if (bit) return false;   // padding is always 0
                }
            }
            return true;
        }
        if (mode != BITS_RUNS) return false;
        size_t at = 0;
        bool current = false;
        bool first = true;
        while (at < count) {
            uint32_t length = 0;
            if (!varint(length, static_cast<uint32_t>(count - at))) return false;
            // Only the first run (of 0s) may be empty; an empty one later would be a
            // second way of writing the same list.
            if (length == 0 && !first) return false;
            std::fill(bits.begin() + static_cast<std::ptrdiff_t>(at),
                      bits.begin() + static_cast<std::ptrdiff_t>(at + length), current);
            at += length;
            current = !current;
            first = false;
        }
        return true;
    }
    bool atEnd() const { return at_ == end_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = 0;
};

std::string lettersOf(const std::vector<uint8_t>& bytes) {
    std::string letters;
    uint32_t buffer = 0;
    int held = 0;
    for (uint8_t b : bytes) {
        buffer = (buffer << 8) | b;
        held += 8;
        while (held >= 5) {
            held -= 5;
            letters += ALPHABET[(buffer >> held) & 31];
        }
    }
    if (held > 0) letters += ALPHABET[(buffer << (5 - held)) & 31];
    std::string grouped;
    for (size_t i = 0; i < letters.size(); ++i) {
        if (i > 0 && i % GROUP == 0) grouped += '-';
        grouped += letters[i];
    }
    return grouped;
}

// The letters back to bytes; false when a letter is not of the alphabet (`notAlphabet`) or
// the letters do not end where bytes end (a letter lost or added, or bits after the end).
bool fromLetters(const std::string& text, std::vector<uint8_t>& bytes, bool& notAlphabet) {
    uint32_t buffer = 0;
    int held = 0;
    int letters = 0;
    for (char c : text) {
        if (isSeparator(c)) continue;
        const int v = alphabetValue(c);
        if (v < 0) {
            notAlphabet = true;
            return false;
        }
        ++letters;
        buffer = ((buffer << 5) | static_cast<uint32_t>(v)) & 0xFFFF;
        held += 5;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>(buffer >> held));
        }
    }
    // The encoder writes whole bytes: what is left over is fewer than 5 bits, all zero.
    return held < 5 && (buffer & ((1u << held) - 1)) == 0;
}

}  // namespace

std::string transferLetters(const std::vector<uint8_t>& bytes) { return lettersOf(bytes); }

std::optional<std::vector<uint8_t>> transferBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    bool notAlphabet = false;
    if (!fromLetters(text, bytes, notAlphabet)) return std::nullopt;
    return bytes;
}

uint32_t crc32(const std::vector<uint8_t>& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string encodeTransferCode(const ProgressSnapshot& snapshot) {
    Writer out;
    out.byte(MAGIC_0);
    out.byte(MAGIC_1);
    out.byte(TRANSFER_CODE_VERSION);
    out.byte(static_cast<uint8_t>((snapshot.tutorialDone ? FLAG_TUTORIAL : 0) |
                                  (snapshot.music ? FLAG_MUSIC : 0) | (snapshot.effects ? FLAG_EFFECTS : 0)));
    out.varint(static_cast<uint32_t>(std::max<int32_t>(snapshot.hints, 0)));

    std::vector<bool> clears;
    std::vector<int> latest;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        const size_t k = static_cast<size_t>(catNo);
        const LevelProgress given = k < snapshot.levels.size() ? snapshot.levels[k] : LevelProgress{};
        const std::vector<int> codes = normaliseClearCodes(given.clearCodes, Const::retMondaiCount(catNo));
        latest.push_back(normaliseLatest(given.latest, codes));
        for (int code : codes) clears.push_back(code == 1);
    }
    out.bitList(clears);

    const std::vector<int>& bonusNumbers = bonusStageNumbers();
    std::vector<bool> bonus(bonusNumbers.size(), false);
    for (int number : snapshot.bonusStages) {
        const auto at = std::lower_bound(bonusNumbers.begin(), bonusNumbers.end(), number);
        if (at != bonusNumbers.end() && *at == number) bonus[static_cast<size_t>(at - bonusNumbers.begin())] = true;
    }
    out.bitList(bonus);

    // A latest stage is written only where it is not the level's first stage not cleared,
    // which it is for a player who clears in order.
    std::vector<bool> latestGiven;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
        latestGiven.push_back(latest[static_cast<size_t>(catNo)] != firstNotCleared(clears, catNo));
    out.bitList(latestGiven);
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo)
        // Written as latest + 1, so that -1 (level complete) is 0.
        if (latestGiven[static_cast<size_t>(catNo)]) out.varint(static_cast<uint32_t>(latest[static_cast<size_t>(catNo)] + 1));

    const uint32_t crc = crc32(out.bytes);
    for (int shift = 24; shift >= 0; shift -= 8) out.byte(static_cast<uint8_t>(crc >> shift));
    return lettersOf(out.bytes);
}

DecodedCode decodeTransferCode(const std::string& text) {
    auto refuse = [](TransferError error) {
        DecodedCode result;
        result.error = error;
        return result;
    };
    if (text.size() > MAX_TRANSFER_TEXT) return refuse(TransferError::TooLong);
    if (std::all_of(text.begin(), text.end(), isSeparator)) return refuse(TransferError::Empty);

    std::vector<uint8_t> bytes;
    bool notAlphabet = false;
    const bool whole = fromLetters(text, bytes, notAlphabet);
    if (notAlphabet) return refuse(TransferError::NotAlphabet);
    // The magic and the version come first, so that they can be named even when the rest
    // of a code is written in a way this version does not know.
    if (bytes.size() >= 2 && (bytes[0] != MAGIC_0 || bytes[1] != MAGIC_1)) return refuse(TransferError::Foreign);
    if (bytes.size() >= 3 && bytes[2] > TRANSFER_CODE_VERSION) return refuse(TransferError::Newer);
    if (bytes.size() >= 3 && bytes[2] < 1) return refuse(TransferError::Damaged);
    constexpr size_t CRC_BYTES = 4;
    if (!whole || bytes.size() < 3 + CRC_BYTES) return refuse(TransferError::Damaged);
    const size_t payloadEnd = bytes.size() - CRC_BYTES;
    uint32_t stored = 0;
    for (size_t i = payloadEnd; i < bytes.size(); ++i) stored = (stored << 8) | bytes[i];
    if (crc32(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(payloadEnd))) != stored)
        return refuse(TransferError::Damaged);

    // The check sum matched: what follows can still be out of place only in a code made on
    // purpose, which is refused the same way.
    Reader in(bytes, payloadEnd);
    uint8_t skip = 0, flags = 0;
    uint32_t hints = 0;
    ProgressSnapshot snapshot;
    if (!in.byte(skip) || !in.byte(skip) || !in.byte(skip) || !in.byte(flags) || (flags & ~KNOWN_FLAGS) != 0 ||
        !in.varint(hints, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())))
        return refuse(TransferError::Damaged);
    snapshot.tutorialDone = (flags & FLAG_TUTORIAL) != 0;
    snapshot.music = (flags & FLAG_MUSIC) != 0;
    snapshot.effects = (flags & FLAG_EFFECTS) != 0;
    snapshot.hints = static_cast<int32_t>(hints);

    std::vector<bool> clears, bonus, latestGiven;
    const std::vector<int>& bonusNumbers = bonusStageNumbers();
    if (!in.bitList(clears, static_cast<size_t>(totalStages())) || !in.bitList(bonus, bonusNumbers.size()) ||
        !in.bitList(latestGiven, Const::CATEGORY_COUNT))
        return refuse(TransferError::Damaged);
    std::vector<int> latest;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        const int derived = firstNotCleared(clears, catNo);
        if (!latestGiven[static_cast<size_t>(catNo)]) {
            latest.push_back(derived);
            continue;
        }
        uint32_t value = 0;
        // A given latest stage equal to the derived one would be a second way of writing it.
        if (!in.varint(value, static_cast<uint32_t>(Const::retMondaiCount(catNo))) || static_cast<int>(value) - 1 == derived)
            return refuse(TransferError::Damaged);
        latest.push_back(static_cast<int>(value) - 1);
    }
    if (!in.atEnd()) return refuse(TransferError::Damaged);

    size_t bit = 0;
    for (int catNo = 0; catNo < Const::CATEGORY_COUNT; ++catNo) {
        LevelProgress level;
        for (int stage = 0; stage < Const::retMondaiCount(catNo); ++stage) level.clearCodes.push_back(clears[bit++] ? 1 : 0);
        level.latest = latest[static_cast<size_t>(catNo)];
        snapshot.levels.push_back(std::move(level));
    }
    for (size_t i = 0; i < bonus.size(); ++i)
        if (bonus[i]) snapshot.bonusStages.push_back(bonusNumbers[i]);

    DecodedCode result;
    result.snapshot = std::move(snapshot);
    return result;
}

std::string transferErrorText(TransferError error, bool japanese) {
    switch (error) {
        case TransferError::None: return {};
        case TransferError::Empty:
            return japanese ? "コードがありません。\nコードを貼り付けてください。" : "There is no code:\npaste one first.";
        case TransferError::TooLong:
            return japanese ? "引き継ぎコードにしては\n長すぎます。" : "This is far too long to be\na transfer code.";
        case TransferError::NotAlphabet:
            return japanese ? "引き継ぎコードに使われない\n文字が入っています。"
                            : "This has characters a transfer\ncode never contains.";
        case TransferError::Damaged:
            return japanese ? "コードが壊れています。\n一文字ずつ確かめてください。"
                            : "This code is damaged:\ncheck it letter by letter.";
        case TransferError::Foreign:
            return japanese ? "Tangrelle の引き継ぎコード\nではありません。" : "This is not a Tangrelle\ntransfer code.";
        case TransferError::Newer:
            return japanese ? "新しいバージョンのコードです。\n先にゲームを更新してください。"
                            : "This code comes from a newer\nversion: update the game first.";
    }
    return {};
}

}  // namespace tangrelle
