#pragma once
// Texts of the desktop's stand-ins for the phone's services (saved-game slots,
// achievements and boards, sharing, opening addresses), in the five languages.

#include <string>
#include <string_view>

namespace Nabtopia::Game::ServiceTexts {

enum class Key {
    LoadOnlyInLobby,
    SavedGamesTitle,
    NoSavedGames,
    ConfirmDelete,
    Delete,
    Cancel,
    Coins,
    Score,
    Machines,
    AchievementsTitle,
    Locked,
    BestScore,
    BestCombo,
    NoRecords,
    PictureSavedTo,
    PictureNotSaved,
    OpenFolder,
    TextCopied,
    AddressNotOpened,
    Close,
    Leaderboards,
    UnlockedAt,
    PictureNotTaken,
    Count
};

// The text in `language` (English outside 0..4).
std::string_view Text(Key key, int language);

}  // namespace Nabtopia::Game::ServiceTexts
