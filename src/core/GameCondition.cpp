#include "core/GameCondition.h"

#include <algorithm>

#include "core/GameManager.h"
#include "localization/LocalizeTextManager.h"

namespace Nabtopia::Game {

using namespace Platform;

void GameCondition::Describe(Fields<GameCondition>& f) {}

void GameCondition::Awake() {
    if (GameObject* g = gameObject().Find("Image_Background/Text_Condition")) label = g->GetComponent<Text>();
}

void GameCondition::Show(int shownKind) {
    kind = shownKind;
    shown = true;
    GameManager* gm = GameManager::Instance();
    LocalizeTextManager* words = LocalizeTextManager::Instance();
    if (label && gm && words && kind >= 0 && kind <= 3) {
        // The banner's words stand in the status grid in the order Initialize, Loading,
        // Saving, Equipping.
        static constexpr int kKey[4] = {1, 2, 0, 3};
        label->SetText(words->statusWords(std::clamp(gm->user.language, 0, kLanguageCount - 1), kKey[kind]));
    }
    gameObject().SetActive(true);
}

void GameCondition::Hide() {
    shown = false;
    gameObject().SetActive(false);
}

void GameCondition::SetFont(const FontPtr& font) {
    if (label && font) label->font = font;
}

}  // namespace Nabtopia::Game
