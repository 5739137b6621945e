/*
 * Keeps achievements and leaderboards in maps that are loaded once at construction and written
 * back whole after a change, while saved games in a folder are read from disk at each request. The
 * saved-game methods do their work inside the call, settle a status and a result, and pass copies
 * of both with the callback to Services::Deliver. A slot name has to pass IsValidSlotName before
 * it becomes part of a path or a map key. The two folders switch to memory separately: with no
 * profileFolder_ loading and storing return at once, with no slotFolder_ memorySlots_ stands in
 * for the files.
 */
#include "platform/services/LocalGameService.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/FileIo.h"
#include "platform/Log.h"
#include "platform/services/Services.h"

namespace Nabtopia::Platform {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// 1,048,576 bytes, applied to each JSON file that ReadJson opens, the metadata of slots included.
constexpr size_t kMaxProfileBytes = 1u << 20;

std::string Join(const std::string& folder, const std::string& file) { return (fs::path(folder) / file).string(); }

// Unreadable and malformed files both come back as nothing, so callers carry on with empty data.
// The root may still be any JSON type, which is why callers test is_object() before they use it.
std::optional<Json> ReadJson(const std::string& path) {
    std::string error;
    auto bytes = ReadFileBounded(path, kMaxProfileBytes, &error);
    if (!bytes) return std::nullopt;
    // With exceptions off, parse reports bad input as a discarded value, which has to be tested
    // before use.
    Json j = Json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        Log::Warning("\"", path, "\" is not valid JSON; starting it afresh");
        return std::nullopt;
    }
    return j;
}

// StoreProfile drops the result: after a failed write the maps still hold the new data, and the
// next store writes it again.
bool WriteJson(const std::string& path, const Json& j) {
    std::string error;
    if (WriteFileAtomically(path, j.dump(2) + "\n", &error)) return true;
    Log::Error("cannot store ", path, ": ", error);
    return false;
}

}  // namespace

const char* ToString(ServiceStatus s) {
    // Without a default case, compilers that check enum switches can point out a missing
    // enumerator; the return below covers values that match no case.
    switch (s) {
        case ServiceStatus::Success: return "success";
        case ServiceStatus::NotFound: return "not found";
        case ServiceStatus::BadRequest: return "bad request";
        case ServiceStatus::StorageError: return "storage error";
        case ServiceStatus::DataError: return "data error";
    }
    return "unknown";
}

// Names become file names, so the allowed set has no slash or backslash, and the ban on a leading
// dot rules out "." and "..". "level-1.bak" passes; "a/b", ".x" and a name of 65 characters do
// not.
bool IsValidSlotName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

std::string LocalIsoNow() { return LocalTimeText("%Y-%m-%dT%H:%M:%S"); }

LocalGameService::LocalGameService(Services& services, std::string profileFolder, std::string slotFolder)
    : now(LocalIsoNow), services_(services), profileFolder_(std::move(profileFolder)), slotFolder_(std::move(slotFolder)) {
    LoadProfile();
}

// The result is known at once but still goes through Deliver, so the callback never runs inside
// this call.
void LocalGameService::SignIn(SignInCallback done) {
    if (done) services_.Deliver([done = std::move(done)] { done(true); });
}

// The two files load independently, and an entry of the wrong type is skipped without giving up
// the rest of its file.
void LocalGameService::LoadProfile() {
    if (profileFolder_.empty()) return;
    if (auto j = ReadJson(Join(profileFolder_, "achievements.json")); j && j->is_object()) {
        for (auto& [id, at] : j->items())
            if (at.is_string()) achievements_[id] = at.get<std::string>();
    }
    if (auto j = ReadJson(Join(profileFolder_, "leaderboards.json")); j && j->is_object()) {
        for (auto& [board, list] : j->items()) {
            if (!list.is_array()) continue;
            auto& entries = boards_[board];
            for (auto& e : list) {
                if (!e.is_object() || !e.contains("value") || !e["value"].is_number_integer()) continue;
                entries.push_back({e["value"].get<int64_t>(), e.value("at", std::string())});
            }
            // ReportScore relies on each board being sorted from highest to lowest and no longer
            // than kBoardLength, so both are restored here whatever the file held. The stable sort
            // keeps the file's order among equal values.
            std::stable_sort(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.value > b.value; });
            if (entries.size() > kBoardLength) entries.resize(kBoardLength);
        }
    }
}

// Rewrites both files in full, whichever map changed. A folder that cannot be created is not
// reported here; the writes that follow fail and log it.
void LocalGameService::StoreProfile() const {
    if (profileFolder_.empty()) return;
    std::error_code ec;
    fs::create_directories(profileFolder_, ec);
    Json a = Json::object();
    for (auto& [id, at] : achievements_) a[id] = at;
    WriteJson(Join(profileFolder_, "achievements.json"), a);
    Json b = Json::object();
    for (auto& [board, entries] : boards_) {
        Json list = Json::array();
        // The nested braces build an object with the two keys that LoadProfile reads back, "value"
        // and "at".
        for (auto& e : entries) list.push_back({{"value", e.value}, {"at", e.reachedAt}});
        b[board] = list;
    }
    WriteJson(Join(profileFolder_, "leaderboards.json"), b);
}

void LocalGameService::ReportAchievementProgress(const std::string& id, double percent) {
    // Partial progress is not stored: 99.9 changes nothing. The negated comparison also turns away
    // NaN, and the count test keeps the time of the first unlock.
    if (id.empty() || !(percent >= 100.0) || achievements_.count(id)) return;
    achievements_[id] = now();
    StoreProfile();
}

// Gives one entry per requested id in the same order, unknown and repeated ids included, so
// results line up with `ids` by index.
std::vector<AchievementState> LocalGameService::Achievements(const std::vector<std::string>& ids) const {
    std::vector<AchievementState> out;
    out.reserve(ids.size());
    for (const auto& id : ids) {
        auto it = achievements_.find(id);
        out.push_back({id, it != achievements_.end(), it != achievements_.end() ? it->second : std::string()});
    }
    return out;
}

void LocalGameService::ReportScore(const std::string& boardId, int64_t value) {
    if (boardId.empty()) return;
    auto& entries = boards_[boardId];
    // The same value again is no new record.
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.value == value; })) return;
    // On a full board the last entry is the lowest, so a value that does not beat it is turned
    // away without a store.
    if (entries.size() >= kBoardLength && entries.back().value >= value) return;
    // Finds the first lower entry, which keeps the descending order: 40 reported to {50, 30, 10}
    // goes in before 30. When none is lower, the position is the end and the value is appended.
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.value < value; });
    entries.insert(at, {value, now()});
    if (entries.size() > kBoardLength) entries.resize(kBoardLength);
    StoreProfile();
}

std::vector<LeaderboardEntry> LocalGameService::Leaderboard(const std::string& boardId) const {
    // Looks up with find, so asking for an unknown board does not create it.
    auto it = boards_.find(boardId);
    return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

// The .dat file alone decides whether a slot exists. A missing or malformed .json leaves the
// descriptive fields at their defaults, and the slot can still be opened and listed.
std::optional<SavedGameMetadata> LocalGameService::ReadMetadata(const std::string& name) const {
    if (slotFolder_.empty()) {
        auto it = memorySlots_.find(name);
        if (it == memorySlots_.end()) return std::nullopt;
        return it->second.first;
    }
    std::error_code ec;
    std::string dat = Join(slotFolder_, name + ".dat");
    if (!fs::is_regular_file(dat, ec)) return std::nullopt;
    SavedGameMetadata m;
    m.name = name;
    m.exists = true;
    m.sizeBytes = static_cast<int64_t>(fs::file_size(dat, ec));
    if (auto j = ReadJson(Join(slotFolder_, name + ".json")); j && j->is_object()) {
        m.description = j->value("description", std::string());
        m.savedAt = j->value("savedAt", std::string());
        if (j->contains("playedTime") && (*j)["playedTime"].is_number_integer())
            m.playedTime = (*j)["playedTime"].get<int64_t>();
        // Details that are not integers are dropped one by one; the others are kept.
        if (j->contains("details") && (*j)["details"].is_object())
            for (auto& [k, v] : (*j)["details"].items())
                if (v.is_number_integer()) m.details[k] = v.get<int64_t>();
    }
    return m;
}

// Opening writes nothing. Success covers both a stored slot and a valid name that has no slot yet;
// in the second case only the name is filled in.
void LocalGameService::OpenSavedGame(const std::string& name, OpenCallback done) {
    SavedGameMetadata m;
    ServiceStatus status = ServiceStatus::Success;
    if (!IsValidSlotName(name)) {
        status = ServiceStatus::BadRequest;
    } else if (auto found = ReadMetadata(name)) {
        m = *found;
    } else {
        m.name = name;  // a new slot, created by its first commit
    }
    services_.Deliver([done = std::move(done), status, m] { done(status, m); });
}

// Only the name in `slot` is used, so stale metadata does not affect which bytes come back. On a
// failure the callback gets an empty vector.
void LocalGameService::ReadSavedGame(const SavedGameMetadata& slot, ReadCallback done) {
    ServiceStatus status = ServiceStatus::Success;
    std::vector<uint8_t> bytes;
    if (!IsValidSlotName(slot.name)) {
        status = ServiceStatus::BadRequest;
    } else if (slotFolder_.empty()) {
        auto it = memorySlots_.find(slot.name);
        if (it == memorySlots_.end()) status = ServiceStatus::NotFound;
        else bytes = it->second.second;
    } else {
        std::string error;
        // A file that is absent, unreadable or over kMaxSlotBytes ends as NotFound; the log line
        // carries the actual reason.
        auto read = ReadFileBounded(Join(slotFolder_, slot.name + ".dat"), kMaxSlotBytes, &error);
        if (!read) {
            Log::Warning("saved game \"", slot.name, "\" cannot be read: ", error);
            status = ServiceStatus::NotFound;
        } else {
            bytes = std::move(*read);
        }
    }
    services_.Deliver([done = std::move(done), status, bytes = std::move(bytes)] { done(status, bytes); });
}

void LocalGameService::CommitSavedGame(const SavedGameMetadata& slot, const std::vector<uint8_t>& bytes,
                                       OpenCallback done) {
    // Works on a copy, with time and size taken from this commit rather than from the caller. The
    // callback gets this copy on failure too, so the status has to be checked before it is
    // believed.
    SavedGameMetadata m = slot;
    m.savedAt = now();
    m.sizeBytes = static_cast<int64_t>(bytes.size());
    m.exists = true;
    ServiceStatus status = ServiceStatus::Success;
    if (!IsValidSlotName(m.name)) {
        status = ServiceStatus::BadRequest;
    } else if (bytes.empty()) {
        status = ServiceStatus::DataError;  // an empty slot could only fail to load later
    } else if (slotFolder_.empty()) {
        memorySlots_[m.name] = {m, bytes};
    } else {
        std::error_code ec;
        fs::create_directories(slotFolder_, ec);
        // Name, size and existence are left out because ReadMetadata derives them from the .dat
        // file.
        Json j = {{"description", m.description}, {"savedAt", m.savedAt}, {"playedTime", m.playedTime},
                  {"details", m.details}};
        // When the bytes cannot be written, the || below skips the metadata, so `error` still
        // describes the first failure.
        std::string error;
        // Bytes first: metadata without its bytes never lists as a slot.
        if (!WriteFileAtomically(Join(slotFolder_, m.name + ".dat"), bytes, &error) ||
            !WriteFileAtomically(Join(slotFolder_, m.name + ".json"), j.dump(2) + "\n", &error)) {
            Log::Error("cannot store saved game \"", m.name, "\": ", error);
            status = ServiceStatus::StorageError;
        }
    }
    services_.Deliver([done = std::move(done), status, m] { done(status, m); });
}

void LocalGameService::ListSavedGames(size_t maxSlots, ListCallback done) {
    std::vector<SavedGameMetadata> slots;
    if (slotFolder_.empty()) {
        for (auto& [name, slot] : memorySlots_) slots.push_back(slot.first);
    } else {
        std::error_code ec;
        // A folder that does not exist yet sets `ec` and ends the loop at once, giving an empty
        // list with Success. increment(ec) is used because ++ would throw on an error.
        for (auto it = fs::directory_iterator(slotFolder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.extension() != ".dat") continue;
            // stem() removes only the last extension, so "a.b.dat" gives the slot name "a.b".
            std::string name = p.stem().string();
            if (!IsValidSlotName(name)) continue;
            if (auto m = ReadMetadata(name)) slots.push_back(*m);
        }
    }
    // ISO stamps sort as text; ties by name keep the list stable.
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) {
        return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.name < b.name;
    });
    // Cutting after the sort drops the oldest slots; a maxSlots of 0 gives an empty list.
    if (slots.size() > maxSlots) slots.resize(maxSlots);
    services_.Deliver([done = std::move(done), slots] { done(ServiceStatus::Success, slots); });
}

void LocalGameService::DeleteSavedGame(const std::string& name, StatusCallback done) {
    ServiceStatus status = ServiceStatus::Success;
    if (!IsValidSlotName(name)) {
        status = ServiceStatus::BadRequest;
    } else if (slotFolder_.empty()) {
        if (!memorySlots_.erase(name)) status = ServiceStatus::NotFound;
    } else {
        std::error_code ec;
        // Only the removal of the bytes decides the status; metadata left without its bytes is
        // removed as well but still reports NotFound.
        bool removed = fs::remove(Join(slotFolder_, name + ".dat"), ec);
        fs::remove(Join(slotFolder_, name + ".json"), ec);
        if (!removed) status = ServiceStatus::NotFound;
    }
    if (done) services_.Deliver([done = std::move(done), status] { done(status); });
}

}  // namespace Nabtopia::Platform
