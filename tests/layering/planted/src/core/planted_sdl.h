#pragma once
// SDL outside the window layer: the layering check must name it.
#include <SDL2/SDL.h>
