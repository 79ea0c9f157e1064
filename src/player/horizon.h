#pragma once

// The far horizon of a world's first two areas, low behind the field: the
// world's rim seen from above (A stages) and its skyline at dusk (B stages),
// so each area looks like its own. The third areas have their scenery strips
// instead. Owned by the battle; drawing only, it slides left as the area goes
// on (from the area's progress, no state of its own beyond its pictures).
class Horizon {
public:
    static constexpr int kWidth = 400;   // one tile of img/Horizon_<world><A|B>.bmp
    static constexpr int kHeight = 128;
    static constexpr int kTop = 395;     // its foot hides behind the train
    static constexpr int kLayer = 0;     // over the planet, under the sky objects

    // area 0..14; progress: frames into the area.
    void Draw(int area, int progress);
    void Release();
    // The picture an area shows, or -1 for the third areas (and any other number).
    static int PictureIndex(int area);

private:
    bool loaded = false;
    int images[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
