/*
 * Joins the configured achievement ids, the game service's answers and the save's collected prizes
 * into rows, and shows them as a grid of cells beside two leaderboards. Open takes the rows once
 * and Fill draws both pages from them. A tab press runs Fill again without rebuilding the rows,
 * though the boards are asked for anew each time. A cell's index is its row's position in rows_,
 * which ties the grid to the detail line.
 */
#include "ui/AchievementsScreen.h"

#include "core/GameManager.h"
#include "localization/ServiceTexts.h"
#include "machine/ClawMachine.h"
#include "missions/PrizeIcon.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/GameService.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/ServiceButton.h"
#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;
using ServiceTexts::Key;

namespace {
constexpr const char* kTemplate = "Prefabs/Ui/Achievements";
constexpr int kColumns = 9;
constexpr float kCellStep = 66;

// Turns "YYYY-MM-DDThh:mm" into "YYYY-MM-DD hh:mm" by replacing the character at index 10. A
// string of ten characters or fewer, the empty one included, comes back unchanged.
std::string Readable(std::string at) {
    if (at.size() > 10 && at[10] == 'T') at[10] = ' ';
    return at;
}
}  // namespace

// Rows come out in the order of the configured ids, and machine and prize are zero-based positions
// in those lists. An id that neither the service nor the save reports as unlocked still gets its
// row, locked.
std::vector<AchievementRow> AchievementsScreen::Rows(const GameManager& gm, const GameService& service) {
    std::vector<AchievementRow> rows;
    for (size_t m = 0; m < gm.achievementIds.size(); ++m) {
        const std::vector<std::string>& ids = gm.achievementIds[m].ids;
        const std::vector<AchievementState> states = service.Achievements(ids);
        // The save may hold fewer machines than are configured; the prizes of the others then
        // depend on the service alone.
        const SaveMachineData* data = m < gm.user.myMachineData.size() ? &gm.user.myMachineData[m] : nullptr;
        for (size_t i = 0; i < ids.size(); ++i) {
            AchievementRow row;
            row.machine = static_cast<int>(m);
            row.prize = static_cast<int>(i);
            // Matched by id, not by position, so the service may answer in another order or leave
            // ids out.
            for (const AchievementState& s : states)
                if (s.id == ids[i] && s.unlocked) {
                    row.unlocked = true;
                    row.unlockedAt = s.unlockedAt;
                }
            // Collected while the service was away, or in a save brought from a slot.
            if (data && i < data->collection.size() && data->collection[i]) row.unlocked = true;
            rows.push_back(row);
        }
    }
    return rows;
}

// Makes the screen from its template on first use; Awake then records it in instance_, and later
// calls get that same object until it is destroyed.
AchievementsScreen* AchievementsScreen::Require() { return instance_ ? instance_ : MakeFromTemplate<AchievementsScreen>(kTemplate); }

void AchievementsScreen::Awake() { instance_ = this; }

void AchievementsScreen::OnDestroy() {
    // Another screen may have taken over instance_ since; its entry must survive this one's end.
    if (instance_ == this) instance_ = nullptr;
}

// Returns null both for a missing object and for one without a Text, so callers test the result
// and a template may lack a label.
Text* AchievementsScreen::TextAt(std::string_view path) const {
    GameObject* o = gameObject().Find(path);
    return o ? o->GetComponent<Text>() : nullptr;
}

// A page number other than kPageBoards opens the achievements. The rows are read only here, so a
// prize won while the screen is open shows up at the next Open.
void AchievementsScreen::Open(int page) {
    page_ = page == kPageBoards ? kPageBoards : kPageAchievements;
    GameManager* gm = GameManager::Instance();
    rows_ = gm ? Rows(*gm, Services::Current().gameService()) : std::vector<AchievementRow>{};
    gameObject().SetActive(true);
    // The back key takes the same path as the close button; close ignores the index, hence -1.
    UiManager::RouteBackKeyTo(*this, [this] { return IsOpen(); }, [this] { OnButton("close", -1); });
    Fill();
}

void AchievementsScreen::Close() { gameObject().SetActive(false); }

bool AchievementsScreen::IsOpen() const { return gameObject().activeSelf(); }

void AchievementsScreen::Fill() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager there is no player setting to read, and language 1 is used.
    const int language = gm ? gm->user.language : 1;
    auto put = [&](std::string_view path, Key key) {
        if (Text* t = TextAt(path)) t->SetText(std::string(ServiceTexts::Text(key, language)));
    };
    put("Panel/TabAchievements/Text_Label", Key::AchievementsTitle);
    put("Panel/TabBoards/Text_Label", Key::Leaderboards);
    put("Panel/Close/Text_Label", Key::Close);
    if (GameObject* p = gameObject().Find("Panel/Achievements")) p->SetActive(page_ == kPageAchievements);
    if (GameObject* p = gameObject().Find("Panel/Boards")) p->SetActive(page_ == kPageBoards);
    // Counts over all machines together: 3 unlocked among 40 rows reads "3 / 40" after the title.
    int unlocked = 0;
    for (const AchievementRow& r : rows_) unlocked += r.unlocked ? 1 : 0;
    if (Text* t = TextAt("Panel/Achievements/Count"))
        t->SetText(std::string(ServiceTexts::Text(Key::AchievementsTitle, language)) + "  " + std::to_string(unlocked) +
                   " / " + std::to_string(rows_.size()));
    FillCells(language);
    FillBoards(language);
    // An index of -1 blanks the detail line, so a prize picked before a tab change does not stay
    // described.
    ShowDetail(-1, language);
}

void AchievementsScreen::FillCells(int language) {
    GameObject* grid = gameObject().Find("Panel/Achievements/Grid");
    GameObject* cellTemplate = gameObject().Find("Panel/Achievements/Cell");
    if (!grid || !cellTemplate) return;
    // The loop runs on the child count, so each old cell is detached before it is destroyed; the
    // count then falls whenever Destroy takes effect. Going from the end leaves the other
    // positions alone.
    while (grid->childCount() > 0) {
        GameObject* old = grid->GetChild(grid->childCount() - 1);
        old->SetParent(nullptr);
        Destroy(old);
    }
    GameManager* gm = GameManager::Instance();
    for (size_t k = 0; k < rows_.size(); ++k) {
        const AchievementRow& r = rows_[k];
        GameObject* cell = Instantiate(*cellTemplate, grid);
        cell->SetName("Cell" + std::to_string(k));
        cell->SetActive(true);
        // Centres nine columns on the grid's origin: cell 0 lies at x = (0 - 4) * 66 = -264, cell
        // 8 at +264, and cell 9 starts the second row at x = -264, y = -66.
        if (RectTransform* rect = cell->rectTransform())
            rect->SetAnchoredPosition({(static_cast<float>(k % kColumns) - (kColumns - 1) / 2.0f) * kCellStep,
                                       -static_cast<float>(k / kColumns) * kCellStep});
        if (Image* icon = cell->Find("Icon") ? cell->Find("Icon")->GetComponent<Image>() : nullptr) {
            // The book's picture of the prize, as the machine's table names it.
            const ClawMachine* machine = gm && r.machine >= 0 && r.machine < static_cast<int>(gm->machines.size())
                                             ? gm->machines[static_cast<size_t>(r.machine)].clawMachine.get()
                                             : nullptr;
            // A row whose machine is out of range or not loaded gets no sprite, but its cell keeps
            // its place.
            icon->sprite = machine ? PrizeIconSprite(*machine, r.prize, 0) : nullptr;
            icon->SetColor(r.unlocked ? Color{1, 1, 1, 1} : Color{0.35f, 0.35f, 0.4f, 0.6f});
        }
        if (GameObject* lock = cell->Find("Lock")) lock->SetActive(!r.unlocked);
        // The position in rows_, which is what ShowDetail expects for a cell.
        if (ServiceButton* b = cell->GetComponent<ServiceButton>()) b->index = static_cast<int>(k);
    }
    (void)language;
}

// Board b shows the list of leaderboardIds[b]. With no game manager or too few ids the entries
// stay empty and the board reads as one without records.
void AchievementsScreen::FillBoards(int language) {
    GameManager* gm = GameManager::Instance();
    const Key titles[2] = {Key::BestScore, Key::BestCombo};
    for (int b = 0; b < 2; ++b) {
        const std::string column = "Panel/Boards/Board" + std::to_string(b);
        if (Text* t = TextAt(column + "/Title")) t->SetText(std::string(ServiceTexts::Text(titles[b], language)));
        std::vector<LeaderboardEntry> entries;
        if (gm && b < static_cast<int>(gm->leaderboardIds.size()))
            entries = Services::Current().gameService().Leaderboard(gm->leaderboardIds[static_cast<size_t>(b)]);
        for (int i = 0; i < kBoardLines; ++i) {
            Text* line = TextAt(column + "/Line" + std::to_string(i));
            if (!line) continue;
            if (static_cast<size_t>(i) < entries.size()) {
                const LeaderboardEntry& e = entries[static_cast<size_t>(i)];
                // The rank is just the position in the list, so it is right only if the service
                // returns the best value first.
                line->SetText(std::to_string(i + 1) + ".  " + std::to_string(e.value) + "   " + Readable(e.reachedAt));
            } else {
                line->SetText(i == 0 && entries.empty() ? std::string(ServiceTexts::Text(Key::NoRecords, language)) : "");
            }
        }
    }
}

// Both numbers are shown from one: machine 1, prize 4 reads "M2 - 5". An index outside the rows
// clears the line.
void AchievementsScreen::ShowDetail(int index, int language) {
    Text* detail = TextAt("Panel/Achievements/Detail");
    if (!detail) return;
    if (index < 0 || static_cast<size_t>(index) >= rows_.size()) {
        detail->SetText("");
        return;
    }
    const AchievementRow& r = rows_[static_cast<size_t>(index)];
    std::string text = "M" + std::to_string(r.machine + 1) + " - " + std::to_string(r.prize + 1) + "   ";
    // An unlocked prize without a date, known only from the save, shows "-" in its place.
    if (!r.unlocked)
        text += ServiceTexts::Text(Key::Locked, language);
    else
        text += std::string(ServiceTexts::Text(Key::UnlockedAt, language)) + " " +
                (r.unlockedAt.empty() ? std::string("-") : Readable(r.unlockedAt));
    detail->SetText(text);
}

// The index means a page for "tab" and a row for "cell". Other actions do nothing.
void AchievementsScreen::OnButton(std::string_view action, int index) {
    GameManager* gm = GameManager::Instance();
    const int language = gm ? gm->user.language : 1;
    if (action == "close") {
        Close();
    } else if (action == "tab") {
        page_ = index == kPageBoards ? kPageBoards : kPageAchievements;
        Fill();
    } else if (action == "cell") {
        ShowDetail(index, language);
    }
}

}  // namespace Nabtopia::Game
