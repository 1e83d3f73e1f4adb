/*
 * Puts a layer of unsaved changes over another settings store. Reads ask pending_ first and the
 * inner store only for keys it says nothing about. With nothing pending, a single write goes
 * straight down; otherwise it joins a transaction that replays pending_ before the new writes. A
 * commit empties pending_, and a failure merges the new writes into it through keep, so pending_
 * holds the net effect of what still has to be written.
 */
#include "platform/PendingWritesStore.h"

#include <optional>
#include <utility>

namespace tangrelle {

namespace {

using Value = PendingWritesStore::Value;
using Changes = PendingWritesStore::Changes;

// What `changes` says about `key`: a value, a deletion, or nothing (ask further down).
std::optional<Value> lookup(const Changes& changes, const std::string& key) {
    // Values are looked up before clearAll because they were written after the clear. With
    // clearAll set and only a = 1 recorded, a gives 1 and b gives an empty Value, meaning deleted,
    // so the older b beneath is not read.
    auto it = changes.values.find(key);
    if (it != changes.values.end()) return it->second;
    if (changes.clearAll) return Value{};
    return std::nullopt;
}

void apply(const Changes& changes, SettingsStore& tx) {
    // The clear has to come first, or it would wipe the values set below.
    if (changes.clearAll) tx.deleteAll();
    for (const auto& [key, value] : changes.values) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            tx.setInt(key, *i);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            tx.setString(key, *s);
        } else {
            tx.deleteKey(key);
        }
    }
}

// The store as one transaction sees it: its own writes first, then what is pending, then
// the store beneath. Writes are recorded, and passed down when `forward` is set.
class RecordingView : public SettingsStore {
public:
    // With forward set, base is the open transaction, to which pending has already been applied.
    // Without it, base serves reads only and the writes end up in recorded alone.
    RecordingView(const Changes& pending, SettingsStore& base, Changes& recorded, bool forward)
        : pending_(pending), base_(base), recorded_(recorded), forward_(forward) {}

    int32_t getInt(const std::string& key, int32_t defaultValue) override {
        if (auto v = find(key)) {
            // A deleted key, or one holding text, gives the default; the store beneath is not
            // asked, since its value is out of date.
            const auto* i = std::get_if<int32_t>(&*v);
            return i ? *i : defaultValue;
        }
        return base_.getInt(key, defaultValue);
    }
    std::string getString(const std::string& key, const std::string& defaultValue) override {
        if (auto v = find(key)) {
            const auto* s = std::get_if<std::string>(&*v);
            return s ? *s : defaultValue;
        }
        return base_.getString(key, defaultValue);
    }
    bool contains(const std::string& key) override {
        if (auto v = find(key)) return !std::holds_alternative<std::monostate>(*v);
        return base_.contains(key);
    }
    bool setInt(const std::string& key, int32_t value) override {
        recorded_.values[key] = value;
        // Without forward this returns false and marks the view as failed, although the value has
        // been recorded.
        return pass(forward_ && base_.setInt(key, value));
    }
    bool setString(const std::string& key, const std::string& value) override {
        recorded_.values[key] = value;
        return pass(forward_ && base_.setString(key, value));
    }
    bool deleteKey(const std::string& key) override {
        recorded_.values[key] = std::monostate{};
        return pass(forward_ && base_.deleteKey(key));
    }
    bool deleteAll() override {
        recorded_.clearAll = true;
        // Earlier writes of this transaction are void after a clear. From here recorded_ answers
        // for each key, so neither pending_ nor the base shows through.
        recorded_.values.clear();
        return pass(forward_ && base_.deleteAll());
    }
    bool transaction(const std::function<void(SettingsStore& tx)>& body) override {
        body(*this);  // joins this one
        // failed_ is never reset, so a write that failed before this nested call also makes it
        // return false.
        return !failed_;
    }

private:
    std::optional<Value> find(const std::string& key) const {
        // The transaction's own writes are newer than the pending ones, so they are asked first.
        if (auto v = lookup(recorded_, key)) return v;
        return lookup(pending_, key);
    }
    bool pass(bool ok) {
        if (!ok) failed_ = true;
        return ok;
    }

    const Changes& pending_;
    SettingsStore& base_;
    Changes& recorded_;
    bool forward_;
    bool failed_ = false;
};

}  // namespace

// Folds later changes into these so that one replay has the same effect as both in turn. Pending a
// = 1 and b = 2, followed by a clear and a = 3, becomes a clear and a = 3; b stays deleted.
void PendingWritesStore::Changes::merge(const Changes& later) {
    if (later.clearAll) {
        clearAll = true;
        values.clear();
    }
    for (const auto& [key, value] : later.values) values[key] = value;
}

PendingWritesStore::PendingWritesStore(SettingsStore& inner, Log& log,
                                       std::function<void()> onTrouble)
    : inner_(inner), log_(log), onTrouble_(std::move(onTrouble)) {}

std::string PendingWritesStore::troubleText(bool japanese) {
    return japanese ? "いまは進行状況を保存できません" : "Progress cannot be saved right now";
}

int32_t PendingWritesStore::getInt(const std::string& key, int32_t defaultValue) {
    if (auto v = lookup(pending_, key)) {
        const auto* i = std::get_if<int32_t>(&*v);
        return i ? *i : defaultValue;
    }
    return inner_.getInt(key, defaultValue);
}

std::string PendingWritesStore::getString(const std::string& key, const std::string& defaultValue) {
    if (auto v = lookup(pending_, key)) {
        const auto* s = std::get_if<std::string>(&*v);
        return s ? *s : defaultValue;
    }
    return inner_.getString(key, defaultValue);
}

bool PendingWritesStore::contains(const std::string& key) {
    if (auto v = lookup(pending_, key)) return !std::holds_alternative<std::monostate>(*v);
    return inner_.contains(key);
}

// A false result means the change was not committed but is kept in memory, where reads already see
// it.
bool PendingWritesStore::write(const std::string& key, const Value& value) {
    if (!pending_.empty()) {
        // Written together with what waits, so the store never holds the newer value
        // without the older ones.
        return transaction([&](SettingsStore& tx) {
            Changes one;
            one.values[key] = value;
            apply(one, tx);
        });
    }
    bool ok = false;
    if (const auto* i = std::get_if<int32_t>(&value)) {
        ok = inner_.setInt(key, *i);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        ok = inner_.setString(key, *s);
    } else {
        ok = inner_.deleteKey(key);
    }
    if (!ok) {
        Changes one;
        one.values[key] = value;
        keep(one);
    }
    return ok;
}

bool PendingWritesStore::setInt(const std::string& key, int32_t value) { return write(key, value); }

bool PendingWritesStore::setString(const std::string& key, const std::string& value) {
    return write(key, value);
}

bool PendingWritesStore::deleteKey(const std::string& key) { return write(key, std::monostate{}); }

bool PendingWritesStore::deleteAll() {
    // Going through transaction makes the clear replace what is pending as well: on success
    // pending_ is emptied, on failure merge drops its older values.
    return transaction([](SettingsStore& tx) { tx.deleteAll(); });
}

bool PendingWritesStore::transaction(const std::function<void(SettingsStore& tx)>& body) {
    Changes recorded;
    // Tells a failed commit from a transaction that never ran the body. After a failed commit
    // recorded is already full, and running the body again would repeat its side effects.
    bool bodyRan = false;
    const bool hadPending = !pending_.empty();
    const bool ok = inner_.transaction([&](SettingsStore& tx) {
        // Older changes go in before the body's, so a key written by both ends with the newer
        // value.
        apply(pending_, tx);
        RecordingView view(pending_, tx, recorded, true);
        body(view);
        bodyRan = true;
    });
    if (ok) {
        if (hadPending) log_.write("settings store: the progress kept in memory is saved now");
        // Safe to drop only after the commit, which included these changes.
        pending_ = Changes{};
        return true;
    }
    if (!bodyRan) {
        // The transaction did not even start: the body runs on what is known, and its
        // writes wait with the rest.
        recorded = Changes{};
        RecordingView view(pending_, inner_, recorded, false);
        body(view);
    }
    // Only the body's writes are merged; the older ones never left pending_.
    keep(recorded);
    return false;
}

bool PendingWritesStore::flush() {
    if (pending_.empty()) return inner_.flush();
    // An empty body is enough, because transaction writes pending_ before running it.
    return transaction([](SettingsStore&) {});
}

void PendingWritesStore::keep(const Changes& changes) {
    // Merged before the callback, so reads made from onTrouble_ see the kept values.
    pending_.merge(changes);
    if (told_) return;
    // Set before the callback, so a write that fails inside onTrouble_ does not call it again.
    told_ = true;
    log_.write("settings store: cannot write now; keeping the changes in memory and trying again");
    if (onTrouble_) onTrouble_();
}

}  // namespace tangrelle
