#include "battle/hud.h"
