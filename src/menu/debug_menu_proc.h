#pragma once
#include "frame/proc.h"

class MenuProc;

// The developer's way in: a three-entry menu that starts the title, a test
// battle or the motion viewer.
class DebugMenuProc : public Proc {
public:
    DebugMenuProc();
    void Setup() override;
    void Update() override;

private:
    MenuProc* menu = nullptr;
    int frames = 0;
};

Proc* CreateDebugMenu();
