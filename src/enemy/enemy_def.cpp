/*
 * Holds the fixed stats for enemy kinds in one constant table and hands out rows by kind number.
 * The kind is the array index, so row order must match EnemyKindName: kRocketN = 6 reads the
 * seventh row, and inserting a row midway would shift later kinds. Values bind to EnemyDef's
 * fields by position, so reordering fields means reordering columns too. Raising kEnemyKindCount
 * without adding a row still compiles, leaving a zeroed row with a null motionFile; surplus rows
 * fail to compile. The header's extern declaration must be seen here, because a const array
 * otherwise has internal linkage and other sources could not link to it.
 */
#include "enemy/enemy_def.h"

// clang-format off
const EnemyDef EnemyDefTable[kEnemyKindCount] = {
    //  hp weight score speed accel  ext1   ext2  ext3  rot    rad death burst motion
    {99, 999, 99999, 9.9f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16, 25, 1, "bin/Enemy.bin"},
    { 1,   1,   100, 1.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 2, "bin/En_SpinnerN.bin"},   //  1
    { 6,   1,  1000, 0.0f, 0.0f,  0.0f,  0.05f, 0.1f, false, 64,  1, 1, "bin/En_PodN.bin"},       //  2
    { 1,   1,   100, 3.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  1, 1, "bin/En_EscaperN.bin"},   //  3
    { 1,   1,   100, 2.5f, 0.0f,  0.0f,   0.0f, 0.0f, true,  16,  8, 1, "bin/En_HachiN.bin"},     //  4
    { 1,   1,   100, 2.5f, 0.0f,  0.0f,   0.0f, 0.0f, true,  16,  8, 1, "bin/En_HachiN.bin"},     //  5
    { 1,   1,   100, 0.0f, 0.03f, 0.0f,   0.0f, 0.0f, false, 16,  0, 1, "bin/En_RocketN.bin"},    //  6
    { 1,   1,   100, 0.0f, 0.04f, 0.0f,   0.0f, 0.0f, false, 16,  0, 1, "bin/En_RocketV.bin"},    //  7
    { 1,   1,   200, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_FreqN.bin"},      //  8
    { 1,   1,   200, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_FreqV.bin"},      //  9
    { 1,   1,   200, 4.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  6, 1, "bin/En_HoverN.bin"},     // 10
    { 1,   1,   200, 2.4f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  4, 1, "bin/En_CarN.bin"},       // 11
    { 1,   1,   100, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  1, 1, "bin/En_FallN.bin"},      // 12
    { 1,   1,   100, 2.4f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  6, 1, "bin/En_MeteoN.bin"},     // 13
    { 1,   1,   300, 2.4f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  6, 1, "bin/En_MeteoFN.bin"},    // 14
    { 1,   1,   100, 7.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  4, 1, "bin/En_VertDN.bin"},     // 15
    { 1,   1,   100, 7.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  4, 1, "bin/En_VertUN.bin"},     // 16
    { 1,   1,   100, 4.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  1, 1, "bin/En_FlowerN.bin"},    // 17
    { 1,   1,   200, 1.6f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  6, 1, "bin/En_MushN.bin"},      // 18
    { 1,   1,   300, 5.0f, 0.0f,  0.0f,   0.0f, 0.0f, true,  16,  8, 1, "bin/En_WindN.bin"},      // 19
    { 1,   1,   100, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 4, "bin/En_CottonN.bin"},    // 20
    { 2,   1,   500, 2.4f, 0.0f,  0.0f,   0.0f, 0.0f, false, 48,  0, 5, "bin/En_BombBirdN.bin"},  // 21
    { 5,   1,  1000, 1.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 48,  0, 5, "bin/En_PotN.bin"},       // 22
    { 1,   1,   200, 3.0f, 0.0f,  0.005f, 0.0f, 0.0f, false, 16,  4, 1, "bin/En_Ammo.bin"},       // 23
    { 2,   1,   300, 2.5f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  4, 1, "bin/En_CrabN.bin"},      // 24
    { 1,   1,   100, 5.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  1, 1, "bin/En_Hitode.bin"},     // 25
    { 1,   1,   100, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  0, 1, "bin/En_Fuji.bin"},       // 26
    { 1,   1,   300, 2.5f, 0.14f, 0.0f,   0.0f, 0.0f, true,  16,  6, 1, "bin/En_Fish.bin"},       // 27
    { 5,   1,  1000, 2.0f, 0.05f, 0.0f,   0.0f, 0.0f, false, 48,  0, 5, "bin/En_Mine.bin"},       // 28
    { 1,   2,   100, 2.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  0, 1, "bin/En_Volcano.bin"},    // 29
    { 1,   1,   300, 6.0f, 0.1f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_Phenix.bin"},     // 30
    { 1,   1,   100, 3.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  4, 1, "bin/En_Frame.bin"},      // 31
    { 1,   1,   300, 4.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_FireMan.bin"},    // 32
    { 1,   1,   300, 8.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16, 12, 1, "bin/En_Frog.bin"},       // 33
    { 1,   2,  1000, 4.0f, 0.01f, 0.0f,   0.0f, 0.0f, false, 32, 10, 5, "bin/En_FireBomb.bin"},   // 34
    { 1,   1,   300, 6.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_SurpriChu.bin"},  // 35
    { 1,   1,   300, 3.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_EscapeChu.bin"},  // 36
    { 2,   1,   500, 4.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16, 10, 1, "bin/En_JumpChu.bin"},    // 37
    { 2,   1,   500, 4.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16, 12, 1, "bin/En_RollChuM.bin"},   // 38
    { 1,   1,   300, 2.0f, 0.15f, 0.0f,   0.0f, 0.0f, false, 16, 12, 1, "bin/En_ScytheChu.bin"},  // 39
    { 3,   1,  1000, 3.0f, 0.0f,  0.0f,   0.0f, 0.0f, false, 32,  2, 5, "bin/En_RollChuL.bin"},   // 40
    { 1,   1,   100, 6.0f, 0.3f,  0.0f,   0.0f, 0.0f, false, 16, 16, 1, "bin/En_RollChuS.bin"},   // 41
    { 1,   1,   300, 3.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_Penguin.bin"},    // 42
    { 2,   1,   300, 3.0f, 0.1f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_Yeti.bin"},       // 43
    { 1,   1,   500, 4.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16,  8, 1, "bin/En_SnowBall.bin"},   // 44
    { 1,   1,   500, 4.0f, 0.2f,  0.0f,   0.0f, 0.0f, false, 16, 10, 1, "bin/En_IceTetran.bin"},  // 45
    { 1,   1,   300, 2.0f, 0.15f, 0.0f,   0.0f, 0.0f, false, 16, 12, 1, "bin/En_IceEdge.bin"},    // 46
    { 5,   1,  1000, 1.5f, 0.0f,  0.0f,   0.0f, 0.0f, false, 32,  2, 5, "bin/En_Windy.bin"},      // 47
    { 1,   1,  1000, 3.0f, 0.1f,  0.0f,   0.0f, 0.0f, false, 10,  0, 4, "bin/En_Snow.bin"},       // 48
};
// clang-format on

const EnemyDef& EnemyDefOf(int kind) {
    // Both bounds are tested before indexing because kind is signed: 48 reads the last row, while
    // -1 and 49 both yield row 0, with 99 hp and radius 16. A caller cannot tell that fallback
    // from a real request for kind 0, so it must check the range itself if the difference matters.
    // Both arms name table elements of the same type, so the result refers to the table's own row,
    // without a copy. It stays valid for the whole run and must not be freed. Making either arm a
    // temporary EnemyDef would leave the returned reference dangling.
    return kind >= 0 && kind < kEnemyKindCount ? EnemyDefTable[kind] : EnemyDefTable[0];
}
