/*
 * Unscoped constants that convert to int by themselves; their values have gaps, so each one is
 * written out.
 */
#pragma once

// Sound-effect numbers the enemies request (se/<name>.wav).
enum EnemySound : int {
    kSeShotDamage = 12,
    kSeHit = 13,
    kSePop = 29,
    kSePop2 = 30,
    kSeBombirdFall = 37,
    kSePotGenerate = 38,
    kSeMineBurst = 39,
    kSeFireBombFall = 40,
    kSeSurpriBegin = 41,
    kSeRollGenerate = 42,
    kSePenguinBegin = 43,
    kSeYetiGenerate = 44,
    kSeWindyGenerate = 45,
};
