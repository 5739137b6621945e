#pragma once
// The desktop's game service: a local profile that is always signed in, achievements and
// leaderboards in JSON files of the data folder, and saved-game slots as files in a folder
// ("<name>.dat" holds the bytes, "<name>.json" the metadata).

#include <string>

#include "platform/services/GameService.h"

namespace Nabtopia::Platform {

class Services;

class LocalGameService final : public GameService {
public:
    // `profileFolder` holds achievements.json and leaderboards.json, `slotFolder` the
    // slots; "" keeps everything in memory only (tests, a run without a data folder).
    LocalGameService(Services& services, std::string profileFolder, std::string slotFolder);

    bool IsSignedIn() const override { return true; }
    void SignIn(SignInCallback done) override;

    void ReportAchievementProgress(const std::string& id, double percent) override;
    std::vector<AchievementState> Achievements(const std::vector<std::string>& ids) const override;
    void ReportScore(const std::string& boardId, int64_t value) override;
    std::vector<LeaderboardEntry> Leaderboard(const std::string& boardId) const override;

    void OpenSavedGame(const std::string& name, OpenCallback done) override;
    void ReadSavedGame(const SavedGameMetadata& slot, ReadCallback done) override;
    void CommitSavedGame(const SavedGameMetadata& slot, const std::vector<uint8_t>& bytes,
                         OpenCallback done) override;
    void ListSavedGames(size_t maxSlots, ListCallback done) override;
    void DeleteSavedGame(const std::string& name, StatusCallback done) override;

    // Entries kept per board.
    static constexpr size_t kBoardLength = 10;
    // No real save comes near this; larger slot files are refused.
    static constexpr size_t kMaxSlotBytes = 16u << 20;

    // The clock, replaceable so tests are exact ("2026-12-30T12:00:00").
    std::function<std::string()> now;

private:
    void LoadProfile();
    void StoreProfile() const;
    std::optional<SavedGameMetadata> ReadMetadata(const std::string& name) const;

    Services& services_;
    std::string profileFolder_;
    std::string slotFolder_;
    std::map<std::string, std::string> achievements_;                 // id -> unlocked at
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    // Slots kept in memory when there is no folder.
    std::map<std::string, std::pair<SavedGameMetadata, std::vector<uint8_t>>> memorySlots_;
};

// Local date-time now, "YYYY-MM-DDTHH:MM:SS".
std::string LocalIsoNow();

}  // namespace Nabtopia::Platform
