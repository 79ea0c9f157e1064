/*
 * Holds the score, lifetime and hit radius of each item level, with the level itself as the row
 * index.
 */
#include "player/item_def.h"

namespace {
constexpr const char* kFile = "bin/Item.bin";
}  // namespace

const ItemDef kItemDefs[kItemKinds] = {
    {0, 1, 1, 7, kFile},  // placeholder
    {1, 100, 840, 32, kFile},   {2, 200, 810, 32, kFile},   {3, 400, 780, 32, kFile},
    {4, 800, 750, 32, kFile},   {5, 1600, 720, 32, kFile},  {6, 3200, 690, 32, kFile},
    {7, 6400, 660, 32, kFile},  {8, 12800, 630, 32, kFile}, {9, 25600, 600, 32, kFile},
};
