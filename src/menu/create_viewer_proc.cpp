#include "menu/create_viewer_proc.h"

#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "frame/game_state.h"
#include "menu/menu_proc.h"
#include "platform/player_input.h"
#include "player/player.h"

namespace {

constexpr int kViewerLayout = 0;     // world 1's terrain
constexpr float kViewerGravity = 0.47f;  // the vertical scale most areas play at
constexpr int kStandMotion = 2;

// "ロード": brings in one more player; cancel with pause held closes the viewer.
class MILoad : public MenuItem {
public:
    const char* Label() override { return "ロード"; }
    int OnDecide(MenuProc*, Proc* owner) override {
        static_cast<CreateViewerProc*>(owner)->Load();
        return 0;
    }
    int OnCancel(MenuProc*, Proc*) override { return HasPause(InputOf(0).Held()) ? 1 : 0; }
    int OnHold(MenuProc*, Proc* owner) override {
        static_cast<CreateViewerProc*>(owner)->HoldNewest();
        return 0;
    }
};

MILoad load;
MenuItem* const kEntries[] = {&load, nullptr};

}  // namespace

CreateViewerProc::CreateViewerProc() : Proc(nullptr, false) {}

CreateViewerProc::~CreateViewerProc() {
    for (int i = actorCount - 1; i >= 0; --i) actors[i].reset();
    actorCount = 0;
    // Outside a battle nothing sets the vertical scale; give it back as found.
    SetVerticalScaleNow(0.0f);
    State().mainProcType = kProcDebugMenu;
}

void CreateViewerProc::Setup() {
    menu = CreateMenu(kEntries, this, true, 0);
    actorCount = 0;
    LoadMap(kViewerLayout);
    // Without a vertical scale nothing would fall: the viewer plays at the usual one.
    SetVerticalScaleNow(kViewerGravity);
}

void CreateViewerProc::Update() { Finish(); }

// The viewer is suspended under its menu the whole time: its players move here.
void CreateViewerProc::Settle() {
    for (int i = 0; i < actorCount; ++i) actors[i]->Update();
}

void CreateViewerProc::Draw() {
    if (State().terrainMap) State().terrainMap->DrawMap();
    for (int i = 0; i < actorCount; ++i) actors[i]->Draw();
}

bool CreateViewerProc::Load(int character) {
    if (actorCount >= kMaxActors) return false;
    actors[actorCount++] = std::make_unique<Player>(0, character);
    return true;
}

void CreateViewerProc::HoldNewest() {
    if (actorCount > 0) actors[actorCount - 1]->SetMotion(kStandMotion, false);
}

Player* CreateViewerProc::ActorAt(int i) const { return i >= 0 && i < actorCount ? actors[i].get() : nullptr; }

// Setup runs once the viewer holds its own slot: the menu it opens takes the next free one.
Proc* CreateViewer() {
    CreateViewerProc* viewer = CreateProc<CreateViewerProc>();
    if (viewer) viewer->Setup();
    return viewer;
}
