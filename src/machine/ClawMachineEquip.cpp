// Equipping a claw box or a cabinet colour.

#include "core/GameManager.h"
#include "core/SaveMachineData.h"
#include "machine/ClawMachine.h"

namespace Nabtopia::Game {

using namespace Platform;

void ClawMachine::SetClawBox(int n) {
    if (n < 0 || n >= static_cast<int>(clawBoxes.size())) return;
    GameObject* box = clawBoxes[static_cast<size_t>(n)].clawBoxGo.get();
    if (box) {
        box->SetActive(true);
        if (clawBoxT) {
            box->transform().SetPosition(clawBoxT->position());
            box->transform().SetParent(clawBoxT.get());
        }
    }
    machineInfo.currentClawBoxId = n;
    if (SaveMachineData* data = SaveData()) data->currentClawBox = n;
}

void ClawMachine::SetColor(int n) {
    if (n < 0 || n >= static_cast<int>(colors.size())) return;
    if (bodyMaterial) bodyMaterial->SetMainTexture(colors[static_cast<size_t>(n)].color);
    machineInfo.currentColorId = n;
    if (SaveMachineData* data = SaveData()) data->currentColor = n;
}

}  // namespace Nabtopia::Game
