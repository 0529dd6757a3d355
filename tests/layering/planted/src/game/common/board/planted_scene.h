#pragma once
// The rules reaching up into a scene: the layering check must name it.
#include "game/scenes/board_session.h"
