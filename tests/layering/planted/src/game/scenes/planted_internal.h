#pragma once
// A scene reaching into the rules' internals: the layering check must name it.
#include "game/common/resolution/internal/game_board_hits.h"
