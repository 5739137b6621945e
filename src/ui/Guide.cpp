#include "ui/Guide.h"

#include "ui/UiManager.h"

namespace Nabtopia::Game {

using namespace Platform;

namespace {
void ReleaseInput() {
    if (UiManager* ui = UiManager::Instance()) ui->inputEnabled = true;
}
}  // namespace

void Guide::Describe(Fields<Guide>& f) { f.Field("pageCount", &Guide::pageCount); }

// A shown guide starts on its first page and takes the player's taps.
void Guide::OnEnable() {
    page = 0;
    ReleaseInput();
}

void Guide::PreviousPage() {
    if (page > 0) --page;
    ReleaseInput();
}

void Guide::NextPage() {
    if (page + 1 < pageCount) ++page;
    ReleaseInput();
}

void Guide::Close() {
    gameObject().SetActive(false);
    ReleaseInput();
}

}  // namespace Nabtopia::Game
