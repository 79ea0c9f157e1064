#pragma once
#include "frame/proc.h"

// Shown where a scene is not built yet: the title picture and a line saying so.
class StandInProc : public Proc {
public:
    StandInProc();
    void Setup() override;
    void Update() override;
    void Draw() override;

private:
    int background = -1;
    int logo = -1;
    int frames = 0;
};
