#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/Services.h"

namespace tangrelle {

// Keeps the player's progress when the store beneath cannot write (disk full, I/O error).
// What could not be written stays here, in memory; reads see it, so the game goes on with
// its own values; each later write and each flush() writes all of it again, in one
// transaction with the new writes, until it succeeds. The first time something has to be
// kept back, `onTrouble` is called (once per run): the front end tells the player.
//
// A transaction that fails keeps all of its writes together, so what is finally written
// is whole, never half a clear.
class PendingWritesStore : public SettingsStore {
public:
    PendingWritesStore(SettingsStore& inner, Log& log, std::function<void()> onTrouble = {});

    int32_t getInt(const std::string& key, int32_t defaultValue) override;
    bool setInt(const std::string& key, int32_t value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    bool setString(const std::string& key, const std::string& value) override;
    bool deleteKey(const std::string& key) override;
    bool deleteAll() override;
    bool contains(const std::string& key) override;
    // Returns false when the body's writes could not be committed; they are then kept
    // and written later.
    bool transaction(const std::function<void(SettingsStore& tx)>& body) override;
    bool flush() override;

    // Keys waiting to be written (a pending deleteAll counts as one).
    size_t pendingCount() const { return pending_.values.size() + (pending_.clearAll ? 1 : 0); }

    // The toast that the front end shows on the first trouble.
    static std::string troubleText(bool japanese);

    // One change: a deletion (monostate), an integer or a text.
    using Value = std::variant<std::monostate, int32_t, std::string>;
    struct Changes {
        bool clearAll = false;               // deleteAll() came first
        std::map<std::string, Value> values; // then these, last one per key
        bool empty() const { return !clearAll && values.empty(); }
        void merge(const Changes& later);
    };

private:
    bool write(const std::string& key, const Value& value);
    void keep(const Changes& changes);

    SettingsStore& inner_;
    Log& log_;
    std::function<void()> onTrouble_;
    Changes pending_;
    bool told_ = false;
};

}  // namespace tangrelle
