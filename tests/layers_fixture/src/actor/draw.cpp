#include <SDL.h>
#include "platform/video.h"
