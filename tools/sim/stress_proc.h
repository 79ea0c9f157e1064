#pragma once
#include "frame/proc.h"

// A measuring load: 2048 rotated, turning, half-transparent sprites and 40 texts
// queued every frame.
class StressProc : public Proc {
public:
    StressProc();
    void Setup() override;
    void Update() override;
    void Draw() override;

private:
    int sprites[16] = {};
    int frame = 0;
};
