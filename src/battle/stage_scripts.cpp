// The fifteen area scripts. Every area opens with its commands at frame 0 and
// ends with an end record whose time is the area length; the waves are the
// level design, a group per wave so that wiping one out pays an item.
//
// Reading a script: the records run in the order written, each at its frame.
// A wave is one block under a comment saying what it is for; its records share
// a group number, and wiping the whole group out drops an item. SpawnIfCleared
// records come only when every enemy of the group before was knocked out.
// Within an area the waves get heavier towards the last third, where the
// spawners and the area's own enemies come; a hard wave leaves room after it.
#include "battle/stage_scripts.h"

#include <array>
#include <cstddef>

#include "enemy/enemy_kinds.h"

namespace {

// One builder per kind of record; the unused fields get the tables' filler.
constexpr float kFiller = 999.9f;
constexpr int32_t kUnused = 999;

// An enemy of `kind` in wave `group`, entering at (x, y).
constexpr StageRecord Spawn(int32_t time, int32_t kind, int32_t group, float x, float y) {
    return {time, kRecordEnemy, kind, group, 0, x, y};
}
// The same, but only if the wave before (group - 1) was wiped out.
constexpr StageRecord SpawnIfCleared(int32_t time, int32_t kind, int32_t group, float x, float y) {
    return {time, kRecordEnemy, kind, group, kEntryConditional, x, y};
}
// Either, for an enemy that comes in on (or soon onto) a spot where a player
// can stand: a "!" shows there 100 frames ahead on the first loop.
constexpr StageRecord Announced(StageRecord spawn) {
    spawn.flag |= kEntryAnnounced;
    return spawn;
}
// The scenery scroll eases to (x, y) pixels a frame.
constexpr StageRecord Scroll(int32_t time, float x, float y) {
    return {time, kRecordCommand, kCommandScroll, -1, kUnused, x, y};
}
// Gravity and jumps scale by `scale`.
constexpr StageRecord VerticalScale(int32_t time, float scale) {
    return {time, kRecordCommand, kCommandVerticalScale, -1, kUnused, kFiller, scale};
}
// The sky fades to (red, green, blue) over `frames`.
constexpr StageRecord FadeTo(int32_t time, int32_t red, int32_t green, int32_t blue, int32_t frames) {
    return {time, kRecordCommand, kCommandColour, red * 1000000 + green * 1000 + blue, frames, kFiller, kFiller};
}
// A background object (or the spawner it starts) at (x, y).
constexpr StageRecord Scenery(int32_t time, int32_t kind, float x, float y) {
    return {time, kRecordBGObj, kind, -1, kUnused, x, y};
}
// The area is over: its time is the area's length.
constexpr StageRecord End(int32_t time) { return {time, kRecordCommand, kCommandEnd, -1, kUnused, kFiller, kFiller}; }

// An area's openings, one builder per place in its world; kSky are the sky
// objects beyond the usual ones (kinds 4 and 5 show from world 4 and 5).
// The first area of a world: the sky goes black while the last world's
// scenery flies off, and the sky objects and the scroll come back at frame 45.
template <int... kSky>
constexpr auto ArrivalOpening() {
    return std::array<StageRecord, 8 + sizeof...(kSky)>{
        Scroll(0, 100, -75),
        FadeTo(0, 0, 0, 0, 90),
        VerticalScale(0, 0.7),
        Scenery(45, 1, 799, 180),
        Scenery(45, 2, 799, 180),
        Scenery(45, 3, 799, 180),
        Scenery(0, kSky, 799, 180)...,
        VerticalScale(45, 0.47),
        Scroll(45, 150, 1),
    };
}
// The middle area: a slow scroll under the world's sky, which fades to its
// colour over the whole area.
template <int... kSky>
constexpr auto MiddleOpening(int32_t red, int32_t green, int32_t blue) {
    return std::array<StageRecord, 4 + sizeof...(kSky)>{
        Scroll(0, 100, 75),
        VerticalScale(0, 0.24),
        Scenery(0, 3, 799, 180),
        Scenery(0, kSky, 799, 180)...,
        FadeTo(0, red, green, blue, 2700),
    };
}
// The last area of world 1..5: the world's three scenery strips (kinds 13 +
// 3 x (world - 1) onwards) and the ground strips come in with the scroll.
template <int... kSky>
constexpr auto LastOpening(int world, float verticalScale, int32_t red, int32_t green, int32_t blue) {
    const int32_t strip = 13 + 3 * (world - 1);
    return std::array<StageRecord, 13 + sizeof...(kSky)>{
        Scroll(0, 10, 10),
        VerticalScale(0, verticalScale),
        Scenery(0, 1, 799, 180),
        Scenery(0, 2, 799, 180),
        Scenery(0, kSky, 799, 180)...,
        FadeTo(0, red, green, blue, 100),
        Scenery(0, 11, 799, 599),
        Scenery(0, 12, 799, 599),
        Scroll(45, 1, 0),
        Scenery(50, strip, 799, 599),
        Scenery(50, strip + 1, 799, 599),
        Scenery(50, strip + 2, 799, 599),
        Scenery(70, 11, 799, 599),
        Scenery(70, 12, 799, 599),
    };
}

// An opening followed by the area's waves and its end, as one table.
template <size_t N, size_t M>
constexpr std::array<StageRecord, N + M> Then(const std::array<StageRecord, N>& opening,
                                              const std::array<StageRecord, M>& rest) {
    std::array<StageRecord, N + M> all{};
    for (size_t i = 0; i < N; ++i) all[i] = opening[i];
    for (size_t i = 0; i < M; ++i) all[N + i] = rest[i];
    return all;
}

// 1-A: 63 records, 2400 frames. The first area keeps its original listing, record
// by record: a slow stream of single enemies to learn the controls on.
constexpr StageRecord kArea1A[] = {
    {0, 1, 1, -1, 999, 100.0f, -75.0f},
    {0, 1, 3, 0, 90, 100.0f, 100.0f},
    {0, 1, 2, -1, 999, 999.9f, 0.7f},
    {0, 3, 1, -1, 999, 799.0f, 180.0f},
    {0, 3, 2, -1, 999, 799.0f, 180.0f},
    {0, 3, 3, -1, 999, 799.0f, 180.0f},
    {60, 1, 1, -1, 999, 100.0f, 100.0f},
    {80, 1, 2, -1, 999, 999.9f, 0.47f},
    {100, 0, 3, 0, 0, 799.0f, 180.0f},
    {120, 1, 1, -1, 999, 150.0f, 1.0f},
    {130, 0, 3, 0, 0, 799.0f, 150.0f},
    {160, 0, 3, 0, 0, 799.0f, 120.0f},
    {240, 0, 3, 1, 1, 799.0f, 180.0f},
    {270, 0, 3, 1, 1, 799.0f, 150.0f},
    {300, 0, 3, 1, 1, 799.0f, 120.0f},
    {330, 0, 3, 2, 0, 799.0f, 300.0f},
    {360, 0, 3, 2, 0, 799.0f, 330.0f},
    {390, 0, 3, 2, 0, 799.0f, 360.0f},
    {470, 0, 3, 3, 1, 799.0f, 300.0f},
    {500, 0, 3, 3, 1, 799.0f, 330.0f},
    {530, 0, 3, 3, 1, 799.0f, 360.0f},
    {700, 0, 4, 4, 0, 799.0f, 120.0f},
    {750, 0, 4, 4, 0, 799.0f, 260.0f},
    {800, 0, 4, 4, 0, 799.0f, 400.0f},
    {900, 0, 8, 5, 0, 799.0f, 400.0f},
    {960, 0, 8, 5, 0, 799.0f, 260.0f},
    {1040, 0, 8, 6, 1, 799.0f, 340.0f},
    {1040, 0, 8, 6, 1, 799.0f, 180.0f},
    {1100, 0, 4, 7, 0, 799.0f, 60.0f},
    {1100, 0, 4, 7, 0, 799.0f, 260.0f},
    {1100, 0, 4, 7, 0, 799.0f, 460.0f},
    {1200, 0, 8, 8, 0, 799.0f, 340.0f},
    {1200, 0, 8, 8, 0, 799.0f, 180.0f},
    {1300, 0, 3, 9, 0, 799.0f, 180.0f},
    {1330, 0, 3, 9, 0, 799.0f, 150.0f},
    {1360, 0, 3, 9, 1, 799.0f, 120.0f},
    {1440, 0, 3, 10, 1, 799.0f, 300.0f},
    {1470, 0, 3, 10, 1, 799.0f, 330.0f},
    {1500, 0, 3, 10, 1, 799.0f, 360.0f},
    {1550, 0, 6, 11, 0, 799.0f, 408.0f},
    {1570, 0, 6, 11, 0, 799.0f, 408.0f},
    {1590, 0, 6, 11, 0, 799.0f, 408.0f},
    {1650, 0, 6, 12, 0, 799.0f, 352.0f},
    {1670, 0, 6, 12, 0, 799.0f, 352.0f},
    {1690, 0, 6, 12, 0, 799.0f, 352.0f},
    {1730, 0, 6, 13, 0, 799.0f, 280.0f},
    {1750, 0, 6, 13, 0, 799.0f, 280.0f},
    {1770, 0, 6, 13, 0, 799.0f, 280.0f},
    {1770, 0, 6, 14, 0, 799.0f, 200.0f},
    {1790, 0, 6, 14, 0, 799.0f, 200.0f},
    {1810, 0, 6, 14, 0, 799.0f, 200.0f},
    {1900, 0, 8, 15, 1, 799.0f, 60.0f},
    {1900, 0, 8, 15, 1, 799.0f, 260.0f},
    {1900, 0, 8, 15, 1, 799.0f, 460.0f},
    {1950, 0, 4, 16, 0, 799.0f, 60.0f},
    {1950, 0, 4, 16, 0, 799.0f, 360.0f},
    {1970, 0, 6, 17, 0, 799.0f, 408.0f},
    {1980, 0, 6, 17, 0, 799.0f, 408.0f},
    {1990, 0, 6, 17, 0, 799.0f, 408.0f},
    {2000, 0, 6, 18, 0, 799.0f, 280.0f},
    {2010, 0, 6, 18, 0, 799.0f, 280.0f},
    {2020, 0, 6, 18, 0, 799.0f, 280.0f},
    {2400, 1, 0, -1, 999, 999.9f, 999.9f},
};

// 1-B: 59 records, 2700 frames. Dusk over the train. The divers and the
// hovering rushers aim at the player, so each such wave comes as one tight
// formation (one moment to answer, and a chain for whoever shoots into it),
// with harmless meteors and cars in the gaps between them.
constexpr auto kArea1B = Then(MiddleOpening<>(56, 104, 148), std::array{
    // Opening third: 3 CarN staggered.
    Spawn(100, kCarN, 0, 799, 140),
    Spawn(110, kCarN, 0, 799, 220),
    Spawn(120, kCarN, 0, 799, 300),
    // Opening third: 4 MeteoN all at once, stacked close enough to chain. A breather follows.
    Spawn(250, kMeteoN, 1, 799, 380),
    Spawn(250, kMeteoN, 1, 799, 460),
    Spawn(250, kMeteoN, 1, 799, 340),
    Spawn(250, kMeteoN, 1, 799, 420),
    // Opening third: 4 MeteoN staggered. A breather follows.
    Spawn(450, kMeteoN, 2, 799, 300),
    Spawn(460, kMeteoN, 2, 799, 340),
    Spawn(470, kMeteoN, 2, 799, 380),
    Spawn(480, kMeteoN, 2, 799, 420),
    // Opening third: 3 MeteoFN staggered.
    Spawn(640, kMeteoFN, 3, 799, 460),
    Spawn(650, kMeteoFN, 3, 799, 300),
    Spawn(660, kMeteoFN, 3, 799, 340),
    // Opening third: 3 HoverN entering together, one above the other: they sink
    // to the floor and rush out in single file, one rush to dodge or to chain.
    Spawn(780, kHoverN, 4, 799, 140),
    Spawn(780, kHoverN, 4, 799, 160),
    Spawn(780, kHoverN, 4, 799, 180),
    // Middle third: 3 MeteoFN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1000, kMeteoFN, 5, 799, 460),
    SpawnIfCleared(1020, kMeteoFN, 5, 799, 340),
    SpawnIfCleared(1040, kMeteoFN, 5, 799, 420),
    // Middle third: 3 MeteoN staggered.
    Spawn(1120, kMeteoN, 6, 799, 380),
    Spawn(1140, kMeteoN, 6, 799, 300),
    Spawn(1160, kMeteoN, 6, 799, 460),
    // Middle third: 3 MeteoN staggered.
    Spawn(1360, kMeteoN, 7, 799, 340),
    Spawn(1380, kMeteoN, 7, 799, 420),
    Spawn(1400, kMeteoN, 7, 799, 300),
    // Middle third: 3 CarN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1480, kCarN, 8, 799, 250),
    SpawnIfCleared(1510, kCarN, 8, 799, 130),
    SpawnIfCleared(1540, kCarN, 8, 799, 160),
    // Middle third: 4 FallN staggered.
    Spawn(1600, kFallN, 9, 799, 40),
    Spawn(1620, kFallN, 9, 799, 80),
    Spawn(1640, kFallN, 9, 799, 120),
    Spawn(1660, kFallN, 9, 799, 60),
    // Last third opens: 3 MeteoN staggered, the reward for wiping out the FallN.
    // Only comes if the wave before was wiped out.
    SpawnIfCleared(1810, kMeteoN, 10, 799, 460),
    SpawnIfCleared(1830, kMeteoN, 10, 799, 300),
    SpawnIfCleared(1850, kMeteoN, 10, 799, 340),
    // Last third: 4 MeteoN staggered.
    Spawn(1890, kMeteoN, 11, 799, 380),
    Spawn(1910, kMeteoN, 11, 799, 340),
    Spawn(1930, kMeteoN, 11, 799, 300),
    Spawn(1950, kMeteoN, 11, 799, 460),
    // Last third: 4 FallN staggered. Its later part only comes if the wave before was wiped out.
    Spawn(1980, kFallN, 12, 799, 100),
    Spawn(1990, kFallN, 12, 799, 120),
    SpawnIfCleared(2000, kFallN, 12, 799, 40),
    SpawnIfCleared(2010, kFallN, 12, 799, 60),
    // Last third: 4 VertDN in single file high up, the area's one line of
    // divers: they dive one after the other on the same spot, each in turn
    // into a shot fired upwards.
    Spawn(2110, kVertDN, 13, 799, 100),
    Spawn(2120, kVertDN, 13, 799, 100),
    Spawn(2130, kVertDN, 13, 799, 100),
    Spawn(2140, kVertDN, 13, 799, 100),
    // Last third, after a lull: 6 HoverN all at once, one above the other; they
    // rush out in a single file close enough to chain. The climax of the area.
    Spawn(2300, kHoverN, 14, 799, 100),
    Spawn(2300, kHoverN, 14, 799, 120),
    Spawn(2300, kHoverN, 14, 799, 140),
    Spawn(2300, kHoverN, 14, 799, 160),
    Spawn(2300, kHoverN, 14, 799, 180),
    Spawn(2300, kHoverN, 14, 799, 200),
    End(2700),
});

// 1-C: 65 records, 2500 frames.
constexpr auto kArea1C = Then(LastOpening<>(1, 0.47, 150, 190, 230), std::array{
    // Opening third: 2 FlowerN staggered.
    Spawn(120, kFlowerN, 0, 799, 160),
    Spawn(130, kFlowerN, 0, 799, 220),
    // Opening third: 2 FlowerN all at once, stacked close enough to chain.
    Spawn(200, kFlowerN, 1, 799, 100),
    Spawn(200, kFlowerN, 1, 799, 160),
    // Opening third: 2 FlowerN all at once, stacked close enough to chain.
    Spawn(290, kFlowerN, 2, 799, 160),
    Spawn(290, kFlowerN, 2, 799, 220),
    // Opening third: 2 FlowerN staggered.
    Announced(Spawn(370, kFlowerN, 3, 799, 300)),
    Spawn(380, kFlowerN, 3, 799, 220),
    // Opening third: 2 FlowerN staggered.
    Announced(Spawn(460, kFlowerN, 4, 799, 300)),
    Announced(Spawn(480, kFlowerN, 4, 799, 360)),
    // Opening third: 2 FlowerN staggered.
    Spawn(540, kFlowerN, 5, 799, 220),
    Announced(Spawn(570, kFlowerN, 5, 799, 360)),
    // Opening third: 3 MushN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(630, kMushN, 6, 799, 320),
    SpawnIfCleared(660, kMushN, 6, 799, 400),
    Announced(SpawnIfCleared(690, kMushN, 6, 799, 480)),
    // Opening third: 2 FlowerN staggered.
    Announced(Spawn(760, kFlowerN, 7, 799, 300)),
    Spawn(780, kFlowerN, 7, 799, 220),
    // Middle third: 3 MushN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(840, kMushN, 8, 799, 480)),
    SpawnIfCleared(870, kMushN, 8, 799, 360),
    SpawnIfCleared(900, kMushN, 8, 799, 440),
    // Middle third: 2 FlowerN staggered.
    Announced(Spawn(950, kFlowerN, 9, 799, 300)),
    Announced(Spawn(970, kFlowerN, 9, 799, 360)),
    // Middle third: 3 MushN staggered. Its later part only comes if the wave before was wiped out.
    Spawn(1020, kMushN, 10, 799, 320),
    Spawn(1040, kMushN, 10, 799, 400),
    Announced(SpawnIfCleared(1060, kMushN, 10, 799, 480)),
    // Middle third: 4 WindN staggered.
    Spawn(1130, kWindN, 11, 799, 140),
    Spawn(1150, kWindN, 11, 799, 170),
    Spawn(1170, kWindN, 11, 799, 210),
    Spawn(1190, kWindN, 11, 799, 240),
    // Middle third: 4 FlowerN staggered.
    Spawn(1270, kFlowerN, 12, 799, 200),
    Spawn(1290, kFlowerN, 12, 799, 280),
    Announced(Spawn(1310, kFlowerN, 12, 799, 360)),
    Spawn(1330, kFlowerN, 12, 799, 200),
    // Middle third: 4 FlowerN all at once, spread over the height. A breather follows.
    Announced(Spawn(1420, kFlowerN, 13, 799, 320)),
    Spawn(1420, kFlowerN, 13, 799, 160),
    Spawn(1420, kFlowerN, 13, 799, 240),
    Announced(Spawn(1420, kFlowerN, 13, 799, 320)),
    // Middle third: 3 WindN staggered.
    Spawn(1560, kWindN, 14, 799, 330),
    Spawn(1590, kWindN, 14, 799, 150),
    Spawn(1620, kWindN, 14, 799, 180),
    // Last third: 3 BombBirdN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(1670, kBombBirdN, 15, 799, 440)),
    Announced(SpawnIfCleared(1690, kBombBirdN, 15, 799, 320)),
    Announced(SpawnIfCleared(1710, kBombBirdN, 15, 799, 360)),
    // Last third: 4 PotN staggered. A breather follows. A spawner: the climax of the area.
    Spawn(1760, kPotN, 16, 799, 260),
    Spawn(1780, kPotN, 16, 799, 160),
    Spawn(1800, kPotN, 16, 799, 190),
    Spawn(1820, kPotN, 16, 799, 230),
    // Last third: 4 WindN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(2090, kWindN, 17, 799, 140),
    SpawnIfCleared(2120, kWindN, 17, 799, 170),
    SpawnIfCleared(2150, kWindN, 17, 799, 210),
    SpawnIfCleared(2180, kWindN, 17, 799, 240),
    End(2500),
});

// 2-A: 61 records, 2500 frames.
constexpr auto kArea2A = Then(ArrivalOpening<>(), std::array{
    // Opening third: 3 RocketN staggered.
    Announced(Spawn(100, kRocketN, 0, 799, 260)),
    Announced(Spawn(140, kRocketN, 0, 799, 230)),
    Spawn(180, kRocketN, 0, 799, 360),
    // Opening third: 3 RocketN staggered.
    Announced(Spawn(280, kRocketN, 1, 799, 240)),
    Announced(Spawn(310, kRocketN, 1, 799, 280)),
    Spawn(340, kRocketN, 1, 799, 352),
    // Opening third: 3 FreqN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(450, kFreqN, 2, 799, 260)),
    Announced(SpawnIfCleared(480, kFreqN, 2, 799, 180)),
    SpawnIfCleared(510, kFreqN, 2, 799, 140),
    // Opening third: 3 FreqN staggered. A breather follows.
    Announced(Spawn(630, kFreqN, 3, 799, 460)),
    Announced(Spawn(640, kFreqN, 3, 799, 400)),
    Spawn(650, kFreqN, 3, 799, 340),
    // Opening third: 3 FreqN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(810, kFreqN, 4, 799, 360),
    SpawnIfCleared(830, kFreqN, 4, 799, 120),
    Announced(SpawnIfCleared(850, kFreqN, 4, 799, 170)),
    // Middle third: 4 RocketN staggered.
    Spawn(960, kRocketN, 5, 799, 330),
    Spawn(980, kRocketN, 5, 799, 360),
    Announced(Spawn(1000, kRocketN, 5, 799, 240)),
    Announced(Spawn(1020, kRocketN, 5, 799, 260)),
    // Middle third: 4 RocketN staggered. A breather follows.
    Announced(Spawn(1150, kRocketN, 6, 799, 260)),
    Announced(Spawn(1160, kRocketN, 6, 799, 240)),
    Spawn(1170, kRocketN, 6, 799, 360),
    Spawn(1180, kRocketN, 6, 799, 330),
    // Middle third: 4 RocketN staggered. A breather follows.
    Announced(Spawn(1340, kRocketN, 7, 799, 230)),
    Announced(Spawn(1350, kRocketN, 7, 799, 280)),
    Spawn(1360, kRocketN, 7, 799, 360),
    Announced(Spawn(1370, kRocketN, 7, 799, 260)),
    // Middle third: 4 RocketN staggered.
    Announced(Spawn(1540, kRocketN, 8, 799, 300)),
    Spawn(1550, kRocketN, 8, 799, 370),
    Announced(Spawn(1560, kRocketN, 8, 799, 270)),
    Spawn(1570, kRocketN, 8, 799, 340),
    // Last third: 4 RocketN staggered.
    Announced(Spawn(1690, kRocketN, 9, 799, 240)),
    Spawn(1710, kRocketN, 9, 799, 352),
    Spawn(1730, kRocketN, 9, 799, 200),
    Announced(Spawn(1750, kRocketN, 9, 799, 280)),
    // Last third: 3 EscaperN staggered.
    Spawn(1780, kEscaperN, 10, 799, 300),
    Announced(Spawn(1810, kEscaperN, 10, 799, 160)),
    Announced(Spawn(1840, kEscaperN, 10, 799, 200)),
    // Last third: 4 HachiN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1870, kHachiN, 11, 799, 340),
    SpawnIfCleared(1900, kHachiN, 11, 799, 380),
    SpawnIfCleared(1930, kHachiN, 11, 799, 140),
    Announced(SpawnIfCleared(1960, kHachiN, 11, 799, 180)),
    // Last third: 6 EscaperN staggered.
    Spawn(1990, kEscaperN, 12, 799, 320),
    Announced(Spawn(2010, kEscaperN, 12, 799, 180)),
    Announced(Spawn(2030, kEscaperN, 12, 799, 210)),
    Announced(Spawn(2050, kEscaperN, 12, 799, 250)),
    Announced(Spawn(2070, kEscaperN, 12, 799, 280)),
    Spawn(2090, kEscaperN, 12, 799, 320),
    // Last third: 4 HachiN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(2120, kHachiN, 13, 799, 160),
    Announced(SpawnIfCleared(2160, kHachiN, 13, 799, 400)),
    SpawnIfCleared(2200, kHachiN, 13, 799, 370),
    SpawnIfCleared(2240, kHachiN, 13, 799, 330),
    End(2500),
});

// 2-B: 41 records, 2600 frames.
constexpr auto kArea2B = Then(MiddleOpening<>(15, 79, 108), std::array{
    // Opening third: 3 MeteoN staggered. A breather follows.
    Spawn(100, kMeteoN, 0, 799, 460),
    Announced(Spawn(120, kMeteoN, 0, 799, 300)),
    Spawn(140, kMeteoN, 0, 799, 340),
    // Opening third: 2 MeteoN staggered. A breather follows.
    Announced(Spawn(320, kMeteoN, 1, 799, 300)),
    Spawn(360, kMeteoN, 1, 799, 380),
    // Opening third: 2 MeteoN staggered. A breather follows.
    Spawn(540, kMeteoN, 2, 799, 340),
    Spawn(580, kMeteoN, 2, 799, 420),
    // Opening third: 3 HoverN staggered. A breather follows.
    Announced(Spawn(750, kHoverN, 3, 799, 180)),
    Spawn(780, kHoverN, 3, 799, 140),
    Spawn(810, kHoverN, 3, 799, 100),
    // Middle third: 3 MeteoFN all at once, spread over the height. A breather follows.
    Spawn(950, kMeteoFN, 4, 799, 420),
    Spawn(950, kMeteoFN, 4, 799, 460),
    Announced(Spawn(950, kMeteoFN, 4, 799, 300)),
    // Middle third: 3 HoverN staggered. A breather follows.
    Announced(Spawn(1130, kHoverN, 5, 799, 180)),
    Spawn(1150, kHoverN, 5, 799, 60),
    Spawn(1170, kHoverN, 5, 799, 140),
    // Middle third: 3 FallN staggered, wide apart so their bombs leave gaps. A breather follows.
    Spawn(1310, kFallN, 6, 799, 40),
    Spawn(1330, kFallN, 6, 799, 120),
    Spawn(1350, kFallN, 6, 799, 60),
    // Middle third: 4 MeteoFN staggered. A breather follows.
    Spawn(1550, kMeteoFN, 7, 799, 340),
    Spawn(1570, kMeteoFN, 7, 799, 380),
    Spawn(1590, kMeteoFN, 7, 799, 420),
    Spawn(1610, kMeteoFN, 7, 799, 460),
    // Last third: 2 CarN staggered: they land and drive at the player.
    Announced(Spawn(1760, kCarN, 8, 799, 120)),
    Announced(Spawn(1800, kCarN, 8, 799, 180)),
    // Last third: 3 MeteoN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1880, kMeteoN, 9, 799, 460),
    Announced(SpawnIfCleared(1900, kMeteoN, 9, 799, 300)),
    SpawnIfCleared(1920, kMeteoN, 9, 799, 340),
    // Last third: 2 VertUN staggered, each rise apart from the next. They
    // cruise just over a standing player's head: the danger is jumping into the rise.
    Announced(Spawn(1960, kVertUN, 10, 799, 420)),
    Announced(Spawn(2020, kVertUN, 10, 799, 400)),
    // Last third: 3 CarN staggered: they land and drive at the player.
    Announced(Spawn(2110, kCarN, 11, 799, 100)),
    Announced(Spawn(2140, kCarN, 11, 799, 160)),
    Announced(Spawn(2170, kCarN, 11, 799, 220)),
    // Last third: 3 VertDN in single file high up, the area's last line of
    // divers. Its later part only comes if the wave before was wiped out.
    Announced(Spawn(2230, kVertDN, 12, 799, 60)),
    Announced(SpawnIfCleared(2240, kVertDN, 12, 799, 60)),
    Announced(SpawnIfCleared(2250, kVertDN, 12, 799, 60)),
    End(2600),
});

// 2-C: 55 records, 2700 frames. Under the sea: Hitode zigzags first, then the
// Fish, torpedoes aimed at where the player stood, each wave one stream from
// one height so that a single step (or a chain of shots) answers it.
constexpr auto kArea2C = Then(LastOpening<>(2, 0.24, 31, 137, 196), std::array{
    // Opening third: 2 Hitode staggered, entering low: they bounce off the
    // sea bed near the right edge and zigzag away upwards.
    Announced(Spawn(120, kHitode, 0, 799, 380)),
    Spawn(200, kHitode, 0, 799, 300),
    // Opening third: 3 Hitode staggered, low and high in turn so their zigzags
    // cross. A breather follows.
    Announced(Spawn(330, kHitode, 1, 799, 420)),
    Announced(Spawn(360, kHitode, 1, 799, 240)),
    Spawn(390, kHitode, 1, 799, 200),
    // Opening third: 3 Ammo staggered.
    Announced(Spawn(550, kAmmo, 2, 799, 260)),
    Spawn(570, kAmmo, 2, 799, 180),
    Spawn(590, kAmmo, 2, 799, 100),
    // Opening third: 3 Ammo staggered. A breather follows.
    Spawn(710, kAmmo, 3, 799, 360),
    Spawn(720, kAmmo, 3, 799, 160),
    Announced(Spawn(730, kAmmo, 3, 799, 260)),
    // Opening third: 3 Hitode staggered.
    Announced(Spawn(870, kHitode, 4, 799, 360)),
    Announced(Spawn(900, kHitode, 4, 799, 240)),
    Announced(Spawn(930, kHitode, 4, 799, 250)),
    // Middle third: 3 Fuji in single file at one height, so one knocked out rolls into the next. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(1050, kFuji, 5, 799, 488)),
    Announced(SpawnIfCleared(1080, kFuji, 5, 799, 488)),
    Announced(SpawnIfCleared(1110, kFuji, 5, 799, 488)),
    // Middle third: the first Fish, two torpedoes in single file from high up,
    // both at the spot the player stood on: one stream to step out of. A breather follows.
    Announced(Spawn(1180, kFish, 6, 799, 100)),
    Announced(Spawn(1188, kFish, 6, 799, 100)),
    // Middle third: a stream of 2 Fish from mid-height.
    Spawn(1420, kFish, 7, 799, 300),
    Spawn(1428, kFish, 7, 799, 300),
    // Middle third: 4 Fuji in single file at one height, so one knocked out rolls into the next.
    Announced(Spawn(1560, kFuji, 8, 799, 488)),
    Announced(Spawn(1580, kFuji, 8, 799, 488)),
    Announced(Spawn(1600, kFuji, 8, 799, 488)),
    Announced(Spawn(1620, kFuji, 8, 799, 488)),
    // Middle third: 4 Ammo staggered.
    Spawn(1680, kAmmo, 9, 799, 150),
    Spawn(1700, kAmmo, 9, 799, 200),
    Announced(Spawn(1720, kAmmo, 9, 799, 240)),
    Announced(Spawn(1740, kAmmo, 9, 799, 290)),
    // Last third: a stream of 2 Fish from high up: step out of it or shoot into it.
    Announced(Spawn(1830, kFish, 10, 799, 140)),
    Announced(Spawn(1838, kFish, 10, 799, 140)),
    // Last third: 3 Ammo staggered.
    Spawn(1940, kAmmo, 11, 799, 190),
    Spawn(1980, kAmmo, 11, 799, 400),
    Spawn(2020, kAmmo, 11, 799, 380),
    // Last third: 3 CrabN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(2040, kCrabN, 12, 799, 240)),
    Announced(SpawnIfCleared(2070, kCrabN, 12, 799, 350)),
    SpawnIfCleared(2100, kCrabN, 12, 799, 310),
    // Last third: a last stream of 2 Fish.
    Announced(Spawn(2160, kFish, 13, 799, 200)),
    Announced(Spawn(2168, kFish, 13, 799, 200)),
    // Last third: 2 Mine staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(2260, kMine, 14, 799, 300)),
    Announced(SpawnIfCleared(2300, kMine, 14, 799, 380)),
    End(2700),
});

// 3-A: 73 records, 2500 frames.
constexpr auto kArea3A = Then(ArrivalOpening<>(), std::array{
    // Opening third: 3 HachiN staggered.
    Announced(Spawn(100, kHachiN, 0, 799, 390)),
    Spawn(120, kHachiN, 0, 799, 180),
    Announced(Spawn(140, kHachiN, 0, 799, 270)),
    // Opening third: 5 FreqN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(250, kFreqN, 1, 799, 240),
    SpawnIfCleared(290, kFreqN, 1, 799, 200),
    SpawnIfCleared(330, kFreqN, 1, 799, 170),
    SpawnIfCleared(370, kFreqN, 1, 799, 120),
    Announced(SpawnIfCleared(410, kFreqN, 1, 799, 360)),
    // Opening third: 4 RocketN staggered. A breather follows.
    Spawn(510, kRocketN, 2, 799, 290),
    Spawn(520, kRocketN, 2, 799, 340),
    Announced(Spawn(530, kRocketN, 2, 799, 370)),
    Spawn(540, kRocketN, 2, 799, 240),
    // Opening third: 4 RocketN all at once, spread over the height. A breather follows.
    Spawn(710, kRocketN, 3, 799, 200),
    Spawn(710, kRocketN, 3, 799, 240),
    Spawn(710, kRocketN, 3, 799, 280),
    Announced(Spawn(710, kRocketN, 3, 799, 352)),
    // Middle third: 4 RocketN staggered.
    Spawn(900, kRocketN, 4, 799, 280),
    Spawn(920, kRocketN, 4, 799, 260),
    Spawn(940, kRocketN, 4, 799, 230),
    Announced(Spawn(960, kRocketN, 4, 799, 360)),
    // Middle third: 4 RocketN staggered. A breather follows.
    Spawn(1070, kRocketN, 5, 799, 270),
    Spawn(1080, kRocketN, 5, 799, 300),
    Spawn(1090, kRocketN, 5, 799, 340),
    Announced(Spawn(1100, kRocketN, 5, 799, 370)),
    // Middle third: 4 RocketN staggered.
    Spawn(1240, kRocketN, 6, 799, 200),
    Spawn(1260, kRocketN, 6, 799, 240),
    Spawn(1280, kRocketN, 6, 799, 280),
    Announced(Spawn(1300, kRocketN, 6, 799, 352)),
    // Middle third: 4 RocketN staggered.
    Spawn(1410, kRocketN, 7, 799, 280),
    Spawn(1430, kRocketN, 7, 799, 260),
    Spawn(1450, kRocketN, 7, 799, 230),
    Announced(Spawn(1470, kRocketN, 7, 799, 360)),
    // Middle third: 3 EscaperN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1570, kEscaperN, 8, 799, 170),
    Announced(SpawnIfCleared(1590, kEscaperN, 8, 799, 240)),
    Announced(SpawnIfCleared(1610, kEscaperN, 8, 799, 310)),
    // Last third: 4 RocketN staggered.
    Spawn(1680, kRocketN, 9, 799, 300),
    Announced(Spawn(1700, kRocketN, 9, 799, 370)),
    Spawn(1720, kRocketN, 9, 799, 270),
    Spawn(1740, kRocketN, 9, 799, 340),
    // Last third: 3 EscaperN all at once, stacked close enough to chain. Only comes if the wave before was wiped out.
    SpawnIfCleared(1770, kEscaperN, 10, 799, 180),
    Announced(SpawnIfCleared(1770, kEscaperN, 10, 799, 240)),
    Announced(SpawnIfCleared(1770, kEscaperN, 10, 799, 300)),
    // Last third: 3 EscaperN staggered.
    Spawn(1800, kEscaperN, 11, 799, 180),
    Announced(Spawn(1830, kEscaperN, 11, 799, 320)),
    Announced(Spawn(1860, kEscaperN, 11, 799, 280)),
    // Last third: 3 HachiN staggered. Only comes if the wave before was wiped out.
    SpawnIfCleared(1890, kHachiN, 12, 799, 180),
    Announced(SpawnIfCleared(1910, kHachiN, 12, 799, 260)),
    Announced(SpawnIfCleared(1930, kHachiN, 12, 799, 340)),
    // Last third: 4 HachiN staggered.
    Spawn(1960, kHachiN, 13, 799, 160),
    Spawn(1980, kHachiN, 13, 799, 200),
    Spawn(2000, kHachiN, 13, 799, 250),
    Announced(Spawn(2020, kHachiN, 13, 799, 290)),
    // Last third: 4 RocketN staggered.
    Spawn(2050, kRocketN, 14, 799, 330),
    Announced(Spawn(2080, kRocketN, 14, 799, 360)),
    Spawn(2110, kRocketN, 14, 799, 240),
    Spawn(2140, kRocketN, 14, 799, 260),
    // Last third: 4 HachiN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(2170, kHachiN, 15, 799, 340)),
    Announced(SpawnIfCleared(2210, kHachiN, 15, 799, 380)),
    SpawnIfCleared(2250, kHachiN, 15, 799, 140),
    SpawnIfCleared(2290, kHachiN, 15, 799, 180),
    // Last third: 4 RocketN staggered, the area's last line.
    Spawn(2330, kRocketN, 16, 799, 280),
    Announced(Spawn(2345, kRocketN, 16, 799, 360)),
    Spawn(2360, kRocketN, 16, 799, 240),
    Announced(Spawn(2375, kRocketN, 16, 799, 320)),
    End(2500),
});

// 3-B: 68 records, 2600 frames.
constexpr auto kArea3B = Then(MiddleOpening<>(100, 56, 56), std::array{
    // Opening third: 3 HoverN staggered.
    Spawn(100, kHoverN, 0, 799, 220),
    Spawn(130, kHoverN, 0, 799, 180),
    Spawn(160, kHoverN, 0, 799, 140),
    // Opening third: 2 CarN staggered.
    Spawn(270, kCarN, 1, 799, 140),
    Spawn(290, kCarN, 1, 799, 180),
    // Opening third: 2 CarN all at once, spread over the height.
    Announced(Spawn(380, kCarN, 2, 799, 260)),
    Spawn(380, kCarN, 2, 799, 100),
    // Opening third: 3 MeteoN staggered.
    Spawn(490, kMeteoN, 3, 799, 300),
    Announced(Spawn(510, kMeteoN, 3, 799, 340)),
    Announced(Spawn(530, kMeteoN, 3, 799, 380)),
    // Opening third: 3 MeteoN staggered.
    Spawn(650, kMeteoN, 4, 799, 300),
    Announced(Spawn(670, kMeteoN, 4, 799, 380)),
    Announced(Spawn(690, kMeteoN, 4, 799, 340)),
    // Opening third: 3 FallN staggered.
    Spawn(820, kFallN, 5, 799, 60),
    Spawn(860, kFallN, 5, 799, 80),
    Spawn(900, kFallN, 5, 799, 100),
    // Middle third: 3 HoverN staggered.
    Spawn(960, kHoverN, 6, 799, 100),
    Spawn(980, kHoverN, 6, 799, 140),
    Spawn(1000, kHoverN, 6, 799, 180),
    // Middle third: 3 HoverN staggered.
    Spawn(1100, kHoverN, 7, 799, 220),
    Spawn(1110, kHoverN, 7, 799, 60),
    Spawn(1120, kHoverN, 7, 799, 100),
    // Middle third: 4 MeteoFN staggered.
    Spawn(1230, kMeteoFN, 8, 799, 460),
    Announced(Spawn(1250, kMeteoFN, 8, 799, 340)),
    Announced(Spawn(1270, kMeteoFN, 8, 799, 420)),
    Spawn(1290, kMeteoFN, 8, 799, 300),
    // Middle third: 4 FallN staggered.
    Spawn(1410, kFallN, 9, 799, 100),
    Spawn(1430, kFallN, 9, 799, 40),
    Spawn(1450, kFallN, 9, 799, 80),
    Spawn(1470, kFallN, 9, 799, 120),
    // Middle third: 4 MeteoFN staggered.
    Spawn(1590, kMeteoFN, 10, 799, 460),
    Spawn(1610, kMeteoFN, 10, 799, 300),
    Announced(Spawn(1630, kMeteoFN, 10, 799, 340)),
    Announced(Spawn(1650, kMeteoFN, 10, 799, 380)),
    // Last third: 4 FallN staggered.
    Spawn(1750, kFallN, 11, 799, 40),
    Spawn(1760, kFallN, 11, 799, 120),
    Spawn(1770, kFallN, 11, 799, 100),
    Spawn(1780, kFallN, 11, 799, 80),
    // Last third: 4 VertDN staggered.
    Announced(Spawn(1840, kVertDN, 12, 799, 100)),
    Spawn(1870, kVertDN, 12, 799, 80),
    Spawn(1900, kVertDN, 12, 799, 60),
    Spawn(1930, kVertDN, 12, 799, 40),
    // Last third: 4 VertUN staggered.
    Announced(Spawn(1960, kVertUN, 13, 799, 460)),
    Announced(Spawn(1990, kVertUN, 13, 799, 480)),
    Announced(Spawn(2020, kVertUN, 13, 799, 500)),
    Announced(Spawn(2050, kVertUN, 13, 799, 440)),
    // Last third: 4 VertUN staggered.
    Announced(Spawn(2080, kVertUN, 14, 799, 500)),
    Announced(Spawn(2100, kVertUN, 14, 799, 480)),
    Announced(Spawn(2120, kVertUN, 14, 799, 460)),
    Announced(Spawn(2140, kVertUN, 14, 799, 440)),
    // Last third: 4 VertDN all at once, stacked close enough to chain.
    Announced(Spawn(2170, kVertDN, 15, 799, 100)),
    Spawn(2170, kVertDN, 15, 799, 80),
    Spawn(2170, kVertDN, 15, 799, 60),
    Spawn(2170, kVertDN, 15, 799, 40),
    // Last third: 4 VertDN staggered.
    Spawn(2200, kVertDN, 16, 799, 60),
    Spawn(2220, kVertDN, 16, 799, 80),
    Announced(Spawn(2240, kVertDN, 16, 799, 100)),
    Announced(Spawn(2260, kVertDN, 16, 799, 120)),
    // Last third: 3 CarN staggered, the last to land and drive at the player.
    Spawn(2310, kCarN, 17, 799, 180),
    Announced(Spawn(2330, kCarN, 17, 799, 220)),
    Announced(Spawn(2350, kCarN, 17, 799, 260)),
    // Last third: 2 CarN all at once, one above the other.
    Announced(Spawn(2420, kCarN, 18, 799, 140)),
    Announced(Spawn(2420, kCarN, 18, 799, 200)),
    End(2600),
});

// 3-C: 55 records, 2800 frames.
constexpr auto kArea3C = Then(LastOpening<>(3, 0.47, 136, 112, 112), std::array{
    // Opening third: 2 Phenix staggered.
    Spawn(120, kPhenix, 0, 799, 200),
    Spawn(150, kPhenix, 0, 799, 120),
    // Opening third: 3 Frog staggered. A breather follows.
    Announced(Spawn(280, kFrog, 1, 799, 220)),
    Spawn(320, kFrog, 1, 799, 100),
    Announced(Spawn(360, kFrog, 1, 799, 220)),
    // Opening third: 3 Frog staggered. A breather follows.
    Spawn(520, kFrog, 2, 799, 100),
    Spawn(540, kFrog, 2, 799, 160),
    Announced(Spawn(560, kFrog, 2, 799, 220)),
    // Opening third: 3 Phenix all at once, stacked close enough to chain. A breather follows.
    Spawn(770, kPhenix, 3, 799, 120),
    Spawn(770, kPhenix, 3, 799, 160),
    Spawn(770, kPhenix, 3, 799, 200),
    // Middle third: 1 Frame, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1000, kFrame, 4, 720, 100)),
    // Middle third: 1 Frame, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1130, kFrame, 5, 640, 260)),
    // Middle third: 1 Frame, high. A breather follows.
    Announced(Spawn(1260, kFrame, 6, 799, 100)),
    // Middle third: 1 Frame.
    Announced(Spawn(1400, kFrame, 7, 799, 340)),
    // Middle third: 1 Frame, low. A breather follows.
    Announced(Spawn(1530, kFrame, 8, 799, 450)),
    // Middle third: 2 Volcano in single file at one height, so one knocked out rolls into the next.
    Announced(Spawn(1670, kVolcano, 9, 799, 488)),
    Announced(Spawn(1700, kVolcano, 9, 799, 488)),
    // Middle third: 2 Frame staggered, appearing inside the field, clear of the spot where the player stands. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(1800, kFrame, 10, 720, 450)),
    Announced(SpawnIfCleared(1820, kFrame, 10, 640, 100)),
    // Last third: 3 Volcano in single file at one height, so one knocked out rolls into the next.
    Announced(Spawn(1900, kVolcano, 11, 799, 488)),
    Announced(Spawn(1930, kVolcano, 11, 799, 488)),
    Announced(Spawn(1960, kVolcano, 11, 799, 488)),
    // Last third: 4 FireBomb staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(2000, kFireBomb, 12, 560, 0),
    Spawn(2030, kFireBomb, 12, 160, 0),
    Announced(Spawn(2060, kFireBomb, 12, 400, 0)),
    Spawn(2090, kFireBomb, 12, 720, 0),
    // Last third: 4 FireBomb all at once, stacked close enough to chain, appearing inside the field, clear of the spot where the player stands.
    Spawn(2130, kFireBomb, 13, 640, 0),
    Spawn(2130, kFireBomb, 13, 560, 0),
    Announced(Spawn(2130, kFireBomb, 13, 400, 0)),
    Announced(Spawn(2130, kFireBomb, 13, 480, 0)),
    // Last third: 2 Phenix staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(2260, kPhenix, 14, 720, 80),
    Spawn(2290, kPhenix, 14, 560, 120),
    // Last third: 4 FireMan staggered, appearing inside the field, clear of the spot where the player stands. Only comes if the wave before was wiped out.
    SpawnIfCleared(2320, kFireMan, 15, 640, 100),
    Announced(SpawnIfCleared(2350, kFireMan, 15, 560, 220)),
    SpawnIfCleared(2380, kFireMan, 15, 560, 100),
    Announced(SpawnIfCleared(2410, kFireMan, 15, 480, 220)),
    // Last third: 2 Frame all at once, spread over the height, the area's last.
    Announced(Spawn(2450, kFrame, 16, 799, 450)),
    Announced(Spawn(2450, kFrame, 16, 799, 260)),
    // Last third: 2 Frame staggered, appearing inside the field.
    Announced(Spawn(2540, kFrame, 17, 640, 100)),
    Announced(Spawn(2570, kFrame, 17, 720, 340)),
    End(2800),
});

// 4-A: 68 records, 2500 frames.
constexpr auto kArea4A = Then(ArrivalOpening<>(), std::array{
    // Opening third: 2 EscaperN staggered.
    Spawn(100, kEscaperN, 0, 799, 120),
    Announced(Spawn(130, kEscaperN, 0, 799, 360)),
    // Opening third: 3 HachiN staggered, appearing inside the field, clear of the spot where the player stands. Only comes if the wave before was wiped out.
    SpawnIfCleared(210, kHachiN, 1, 720, 160),
    SpawnIfCleared(250, kHachiN, 1, 720, 120),
    Announced(SpawnIfCleared(290, kHachiN, 1, 640, 360)),
    // Opening third: 3 FreqN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(380, kFreqN, 2, 560, 340)),
    Spawn(410, kFreqN, 2, 400, 260),
    Announced(Spawn(440, kFreqN, 2, 400, 180)),
    // Opening third: 3 RocketN staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(540, kRocketN, 3, 720, 280),
    Announced(Spawn(570, kRocketN, 3, 720, 352)),
    Announced(Spawn(600, kRocketN, 3, 720, 408)),
    // Opening third: 3 FreqN staggered.
    Spawn(710, kFreqN, 4, 799, 140),
    Spawn(730, kFreqN, 4, 799, 180),
    Spawn(750, kFreqN, 4, 799, 260),
    // Middle third: 3 RocketN staggered.
    Spawn(870, kRocketN, 5, 799, 280),
    Spawn(880, kRocketN, 5, 799, 240),
    Spawn(890, kRocketN, 5, 799, 200),
    // Middle third: 3 FreqN staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1010, kFreqN, 6, 720, 260),
    Announced(Spawn(1030, kFreqN, 6, 640, 340)),
    Announced(Spawn(1050, kFreqN, 6, 640, 400)),
    // Middle third: 4 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1150, kRocketV, 7, 160, 0),
    Spawn(1170, kRocketV, 7, 640, 32),
    Spawn(1190, kRocketV, 7, 480, 16),
    Spawn(1210, kRocketV, 7, 560, 0),
    // Middle third: 4 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1330, kRocketV, 8, 160, 0),
    Spawn(1350, kRocketV, 8, 720, 16),
    Spawn(1370, kRocketV, 8, 160, 32),
    Spawn(1390, kRocketV, 8, 160, 0),
    // Middle third: 4 RocketN all at once, stacked close enough to chain. A breather follows.
    Announced(Spawn(1510, kRocketN, 9, 799, 360)),
    Spawn(1510, kRocketN, 9, 799, 260),
    Announced(Spawn(1510, kRocketN, 9, 799, 330)),
    Spawn(1510, kRocketN, 9, 799, 240),
    // Last third: 4 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1680, kRocketV, 10, 560, 32),
    Spawn(1690, kRocketV, 10, 640, 0),
    Spawn(1700, kRocketV, 10, 720, 16),
    Spawn(1710, kRocketV, 10, 160, 32),
    // Last third: 3 HachiN staggered.
    Spawn(1770, kHachiN, 11, 799, 260),
    Spawn(1800, kHachiN, 11, 799, 180),
    Spawn(1830, kHachiN, 11, 799, 120),
    // Last third: 3 HachiN staggered.
    Announced(Spawn(1860, kHachiN, 12, 799, 400)),
    Announced(Spawn(1880, kHachiN, 12, 799, 340)),
    Spawn(1900, kHachiN, 12, 799, 260),
    // Last third: 4 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1930, kRocketV, 13, 320, 16),
    Spawn(1960, kRocketV, 13, 720, 32),
    Spawn(1990, kRocketV, 13, 720, 0),
    Spawn(2020, kRocketV, 13, 480, 16),
    // Last third: 3 RocketN staggered, appearing inside the field, clear of the spot where the player stands. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(2050, kRocketN, 14, 560, 352)),
    SpawnIfCleared(2080, kRocketN, 14, 560, 280),
    Announced(SpawnIfCleared(2110, kRocketN, 14, 400, 240)),
    // Last third: 2 EscaperN staggered. Only comes if the wave before was wiped out.
    Announced(SpawnIfCleared(2140, kEscaperN, 15, 799, 240)),
    Announced(SpawnIfCleared(2180, kEscaperN, 15, 799, 300)),
    // Last third: 4 EscaperN staggered.
    Announced(Spawn(2210, kEscaperN, 16, 799, 250)),
    Announced(Spawn(2220, kEscaperN, 16, 799, 320)),
    Announced(Spawn(2230, kEscaperN, 16, 799, 220)),
    Announced(Spawn(2240, kEscaperN, 16, 799, 290)),
    // Last third: 4 HachiN staggered, the area's last swarm.
    Spawn(2280, kHachiN, 17, 799, 140),
    Announced(Spawn(2300, kHachiN, 17, 799, 380)),
    Spawn(2320, kHachiN, 17, 799, 220),
    Announced(Spawn(2340, kHachiN, 17, 799, 300)),
    End(2500),
});

// 4-B: 66 records, 2600 frames.
constexpr auto kArea4B = Then(MiddleOpening<5>(64, 32, 48), std::array{
    // Opening third: 3 FallN staggered.
    Spawn(100, kFallN, 0, 799, 60),
    Spawn(130, kFallN, 0, 799, 100),
    Spawn(160, kFallN, 0, 799, 40),
    // Opening third: 3 CarN staggered. A breather follows.
    Announced(Spawn(280, kCarN, 1, 799, 250)),
    Spawn(300, kCarN, 1, 799, 130),
    Spawn(320, kCarN, 1, 799, 160),
    // Opening third: 4 CarN staggered. A breather follows.
    Spawn(460, kCarN, 2, 799, 150),
    Announced(Spawn(480, kCarN, 2, 799, 270)),
    Announced(Spawn(500, kCarN, 2, 799, 240)),
    Announced(Spawn(520, kCarN, 2, 799, 220)),
    // Opening third: 4 CarN staggered. A breather follows.
    Spawn(700, kCarN, 3, 799, 180),
    Announced(Spawn(720, kCarN, 3, 799, 220)),
    Announced(Spawn(740, kCarN, 3, 799, 260)),
    Announced(Spawn(760, kCarN, 3, 799, 300)),
    // Middle third: 5 MeteoN staggered.
    Announced(Spawn(930, kMeteoN, 4, 799, 380)),
    Announced(Spawn(970, kMeteoN, 4, 799, 420)),
    Announced(Spawn(1010, kMeteoN, 4, 799, 460)),
    Spawn(1050, kMeteoN, 4, 799, 300),
    Announced(Spawn(1090, kMeteoN, 4, 799, 340)),
    // Middle third: 3 HoverN staggered.
    Spawn(1180, kHoverN, 5, 799, 100),
    Spawn(1210, kHoverN, 5, 799, 140),
    Spawn(1240, kHoverN, 5, 799, 180),
    // Middle third: 3 HoverN staggered.
    Spawn(1330, kHoverN, 6, 799, 180),
    Spawn(1350, kHoverN, 6, 799, 220),
    Spawn(1370, kHoverN, 6, 799, 60),
    // Middle third: 3 HoverN staggered.
    Spawn(1480, kHoverN, 7, 799, 60),
    Spawn(1490, kHoverN, 7, 799, 100),
    Spawn(1500, kHoverN, 7, 799, 140),
    // Middle third: 3 VertDN staggered.
    Announced(Spawn(1620, kVertDN, 8, 799, 120)),
    Announced(Spawn(1640, kVertDN, 8, 799, 100)),
    Announced(Spawn(1660, kVertDN, 8, 799, 80)),
    // Last third: 3 VertUN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1750, kVertUN, 9, 720, 460)),
    Announced(Spawn(1780, kVertUN, 9, 640, 480)),
    Announced(Spawn(1810, kVertUN, 9, 720, 500)),
    // Last third: 3 VertUN staggered.
    Announced(Spawn(1840, kVertUN, 10, 799, 480)),
    Announced(Spawn(1850, kVertUN, 10, 799, 500)),
    Announced(Spawn(1860, kVertUN, 10, 799, 440)),
    // Last third: 4 MeteoFN staggered.
    Announced(Spawn(1900, kMeteoFN, 11, 799, 460)),
    Spawn(1920, kMeteoFN, 11, 799, 300),
    Announced(Spawn(1940, kMeteoFN, 11, 799, 340)),
    Announced(Spawn(1960, kMeteoFN, 11, 799, 380)),
    // Last third: 4 HoverN staggered.
    Spawn(1990, kHoverN, 12, 799, 60),
    Spawn(2010, kHoverN, 12, 799, 100),
    Spawn(2030, kHoverN, 12, 799, 140),
    Spawn(2050, kHoverN, 12, 799, 180),
    // Last third: 4 VertDN staggered.
    Announced(Spawn(2090, kVertDN, 13, 799, 80)),
    Announced(Spawn(2100, kVertDN, 13, 799, 100)),
    Announced(Spawn(2110, kVertDN, 13, 799, 120)),
    Spawn(2120, kVertDN, 13, 799, 40),
    // Last third: 4 VertUN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(2180, kVertUN, 14, 720, 460)),
    Announced(Spawn(2200, kVertUN, 14, 720, 500)),
    Announced(Spawn(2220, kVertUN, 14, 720, 460)),
    Announced(Spawn(2240, kVertUN, 14, 720, 500)),
    // Last third: 4 FallN staggered, bombs after the risers.
    Spawn(2290, kFallN, 15, 799, 40),
    Spawn(2310, kFallN, 15, 799, 100),
    Spawn(2330, kFallN, 15, 799, 60),
    Spawn(2350, kFallN, 15, 799, 120),
    // Last third: 3 CarN staggered: they land under the bombs and drive at the player.
    Announced(Spawn(2400, kCarN, 16, 799, 150)),
    Announced(Spawn(2420, kCarN, 16, 799, 220)),
    Announced(Spawn(2440, kCarN, 16, 799, 270)),
    End(2600),
});

// 4-C: 46 records, 2600 frames.
constexpr auto kArea4C = Then(LastOpening<5>(4, 0.72, 32, 0, 16), std::array{
    // Opening third: 1 EscapeChu, from the left edge (announced by the warning).
    Spawn(120, kEscapeChu, 0, 16, 300),
    // Opening third: 1 ScytheChu, high at the right edge: it has far to come
    // down before it dashes, in front of the player's shots.
    Spawn(250, kScytheChu, 1, 799, 60),
    // Opening third: 1 EscapeChu, appearing inside the field, clear of the spot where the player stands.
    Spawn(370, kEscapeChu, 2, 720, 60),
    // Opening third: 1 EscapeChu, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(480, kEscapeChu, 3, 720, 380)),
    // Opening third: 1 EscapeChu.
    Announced(Spawn(590, kEscapeChu, 4, 799, 140)),
    // Opening third: 1 ScytheChu, high again.
    Announced(Spawn(720, kScytheChu, 5, 799, 100)),
    // Opening third: 1 EscapeChu, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(820, kEscapeChu, 6, 560, 180)),
    // Middle third: 2 RollChuM staggered, appearing inside the field, clear of the spot where the player stands. A breather follows.
    Announced(Spawn(930, kRollChuM, 7, 640, 280)),
    Announced(Spawn(960, kRollChuM, 7, 400, 100)),
    // Middle third: 1 EscapeChu, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1130, kEscapeChu, 8, 320, 120)),
    // Middle third: 2 RollChuM staggered, appearing inside the field, clear of the spot where the player stands. A breather follows.
    Announced(Spawn(1230, kRollChuM, 9, 640, 160)),
    Announced(Spawn(1240, kRollChuM, 9, 640, 220)),
    // Middle third: 3 EscapeChu staggered, from the left edge (announced by the warning).
    Spawn(1430, kEscapeChu, 10, 16, 180),
    Spawn(1460, kEscapeChu, 10, 16, 260),
    Spawn(1490, kEscapeChu, 10, 16, 340),
    // Middle third: 3 EscapeChu staggered.
    Announced(Spawn(1570, kEscapeChu, 11, 799, 330)),
    Spawn(1600, kEscapeChu, 11, 799, 150),
    Announced(Spawn(1630, kEscapeChu, 11, 799, 200)),
    // Middle third: 2 JumpChu staggered, from the left edge (announced by the warning).
    Spawn(1720, kJumpChu, 12, 16, 220),
    Spawn(1760, kJumpChu, 12, 16, 280),
    // Last third: 2 JumpChu staggered, from the left edge (announced by the warning).
    Spawn(1820, kJumpChu, 13, 16, 280),
    Spawn(1840, kJumpChu, 13, 16, 100),
    // Last third: 3 SurpriChu staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1910, kSurpriChu, 14, 640, 120),
    Spawn(1930, kSurpriChu, 14, 560, 180),
    Spawn(1950, kSurpriChu, 14, 400, 240),
    // Last third: 4 RollChuL staggered. A spawner: the climax of the area.
    Announced(Spawn(1980, kRollChuL, 15, 799, 380)),
    Announced(Spawn(2010, kRollChuL, 15, 799, 440)),
    Announced(Spawn(2040, kRollChuL, 15, 799, 480)),
    Announced(Spawn(2070, kRollChuL, 15, 799, 320)),
    // Last third: 2 ScytheChu staggered, one from each side, while the rollers still roll.
    Spawn(2160, kScytheChu, 16, 16, 200),
    Announced(Spawn(2220, kScytheChu, 16, 799, 300)),
    End(2600),
});

// 5-A: 71 records, 2200 frames.
constexpr auto kArea5A = Then(ArrivalOpening<4>(), std::array{
    // Opening third: 3 FreqV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(100, kFreqV, 0, 400, 0),
    Announced(Spawn(130, kFreqV, 0, 560, 16)),
    Spawn(160, kFreqV, 0, 640, 0),
    // Opening third: 3 RocketN staggered.
    Spawn(240, kRocketN, 1, 799, 250),
    Announced(Spawn(270, kRocketN, 1, 799, 370)),
    Announced(Spawn(300, kRocketN, 1, 799, 340)),
    // Opening third: 3 FreqN staggered, from the left edge (announced by the warning).
    Spawn(380, kFreqN, 2, 16, 360),
    Spawn(410, kFreqN, 2, 16, 120),
    Spawn(440, kFreqN, 2, 16, 170),
    // Opening third: 3 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(520, kRocketV, 3, 160, 0),
    Spawn(550, kRocketV, 3, 240, 16),
    Spawn(580, kRocketV, 3, 160, 32),
    // Opening third: 3 FreqN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(660, kFreqN, 4, 720, 400)),
    Announced(Spawn(680, kFreqN, 4, 640, 340)),
    Announced(Spawn(700, kFreqN, 4, 560, 260)),
    // Middle third: 3 RocketV staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(780, kRocketV, 5, 480, 32),
    Spawn(790, kRocketV, 5, 720, 0),
    Spawn(800, kRocketV, 5, 400, 16),
    // Middle third: 3 FreqN staggered, from the left edge (announced by the warning).
    Spawn(900, kFreqN, 6, 16, 260),
    Spawn(910, kFreqN, 6, 16, 340),
    Spawn(920, kFreqN, 6, 16, 400),
    // Middle third: 4 RocketN staggered.
    Announced(Spawn(1020, kRocketN, 7, 799, 290)),
    Spawn(1040, kRocketN, 7, 799, 340),
    Spawn(1060, kRocketN, 7, 799, 370),
    Spawn(1080, kRocketN, 7, 799, 240),
    // Middle third: 4 RocketN staggered, from the left edge (announced by the warning).
    Spawn(1170, kRocketN, 8, 16, 280),
    Spawn(1190, kRocketN, 8, 16, 260),
    Spawn(1210, kRocketN, 8, 16, 230),
    Spawn(1230, kRocketN, 8, 16, 360),
    // Middle third: 4 RocketN staggered.
    Spawn(1330, kRocketN, 9, 799, 340),
    Spawn(1340, kRocketN, 9, 799, 240),
    Announced(Spawn(1350, kRocketN, 9, 799, 290)),
    Spawn(1360, kRocketN, 9, 799, 370),
    // Last third: 4 RocketN staggered, appearing inside the field.
    Announced(Spawn(1480, kRocketN, 10, 720, 330)),
    Announced(Spawn(1500, kRocketN, 10, 640, 360)),
    Announced(Spawn(1520, kRocketN, 10, 560, 240)),
    Announced(Spawn(1540, kRocketN, 10, 480, 260)),
    // Last third: 4 RocketN staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1570, kRocketN, 11, 720, 200),
    Announced(Spawn(1590, kRocketN, 11, 560, 240)),
    Spawn(1610, kRocketN, 11, 560, 280),
    Announced(Spawn(1630, kRocketN, 11, 400, 352)),
    // Last third: 3 EscaperN staggered.
    Announced(Spawn(1660, kEscaperN, 12, 799, 180)),
    Announced(Spawn(1700, kEscaperN, 12, 799, 240)),
    Announced(Spawn(1740, kEscaperN, 12, 799, 300)),
    // Last third: 3 HachiN staggered.
    Spawn(1770, kHachiN, 13, 799, 180),
    Announced(Spawn(1810, kHachiN, 13, 799, 260)),
    Spawn(1850, kHachiN, 13, 799, 340),
    // Last third: 3 EscaperN staggered.
    Announced(Spawn(1880, kEscaperN, 14, 799, 300)),
    Announced(Spawn(1900, kEscaperN, 14, 799, 160)),
    Announced(Spawn(1920, kEscaperN, 14, 799, 200)),
    // Last third: 3 HachiN staggered.
    Spawn(1950, kHachiN, 15, 799, 60),
    Spawn(1980, kHachiN, 15, 799, 120),
    Spawn(2010, kHachiN, 15, 799, 180),
    // Last third: 4 HachiN staggered.
    Announced(Spawn(2040, kHachiN, 16, 799, 420)),
    Announced(Spawn(2050, kHachiN, 16, 799, 390)),
    Announced(Spawn(2060, kHachiN, 16, 799, 350)),
    Announced(Spawn(2070, kHachiN, 16, 799, 300)),
    // Last third: 4 RocketN staggered, the last line, appearing inside the
    // field close by, each one announced.
    Announced(Spawn(2100, kRocketN, 17, 400, 340)),
    Announced(Spawn(2110, kRocketN, 17, 320, 250)),
    Announced(Spawn(2120, kRocketN, 17, 480, 370)),
    Announced(Spawn(2130, kRocketN, 17, 240, 300)),
    End(2200),
});

// 5-B: 86 records, 2600 frames.
constexpr auto kArea5B = Then(MiddleOpening<4, 5>(64, 64, 127), std::array{
    // Opening third: 4 MeteoFN staggered.
    Announced(Spawn(100, kMeteoFN, 0, 799, 420)),
    Announced(Spawn(130, kMeteoFN, 0, 799, 300)),
    Spawn(160, kMeteoFN, 0, 799, 380),
    Announced(Spawn(190, kMeteoFN, 0, 799, 460)),
    // Opening third: 4 MeteoN staggered.
    Announced(Spawn(300, kMeteoN, 1, 799, 340)),
    Spawn(340, kMeteoN, 1, 799, 380),
    Announced(Spawn(380, kMeteoN, 1, 799, 420)),
    Announced(Spawn(420, kMeteoN, 1, 799, 460)),
    // Opening third: 4 CarN staggered.
    Spawn(500, kCarN, 2, 799, 150),
    Announced(Spawn(540, kCarN, 2, 799, 270)),
    Announced(Spawn(580, kCarN, 2, 799, 240)),
    Announced(Spawn(620, kCarN, 2, 799, 220)),
    // Opening third: 4 CarN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(700, kCarN, 3, 400, 220)),
    Announced(Spawn(720, kCarN, 3, 560, 240)),
    Announced(Spawn(740, kCarN, 3, 720, 270)),
    Announced(Spawn(760, kCarN, 3, 480, 150)),
    // Middle third: 4 CarN all at once, stacked close enough to chain. A breather follows.
    Announced(Spawn(890, kCarN, 4, 799, 240)),
    Announced(Spawn(890, kCarN, 4, 799, 260)),
    Spawn(890, kCarN, 4, 799, 140),
    Announced(Spawn(890, kCarN, 4, 799, 160)),
    // Middle third: 3 VertDN staggered.
    Announced(Spawn(1060, kVertDN, 5, 799, 100)),
    Announced(Spawn(1090, kVertDN, 5, 799, 40)),
    Announced(Spawn(1120, kVertDN, 5, 799, 80)),
    // Middle third: 3 VertUN staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1180, kVertUN, 6, 720, 480)),
    Announced(Spawn(1210, kVertUN, 6, 720, 460)),
    Announced(Spawn(1240, kVertUN, 6, 720, 440)),
    // Middle third: 4 FallN staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1300, kFallN, 7, 480, 80),
    Spawn(1330, kFallN, 7, 560, 100),
    Announced(Spawn(1360, kFallN, 7, 560, 120)),
    Spawn(1390, kFallN, 7, 480, 40),
    // Middle third: 4 HoverN staggered.
    Announced(Spawn(1470, kHoverN, 8, 799, 220)),
    Spawn(1490, kHoverN, 8, 799, 180),
    Announced(Spawn(1510, kHoverN, 8, 799, 140)),
    Announced(Spawn(1530, kHoverN, 8, 799, 100)),
    // Middle third: 4 FallN all at once, stacked close enough to chain.
    Spawn(1630, kFallN, 9, 799, 80),
    Spawn(1630, kFallN, 9, 799, 60),
    Spawn(1630, kFallN, 9, 799, 40),
    Spawn(1630, kFallN, 9, 799, 120),
    // Last third: 4 HoverN staggered, from the left edge (announced by the warning).
    Announced(Spawn(1760, kHoverN, 10, 799, 100)),
    Announced(Spawn(1770, kHoverN, 10, 799, 60)),
    Announced(Spawn(1780, kHoverN, 10, 799, 220)),
    Spawn(1790, kHoverN, 10, 799, 180),
    // Last third: 4 VertDN staggered, from the left edge (announced by the warning).
    Spawn(1830, kVertDN, 11, 16, 120),
    Spawn(1840, kVertDN, 11, 16, 60),
    Spawn(1850, kVertDN, 11, 16, 100),
    Spawn(1860, kVertDN, 11, 16, 40),
    // Last third: 6 HoverN all at once, spread over the height.
    Announced(Spawn(1910, kHoverN, 12, 799, 100)),
    Spawn(1910, kHoverN, 12, 799, 180),
    Announced(Spawn(1910, kHoverN, 12, 799, 60)),
    Announced(Spawn(1910, kHoverN, 12, 799, 140)),
    Announced(Spawn(1910, kHoverN, 12, 799, 220)),
    Announced(Spawn(1910, kHoverN, 12, 799, 100)),
    // Last third: 6 VertUN staggered.
    Announced(Spawn(2020, kVertUN, 13, 799, 460)),
    Announced(Spawn(2040, kVertUN, 13, 799, 480)),
    Announced(Spawn(2060, kVertUN, 13, 799, 500)),
    Announced(Spawn(2080, kVertUN, 13, 799, 440)),
    Announced(Spawn(2100, kVertUN, 13, 799, 460)),
    Announced(Spawn(2120, kVertUN, 13, 799, 480)),
    // Last third: 6 VertDN staggered.
    Announced(Spawn(2150, kVertDN, 14, 799, 40)),
    Announced(Spawn(2170, kVertDN, 14, 799, 120)),
    Announced(Spawn(2190, kVertDN, 14, 799, 100)),
    Announced(Spawn(2210, kVertDN, 14, 799, 80)),
    Announced(Spawn(2230, kVertDN, 14, 799, 60)),
    Announced(Spawn(2250, kVertDN, 14, 799, 40)),
    // Last third: 4 MeteoFN staggered, each firing at the player.
    Announced(Spawn(2280, kMeteoFN, 15, 799, 460)),
    Announced(Spawn(2295, kMeteoFN, 15, 799, 300)),
    Announced(Spawn(2310, kMeteoFN, 15, 799, 420)),
    Announced(Spawn(2325, kMeteoFN, 15, 799, 340)),
    // Last third: 4 HoverN staggered under the bombs.
    Announced(Spawn(2330, kHoverN, 16, 799, 100)),
    Announced(Spawn(2345, kHoverN, 16, 799, 140)),
    Spawn(2360, kHoverN, 16, 799, 180),
    Announced(Spawn(2375, kHoverN, 16, 799, 220)),
    // Last third: 4 CarN staggered, landing and driving at the player.
    Announced(Spawn(2410, kCarN, 17, 799, 150)),
    Announced(Spawn(2425, kCarN, 17, 799, 270)),
    Announced(Spawn(2440, kCarN, 17, 799, 220)),
    Announced(Spawn(2455, kCarN, 17, 799, 180)),
    // Last third: 3 RocketN staggered, appearing inside the field close by, each one announced.
    Announced(Spawn(2470, kRocketN, 18, 400, 340)),
    Announced(Spawn(2485, kRocketN, 18, 320, 250)),
    Announced(Spawn(2500, kRocketN, 18, 480, 300)),
    End(2600),
});

// 5-C: 62 records, 2600 frames.
constexpr auto kArea5C = Then(LastOpening<5>(5, 0.47, 127, 127, 230), std::array{
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(120, kPenguin, 0, 560, 260),
    Spawn(150, kPenguin, 0, 560, 320),
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(240, kPenguin, 1, 400, 320),
    Spawn(260, kPenguin, 1, 720, 380),
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(350, kPenguin, 2, 320, 320),
    Spawn(380, kPenguin, 2, 560, 380),
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(470, kPenguin, 3, 640, 200),
    Spawn(490, kPenguin, 3, 400, 260),
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(590, kPenguin, 4, 480, 260),
    Spawn(610, kPenguin, 4, 560, 320),
    // Opening third: 2 Penguin all at once, stacked close enough to chain, appearing inside the field, clear of the spot where the player stands.
    Spawn(710, kPenguin, 5, 720, 320),
    Spawn(710, kPenguin, 5, 640, 380),
    // Opening third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(820, kPenguin, 6, 320, 260),
    Spawn(840, kPenguin, 6, 640, 320),
    // Middle third: 2 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(930, kPenguin, 7, 400, 380),
    Spawn(940, kPenguin, 7, 640, 200),
    // Middle third: 3 Penguin staggered, appearing inside the field, clear of the spot where the player stands.
    Spawn(1030, kPenguin, 8, 640, 320),
    Spawn(1040, kPenguin, 8, 640, 380),
    Spawn(1050, kPenguin, 8, 560, 200),
    // Middle third: 4 Penguin staggered, appearing inside the field, clear of the spot where the player stands. A breather follows.
    Spawn(1180, kPenguin, 9, 480, 380),
    Spawn(1190, kPenguin, 9, 320, 200),
    Spawn(1200, kPenguin, 9, 560, 260),
    Spawn(1210, kPenguin, 9, 400, 320),
    // Middle third: 3 IceTetran staggered, from the left edge (announced by the warning).
    Spawn(1380, kIceTetran, 10, 16, 340),
    Spawn(1420, kIceTetran, 10, 16, 420),
    Spawn(1460, kIceTetran, 10, 16, 450),
    // Middle third: 3 IceTetran staggered.
    Announced(Spawn(1520, kIceTetran, 11, 799, 160)),
    Announced(Spawn(1540, kIceTetran, 11, 799, 260)),
    Spawn(1560, kIceTetran, 11, 799, 360),
    // Middle third: 4 IceTetran staggered, appearing inside the field, clear of the spot where the player stands.
    Announced(Spawn(1670, kIceTetran, 12, 720, 420)),
    Announced(Spawn(1690, kIceTetran, 12, 720, 400)),
    Announced(Spawn(1710, kIceTetran, 12, 480, 350)),
    Announced(Spawn(1730, kIceTetran, 12, 720, 300)),
    // Last third: 2 Yeti staggered, appearing inside the field, clear of the spot where the player stands. A spawner: the climax of the area.
    Announced(Spawn(1800, kYeti, 13, 160, 60)),
    Announced(Spawn(1830, kYeti, 13, 480, 80)),
    // Last third: 3 Yeti staggered, appearing inside the field, clear of the spot where the player stands. A spawner: the climax of the area.
    Spawn(1900, kYeti, 14, 240, 60),
    Spawn(1920, kYeti, 14, 240, 80),
    Spawn(1940, kYeti, 14, 720, 100),
    // Last third: 2 Windy staggered, appearing inside the field, clear of the spot where the player stands. A spawner: the climax of the area.
    Spawn(2050, kWindy, 15, 480, 100),
    Announced(Spawn(2090, kWindy, 15, 720, 180)),
    // Last third: 3 Penguin staggered from the right, while the Windy still blow.
    Announced(Spawn(2200, kPenguin, 16, 799, 200)),
    Announced(Spawn(2230, kPenguin, 16, 799, 260)),
    Announced(Spawn(2260, kPenguin, 16, 799, 320)),
    // Last third: 2 Yeti staggered, appearing inside the field, the last snowballs.
    Announced(Spawn(2300, kYeti, 17, 320, 60)),
    Announced(Spawn(2330, kYeti, 17, 640, 80)),
    // Last third: 2 Yeti staggered, appearing inside the field, the area's last.
    Announced(Spawn(2370, kYeti, 18, 480, 60)),
    Announced(Spawn(2400, kYeti, 18, 160, 80)),
    End(2600),
});

constexpr StageRecord kNoScript[] = {
    {0, 1, 0, -1, 999, 999.9f, 999.9f},
};

struct ScriptEntry {
    const StageRecord* first;
    int size;
    const char* label;
};

template <int N>
constexpr ScriptEntry Entry(const StageRecord (&table)[N], const char* label) {
    return {table, N, label};
}
template <size_t N>
constexpr ScriptEntry Entry(const std::array<StageRecord, N>& table, const char* label) {
    return {table.data(), int(N), label};
}

constexpr ScriptEntry kScripts[kStageAreaCount] = {
    Entry(kArea1A, "1-A"), Entry(kArea1B, "1-B"), Entry(kArea1C, "1-C"),
    Entry(kArea2A, "2-A"), Entry(kArea2B, "2-B"), Entry(kArea2C, "2-C"),
    Entry(kArea3A, "3-A"), Entry(kArea3B, "3-B"), Entry(kArea3C, "3-C"),
    Entry(kArea4A, "4-A"), Entry(kArea4B, "4-B"), Entry(kArea4C, "4-C"),
    Entry(kArea5A, "5-A"), Entry(kArea5B, "5-B"), Entry(kArea5C, "5-C"),
};

bool ValidArea(int area) { return area >= 0 && area < kStageAreaCount; }

}  // namespace

const StageRecord* StageScript(int area) { return ValidArea(area) ? kScripts[area].first : kNoScript; }

int StageScriptSize(int area) { return ValidArea(area) ? kScripts[area].size : 1; }

const char* AreaLabel(int area) { return ValidArea(area) ? kScripts[area].label : "?"; }
