#pragma once

#include "game/core/DesignTypes.hpp"

#include <memory>
#include <string>

namespace game {

class PowerupBase;

// One powerup kind: its charges, kept in the preferences store under
// "Powerup_" + the kind's name, the level from which it can be used, and its
// effect. The start count from the design holds until the first change; a
// stored count is used as it is, even a negative one.
class Powerup {
public:
    Powerup(PowerupType _powerupType, std::unique_ptr<PowerupBase> _powerup);
    ~Powerup();
    Powerup(const Powerup&) = delete;
    Powerup& operator=(const Powerup&) = delete;

    PowerupInfo info;                     // the kind's design entry, copied when made
    std::unique_ptr<PowerupBase> powerup; // the effect

    PowerupType GetPowerupType() const { return powerupType; }
    int Count() const { return count; }
    bool HasPowerups() const { return count > 0; }
    // From the displayed level equal to the unlock level on.
    bool IsUnlocked() const;
    int UnlockLevel() const { return info.unlockLevel; }
    const std::string& StorageKey() const { return storageKey; }

    // Adds charges, with no upper limit (a count at the largest int stays there).
    void AddPowerup(int _count);
    // Spends one charge; a count at or below 0 becomes 0. Stores and announces either way.
    void RemovePowerup();
    // Uses the powerup, or, with no charge left, asks for the buy popup.
    void Activate();

private:
    void SetCount(int _count);

    PowerupType powerupType;
    std::string storageKey;
    int count = 0;
};

} // namespace game
