#pragma once
// Valid on a first launch on this device: the storage system found no saved state and
// migrated none. Negated when isNot is set.
#include "app/conditions/Condition.h"
#include "app/storage/StorageSystem.h"

namespace mahjong {

class Condition_IsFirstGame final : public Condition {
public:
    explicit Condition_IsFirstGame(const StorageSystem& storage, bool isNot = false)
        : _storage(storage), _isNot(isNot) {}

    bool IsValid() const override {
        const bool firstGame = !_storage.Loaded() && !_storage.Migrated();
        return _isNot ? !firstGame : firstGame;
    }

private:
    const StorageSystem& _storage;
    bool _isNot;
};

}  // namespace mahjong
