/*
 * Keeps the tile platforms of the field: which cells hold a tile, which have arrived, where moving
 * tiles are drawn and what a falling box lands on. SetLayout and ClearMap reset the clock and the
 * placed flags, UpdateMap then advances the clock and sets the flags, and DrawMap and GroundBelow
 * read them. Arrival times rise from the bottom row upwards and from left to right, and they drive
 * both the placing and the flight paths. LoadMap creates the shared map and must run before
 * anything uses it through the game state.
 */
#include "actor/terrain_map.h"

#include <cstdint>

#include "frame/game_state.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"

namespace {

constexpr int kMapLayer = 2;
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// Rows 5..15 of each layout (the others are empty); 99 = no tile.
constexpr int kFirstRow = 5;
constexpr int kRowsUsed = 11;
// Indexed by layout, row minus 5, and column. For example [0][3][6] is row 8, column 6 of layout
// 0: tile 5, whose top-left corner is at x 192, y 256.
constexpr uint16_t kLayoutRows[kLayoutCount][kRowsUsed][kMapColumns] = {
    {
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 5
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 6
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 7
        {99, 99, 99, 99, 99, 99,  5,  6,  6,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 8
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 9
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 10
        {99, 99, 99,  3,  3, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,  3,  3, 99, 99, 99, 99, 99, 99},  // row 11
        { 0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2, 99, 99,  0,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99},  // row 12
        { 8, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 11, 99, 99,  8, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99},  // row 13
        { 8, 99,  0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2, 99, 99, 11, 99, 99, 99, 99, 99},  // row 14
        { 8, 99,  8, 16, 16, 16, 17, 17, 16, 99, 99, 99, 99, 99, 99, 16, 11, 16, 16, 11, 17, 17, 16, 16, 99},  // row 15
    },
    {
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 5
        {99, 99, 99, 99, 99, 99, 99, 99, 99,  5,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 6
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 7
        {99, 99, 99, 99, 99,  4, 99, 99, 99, 99, 99, 99, 99, 99, 99,  5,  7, 99, 99, 99, 99, 99, 99, 99, 99},  // row 8
        {99, 99, 99,  5,  6,  6,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,  5,  6,  7, 99},  // row 9
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 10
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 11
        {99, 99, 99, 99,  3, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 12
        {99, 99, 99,  0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 13
        {99, 99, 99,  8, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 14
        {99,  0,  1,  1,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 15
    },
    {
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 5
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,  5,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 6
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 7
        {99, 99, 99, 99, 99, 99,  5,  6,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 8
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 9
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 10
        {99, 99, 99,  0,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99,  0,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99},  // row 11
        {99, 99, 99,  8, 99, 99, 99, 99, 99, 11, 99, 99, 99, 99,  8, 99, 99, 99, 99, 99, 11, 99, 99, 99, 99},  // row 12
        { 0,  1,  1,  1,  2, 99, 99, 99, 99, 11, 99, 99, 99, 99,  8, 99, 99, 99, 99,  0,  1,  1,  1,  1,  2},  // row 13
        { 8, 99, 99, 99, 11, 99, 99, 99,  0,  1,  1,  1,  1,  1,  1,  2, 99, 99, 99,  8, 99, 99, 99, 99, 11},  // row 14
        { 8, 99, 99, 99, 11, 99, 99, 99,  8, 99, 99, 99, 99, 99, 99, 11, 99, 99, 99,  8, 99, 99, 99, 99, 11},  // row 15
    },
    {
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 5
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 6
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 7
        {99, 99, 99, 99, 99, 99, 99, 99,  5,  6,  7, 99, 99, 99,  5,  6,  7, 99, 99, 99, 99, 99, 99, 99, 99},  // row 8
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 9
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 10
        {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 11
        { 0,  1,  1,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99, 99, 99,  0,  1,  1,  1,  1,  1,  1,  1,  2},  // row 12
        { 8,  0,  1,  2, 99, 99, 99, 99, 11, 99, 99,  5,  6,  7, 99, 99,  8, 99, 99, 99, 99,  0,  1,  2, 11},  // row 13
        { 8,  8, 99, 11,  5,  7, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99,  8, 99, 99,  5,  7,  8, 99, 11, 11},  // row 14
        { 8,  8, 99, 11, 99, 99,  3,  3, 11, 99, 99, 99, 99, 99, 99, 99,  8,  3,  3, 99, 99,  8, 99, 11, 11},  // row 15
    },
    {
        {99, 99, 99,  5,  6,  7, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,  5,  6,  7, 99, 99, 99, 99},  // row 5
        {99, 99, 99, 99, 99, 99, 99, 99, 99,  0,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 6
        {99, 99, 99, 99, 99, 99, 99, 99, 99,  8, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 7
        {99, 99, 99, 99, 99, 99,  5,  6,  7,  8, 99, 99, 99, 99, 11,  5,  6,  7, 99, 99, 99, 99, 99, 99, 99},  // row 8
        {99, 99, 99, 99, 99, 99, 99, 99, 99,  8, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 9
        {99,  5,  6,  7, 99, 99, 99, 99, 99,  8, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99,  5,  6,  7, 99},  // row 10
        {99, 99, 99, 99, 99, 99,  4, 99, 99,  8, 99, 99, 99, 99, 11, 99, 99,  4, 99, 99, 99, 99, 99, 99, 99},  // row 11
        {99, 99, 99, 99, 99, 99, 99, 99,  0,  1,  1,  1,  1,  1,  1,  2, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 12
        {99, 99, 99, 99, 99, 99, 99, 99,  8, 99, 99, 99, 99, 99, 99, 11, 99, 99, 99, 99, 99, 99, 99, 99, 99},  // row 13
        {99, 99, 99,  0,  1,  1,  1,  2,  8, 99, 99, 99, 99, 99, 99, 11,  0,  1,  1,  1,  2, 99, 99, 99, 99},  // row 14
        {99, 99, 99,  8, 99, 99, 99, 11,  8, 99, 99, 99, 99, 99, 99, 11,  8, 99, 99, 99, 11, 99, 99, 99, 99},  // row 15
    },
};

// Truncation towards zero that stays defined for any float (NaN lands on 0).
int Trunc(float v) {
    // The negated comparison is also true for NaN, which v <= -1e9f would let through to the cast.
    // Converting NaN or an out-of-range float to int is undefined.
    if (!(v > -1e9f)) return v != v ? 0 : -1000000000;
    if (v > 1e9f) return 1000000000;
    return int(v);
}

// When a cell arrives: bottom rows first, left to right within a row.
int ArrivalTime(int row, int column) { return (kMapRows - row) * kMapColumns + column; }

}  // namespace

bool IsSolidTile(int tile) { return tile >= 0 && tile <= 7; }

void TerrainMap::LoadTiles() {
    image = LoadImage("MapChip.bmp");
    // Tiles are numbered along the rows of the picture, so tile 10 is cut at x 64, y 32.
    for (int t = 0; t < kTileGraphics; ++t)
        tileGraphics[t] = DeriveImage(kTileSize * (t % 8), kTileSize * (t / 8), kTileSize, kTileSize, image);
}

void TerrainMap::SetLayout(int layoutNumber) {
    state = kArriving;
    counter = 0;
    for (bool& cell : placed) cell = false;
    // With layout -1 Tile answers kNoTile everywhere, so nothing is drawn or solid although cells
    // still become placed.
    layout = layoutNumber >= 0 && layoutNumber < kLayoutCount ? layoutNumber : -1;
}

// The layout is kept, because DrawMap still needs it to know which tiles are flying off.
void TerrainMap::ClearMap() {
    state = kLeaving;
    counter = 0;
    for (bool& cell : placed) cell = false;
}

int TerrainMap::Tile(int row, int column) const {
    // Rows 0..4 and 16..19 belong to the grid but have no stored data, so they must be turned away
    // before the table is indexed.
    if (layout < 0 || row < kFirstRow || row >= kFirstRow + kRowsUsed || column < 0 || column >= kMapColumns)
        return kNoTile;
    return kLayoutRows[layout][row - kFirstRow][column];
}

bool TerrainMap::Placed(int row, int column) const {
    if (row < 0 || row >= kMapRows || column < 0 || column >= kMapColumns) return false;
    return placed[row * kMapColumns + column];
}

// The clock is tested before it moves on. The cell at row 15, column 0 has arrival time 125, so it
// is placed on the call that finds the counter at 126, the 64th after SetLayout.
void TerrainMap::UpdateMap() {
    if (state == kArriving) {
        for (int r = 0; r < kMapRows; ++r) {
            bool* cells = placed + r * kMapColumns;
            // The last column has the latest arrival time of its row, so its flag alone shows that
            // the whole row is done.
            if (cells[kMapColumns - 1]) continue;  // the row has arrived
            for (int c = 0; c < kMapColumns; ++c)
                if (!cells[c]) cells[c] = counter > ArrivalTime(r, c);
        }
    }
    counter += 2;
    // The cap lies below 125, the earliest arrival time in the rows the layouts fill. The k - q in
    // DrawMap therefore stays positive, and tiles that left do not swing back.
    if (state == kLeaving && counter > 120) counter = 120;
}

void TerrainMap::DrawMap() const {
    for (int r = 0; r < kMapRows; ++r) {
        for (int c = 0; c < kMapColumns; ++c) {
            int tile = Tile(r, c);
            // Walls and decoration from 8 up are drawn too, though they are never solid. The range
            // test keeps the index inside tileGraphics.
            if (tile == kNoTile || tile < 0 || tile >= kTileGraphics) continue;
            int graphic = tileGraphics[tile];
            if (placed[r * kMapColumns + c]) {
                RequestDraw(graphic, kTileSize * c, kTileSize * r, kMapLayer);
                continue;
            }
            // In flight: 64-bit so a long-running clock cannot overflow the squares.
            int64_t k = ArrivalTime(r, c);
            int64_t q = counter;
            int64_t x = kTileSize * c;
            int64_t y = kTileSize * r;
            if (state == kArriving) {
                // The tile starts one screen height above its cell and speeds up as it falls. With
                // k 125 and q 50 the offset is 600 - 96 = 504, so a tile of row 15 is at y 480 -
                // 504 = -24.
                y -= kScreenH - kScreenH * q * q / (k * k);
            } else {
                // Leaving starts at the cell with d equal to k, then moves left and up. With k 125
                // and q 50, d is 75, which puts the tile 800 - 288 = 512 to the left and 600 - 216
                // = 384 up.
                int64_t d = k - q;
                x -= kScreenW - kScreenW * d * d / (k * k);
                y -= kScreenH - kScreenH * d * d / (k * k);
            }
            // Halving the counter gives one step of 20 per frame, so the angle repeats after 18
            // frames. Adding the cell number makes neighbouring tiles start at different angles.
            float angle = float(((r * kMapColumns + c + counter / 2) % 18) * 20);
            // Adding 16, half a tile, moves the position from the tile's corner to its middle.
            RequestDrawRotated(graphic, int(x + 16), int(y + 16), 255, 1.0f, angle, false, kMapLayer);
        }
    }
}

// pos is the centre of the box. At (100, 100) with size (40, 60) it covers columns 80 / 32 = 2 to
// 119 / 32 = 3, and its lowest pixel, 129, is in row 4, so row 5 is searched and a solid cell
// there gives 160.
int TerrainMap::GroundBelow(Vec2 pos, Vec2 size) const {
    int hw = Trunc(size.x) / 2;
    int hh = Trunc(size.y) / 2;
    int left = Trunc(pos.x - float(hw)) / kTileSize;
    int right = Trunc(pos.x + float(hw) - 1.0f) / kTileSize;
    // Without the - 1 a box standing exactly on a platform would count as being in the platform's
    // own row, and the search would start one row too low.
    int row = Trunc(pos.y + float(hh) - 1.0f) / kTileSize + 1;
    auto clamp = [](int v, int high) { return v < 0 ? 0 : (v > high ? high : v); };
    // The upper limit is one past the last column, so a box beyond the right edge finds no cell to
    // test. One beyond the left edge is tested against column 0.
    left = clamp(left, kMapColumns);
    right = clamp(right, kMapColumns);
    row = clamp(row, kMapRows);
    // Row 20 is outside the grid and must not reach the placed array.
    if (row >= kMapRows) return kScreenH;
    for (int c = left; c <= right && c < kMapColumns; ++c) {
        // Both tests are needed: placed is also set for empty cells and walls, and a solid tile
        // still in flight must not hold anything.
        if (placed[row * kMapColumns + c] && IsSolidTile(Tile(row, c))) return row * kTileSize;
    }
    return kScreenH;
}

bool TerrainMap::PlatformLanding(Vec2 oldPos, Vec2 newPos, Vec2 size, float& y) const {
    int hh = Trunc(size.y) / 2;
    // The ground is looked up from the old position, so a fast fall cannot skip past a platform.
    // Where there is none, GroundBelow's 600 makes the bottom of the screen the floor.
    float rest = float(GroundBelow(oldPos, size) - hh);
    // With ground at 160 and a height of 60, rest is 130: a move from 125 to 140 lands at 130. The
    // added 1 lets a box that ends up to one pixel short land as well. On false, y is left
    // untouched.
    if (oldPos.y <= rest && newPos.y + 1.0f >= rest) {
        y = rest;
        return true;
    }
    return false;
}

void LoadMap(int layout) {
    GameState& state = State();
    // Later calls reuse the same map and its tile pictures and only restart the arrival with
    // another layout.
    if (!state.terrainMap) {
        state.terrainMap = new TerrainMap;
        state.terrainMap->LoadTiles();
    }
    state.terrainMap->SetLayout(layout);
}
