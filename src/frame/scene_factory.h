#pragma once

class Proc;

// Makes the scene that MainProcType asks for, or nullptr (which ends the game).
Proc* CreateMainProc();
// The MainProcType value the current scene was made for (-1 before the first).
int CurrentSceneType();
void SetCurrentSceneType(int type);  // snapshots
// Short name of a scene type for the state lines: "title", "battle", "debug", "viewer".
const char* SceneTypeName(int type);

// Replaces the factory (tests of the main loop); nullptr restores the real one.
void SetSceneFactoryOverride(Proc* (*factory)());
