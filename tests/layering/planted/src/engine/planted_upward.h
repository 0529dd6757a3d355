#pragma once
// An engine header that reaches up into the game: the layering check must name it.
#include "game/common/board/game_board.h"
