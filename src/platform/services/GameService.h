#pragma once
// The game service: a signed-in profile, achievements, two kinds of leaderboard entries
// and saved-game slots. Every answer arrives through its callback on a later frame.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Nabtopia::Platform {

// Only Success counts as success; the others say why for the log and the tests.
enum class ServiceStatus { Success, NotFound, BadRequest, StorageError, DataError };
const char* ToString(ServiceStatus s);

// A slot's description as the service keeps it beside the bytes.
struct SavedGameMetadata {
    std::string name;          // the slot's file name, as the game chose it
    std::string description;
    std::string savedAt;       // ISO 8601 local date-time of the last commit ("" when new)
    int64_t playedTime = 0;    // 100-nanosecond units, as the game reports it
    int64_t sizeBytes = 0;
    // What the slot list shows beside the date (coins, score, machines ...).
    std::map<std::string, int64_t> details;
    bool exists = false;
};

struct AchievementState {
    std::string id;
    bool unlocked = false;
    std::string unlockedAt;    // ISO 8601 local date-time
};

struct LeaderboardEntry {
    int64_t value = 0;
    std::string reachedAt;     // ISO 8601 local date-time
};

class GameService {
public:
    virtual ~GameService() = default;

    using SignInCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(ServiceStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(ServiceStatus, const std::vector<uint8_t>&)>;
    using ListCallback = std::function<void(ServiceStatus, const std::vector<SavedGameMetadata>&)>;
    using StatusCallback = std::function<void(ServiceStatus)>;

    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(SignInCallback done) = 0;

    // Progress 100 completes; a completed achievement stays completed.
    virtual void ReportAchievementProgress(const std::string& id, double percent) = 0;
    virtual std::vector<AchievementState> Achievements(const std::vector<std::string>& ids) const = 0;
    // Keeps the best values of a board (highest first).
    virtual void ReportScore(const std::string& boardId, int64_t value) = 0;
    virtual std::vector<LeaderboardEntry> Leaderboard(const std::string& boardId) const = 0;

    // Saved games. Open gives the slot's metadata (exists = false for a new one).
    virtual void OpenSavedGame(const std::string& name, OpenCallback done) = 0;
    virtual void ReadSavedGame(const SavedGameMetadata& slot, ReadCallback done) = 0;
    virtual void CommitSavedGame(const SavedGameMetadata& slot, const std::vector<uint8_t>& bytes,
                                 OpenCallback done) = 0;
    // Newest first, at most `maxSlots`.
    virtual void ListSavedGames(size_t maxSlots, ListCallback done) = 0;
    virtual void DeleteSavedGame(const std::string& name, StatusCallback done) = 0;
};

// A slot name the desktop accepts as a file name: 1..64 letters, digits, '-', '_', '.',
// not starting with '.'.
bool IsValidSlotName(const std::string& name);

}  // namespace Nabtopia::Platform
