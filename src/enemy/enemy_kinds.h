#pragma once
#include <cstdint>

// The enemy kinds by name: the rows of EnemyDefTable (enemy_def.cpp) and of the
// behaviour table (enemy_behaviours.cpp). The names are the motion files'
// (bin/En_<name>.bin); a V is the vertical variant of a kind.
enum EnemyKindName : int32_t {
    kSpinnerN = 1, kPodN = 2, kEscaperN = 3, kHachiN = 4, kHachiV = 5,
    kRocketN = 6, kRocketV = 7, kFreqN = 8, kFreqV = 9, kHoverN = 10,
    kCarN = 11, kFallN = 12, kMeteoN = 13, kMeteoFN = 14, kVertDN = 15,
    kVertUN = 16, kFlowerN = 17, kMushN = 18, kWindN = 19, kCottonN = 20,
    kBombBirdN = 21, kPotN = 22, kAmmo = 23, kCrabN = 24, kHitode = 25,
    kFuji = 26, kFish = 27, kMine = 28, kVolcano = 29, kPhenix = 30,
    kFrame = 31, kFireMan = 32, kFrog = 33, kFireBomb = 34, kSurpriChu = 35,
    kEscapeChu = 36, kJumpChu = 37, kRollChuM = 38, kScytheChu = 39, kRollChuL = 40,
    kRollChuS = 41, kPenguin = 42, kYeti = 43, kSnowBall = 44, kIceTetran = 45,
    kIceEdge = 46, kWindy = 47, kSnow = 48,
};
