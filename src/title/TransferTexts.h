/*
 * Holds the wording of the transfer window as one table per language, with the same fields in
 * both. A caller picks a table through get and reads the fields as plain C strings; "\n" in a
 * message marks where the window starts a new line.
 */
#pragma once

namespace tangrelle {

// Words of the title's transfer window in the player's language. `imported` takes the count
// of new clears and the hints held (printf style).
struct TransferTexts {
    const char* button;
    const char* title;
    const char* intro;
    const char* copy;
    const char* saveFile;
    const char* paste;
    const char* copied;
    const char* saved;
    // Both tables must keep two %d in the same order, clears first, since the arguments are passed
    // by position.
    const char* imported;
    const char* nothingNew;
    const char* notSaved;

    static const TransferTexts& get(bool japanese) {
        // The strings are matched to the fields by position, so a new field needs its text at the
        // same place in both tables. Static storage keeps the returned reference valid for the
        // whole run.
        static constexpr TransferTexts EN{
            "Transfer",
            "Transfer progress",
            "Your code, for another device:",
            "Copy",
            "Save as file",
            "Paste a code",
            "Copied: paste it on the\nother device.",
            "Saved as a file.",
            "Added %d new clears.\nHints held: %d.",
            "Nothing new in this code:\nyou have all of it already.",
            "Taken in, but not saved yet:\nthe game keeps trying.",
        };
        static constexpr TransferTexts JA{
            "引き継ぎ",
            "データの引き継ぎ",
            "別の端末に入れるコード：",
            "コピー",
            "ファイルに保存",
            "貼り付け",
            "コピーしました。\n別の端末で貼り付けてください。",
            "ファイルに保存しました。",
            "クリアを %d ステージ追加しました。\nヒント：%d",
            "このコードに新しい記録はありません。",
            "取り込みましたが、まだ保存できて\nいません。続けて保存を試します。",
        };
        return japanese ? JA : EN;
    }
};

}  // namespace tangrelle
