#pragma once

#include "platform/Services.h"

namespace tangrelle::web {

// Passes every call to the store on disk and remembers that something was written, so the
// page can copy the data folder to IndexedDB at the end of the frame that wrote it. It sits
// right on the SQLite store (under the pending-writes store), so it sees every real write,
// the retries of kept-back writes included.
class SyncedStore : public SettingsStore {
public:
    explicit SyncedStore(SettingsStore& inner) : inner_(inner) {}

    int32_t getInt(const std::string& key, int32_t defaultValue) override {
        return inner_.getInt(key, defaultValue);
    }
    bool setInt(const std::string& key, int32_t value) override { return wrote(inner_.setInt(key, value)); }
    std::string getString(const std::string& key, const std::string& defaultValue) override {
        return inner_.getString(key, defaultValue);
    }
    bool setString(const std::string& key, const std::string& value) override {
        return wrote(inner_.setString(key, value));
    }
    bool deleteKey(const std::string& key) override { return wrote(inner_.deleteKey(key)); }
    bool deleteAll() override { return wrote(inner_.deleteAll()); }
    bool contains(const std::string& key) override { return inner_.contains(key); }
    bool transaction(const std::function<void(SettingsStore& tx)>& body) override {
        return wrote(inner_.transaction(body));
    }
    bool flush() override { return inner_.flush(); }

    // True once after any write since the last call.
    bool takeDirty() {
        const bool was = dirty_;
        dirty_ = false;
        return was;
    }

private:
    // A failed write may still have changed files (a rolled-back journal): copy anyway.
    bool wrote(bool ok) {
        dirty_ = true;
        return ok;
    }

    SettingsStore& inner_;
    bool dirty_ = false;
};

}  // namespace tangrelle::web
