#pragma once
#include <cstdint>

#include "platform/vec2.h"

constexpr int kMapColumns = 25;
constexpr int kMapRows = 20;
constexpr int kTileSize = 32;
constexpr int kLayoutCount = 5;
constexpr int kNoTile = 99;
constexpr int kTileGraphics = 64;  // MapChip.bmp is 8 x 8 tiles

// Tiles 0..7 are platform tops; the rest are walls and decoration under them.
bool IsSolidTile(int tile);

// The one-way platforms over the field: a 25 x 20 grid of 32-pixel tiles in
// one of five built-in layouts. Tiles fall in bottom row first after
// SetLayout and fly off after ClearMap; a cell is solid only once it has
// arrived. Cell (row r, column c) covers x 32c..32c+31, y 32r..32r+31.
class TerrainMap {
public:
    static constexpr int kArriving = 0;
    static constexpr int kLeaving = 2;

    // Cuts "MapChip.bmp" into its 64 tiles (the game does this once, on first use).
    void LoadTiles();

    // Starts layout 0..4 arriving: nothing solid yet, clock at 0. Any other
    // number selects an empty map.
    void SetLayout(int layoutNumber);
    // Sends every tile off; from now on nothing is solid.
    void ClearMap();
    // Once a frame: places the cells whose time has come and runs the clock.
    void UpdateMap();
    void DrawMap() const;

    // The top y of the first solid, placed cell in the row just below the
    // box, over the box's columns left to right; 600 when there is none.
    int GroundBelow(Vec2 pos, Vec2 size) const;
    // Landing on a platform: only a box that was resting at or above the
    // platform top it had below it and now reaches it. y is its new centre.
    bool PlatformLanding(Vec2 oldPos, Vec2 newPos, Vec2 size, float& y) const;

    int Tile(int row, int column) const;  // kNoTile outside the grid or the layout
    bool Placed(int row, int column) const;
    int MapState() const { return state; }
    int Counter() const { return counter; }
    int LayoutNumber() const { return layout; }

private:
    int state = kArriving;
    int image = -1;
    int tileGraphics[kTileGraphics] = {};
    int layout = -1;  // none until SetLayout
    int counter = 0;  // +2 a frame
    bool placed[kMapRows * kMapColumns] = {};
};

// The game's one terrain (State().terrainMap): made, its tiles cut from
// "MapChip.bmp", on first use and kept for the whole run; selects layout 0..4
// and starts it arriving. StepScenery steps it.
void LoadMap(int layout);
