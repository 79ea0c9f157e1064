#pragma once
// The picture groups. Each writes its pictures and motion files into out.
#include <string>

#include "pictures/builder.h"

namespace pic {

bool BuildPlayers(DataFiles& out, std::string& error);
void BuildEnemies(DataFiles& out);
bool BuildEffects(DataFiles& out, std::string& error);
void BuildScenery(DataFiles& out);
bool BuildInterface(DataFiles& out, std::string& error);

// Player characters, shared with the title portraits and HUD heads.
// pose: motion id of the player file; t: frame index within it.
void DrawPlayer(Canvas& c, int character, int pose, int t, float scale, float ox, float oy);
// Nearest-neighbour enlargement (chunky portraits).
Canvas Enlarge(const Canvas& c, int factor);

}  // namespace pic
