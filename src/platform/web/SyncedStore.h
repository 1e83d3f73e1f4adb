#pragma once

#include "platform/Services.h"

namespace tangrelle::web {

// Passes every call to the real store and remembers that something was written, so the
// page can copy the data folder to IndexedDB at the end of the frame that wrote it.
class SyncedStore : public SettingsStore {
public:
    explicit SyncedStore(SettingsStore& inner) : inner_(inner) {}

    int32_t getInt(const std::string& key, int32_t defaultValue) override {
        return inner_.getInt(key, defaultValue);
    }
    void setInt(const std::string& key, int32_t value) override {
        inner_.setInt(key, value);
        dirty_ = true;
    }
    std::string getString(const std::string& key, const std::string& defaultValue) override {
        return inner_.getString(key, defaultValue);
    }
    void setString(const std::string& key, const std::string& value) override {
        inner_.setString(key, value);
        dirty_ = true;
    }
    void deleteKey(const std::string& key) override {
        inner_.deleteKey(key);
        dirty_ = true;
    }
    void deleteAll() override {
        inner_.deleteAll();
        dirty_ = true;
    }

    // True once after any write since the last call.
    bool takeDirty() {
        const bool was = dirty_;
        dirty_ = false;
        return was;
    }

private:
    SettingsStore& inner_;
    bool dirty_ = false;
};

}  // namespace tangrelle::web
