/*
 * Makes the scene that mainProcType in the game state asks for and remembers the type it was made
 * under. An override, when set, replaces the whole switch, but its scene is still noted under the
 * requested type. A null result leaves the remembered type as it was.
 */
#include "frame/scene_factory.h"

#include "battle/battle_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "menu/create_viewer_proc.h"
#include "menu/debug_menu_proc.h"
#include "menu/title_menu_proc.h"
#include "platform/error_report.h"

namespace {
int currentType = -1;
Proc* (*factoryOverride)() = nullptr;
}  // namespace

void SetSceneFactoryOverride(Proc* (*factory)()) { factoryOverride = factory; }

Proc* CreateMainProc() {
    int type = State().mainProcType;
    if (factoryOverride) {
        Proc* scene = factoryOverride();
        if (scene) currentType = type;
        return scene;
    }
    Proc* scene = nullptr;
    switch (type) {
        case kProcQuit: return nullptr;
        case kProcDebugMenu: scene = CreateDebugMenu(); break;
        case kProcViewer: scene = CreateViewer(); break;
        case kProcTitle: scene = CreateTitle(); break;
        // Types 4 and 5 make the same battle as kProcBattle, yet currentType keeps the number
        // asked for, so SceneTypeName has to map all three to "battle".
        case 4:
        case 5:
        case kProcBattle:
            scene = CreateBattle(State().startArea);
            break;
        default: ErrorReport(true, "不明なMainProcType"); return nullptr;
    }
    if (scene) currentType = type;
    return scene;
}

int CurrentSceneType() { return currentType; }
void SetCurrentSceneType(int type) { currentType = type; }

const char* SceneTypeName(int type) {
    switch (type) {
        case kProcDebugMenu: return "debug";
        case kProcViewer: return "viewer";
        case kProcTitle: return "title";
        case 4:
        case 5:
        case kProcBattle: return "battle";
        default: return "none";
    }
}
