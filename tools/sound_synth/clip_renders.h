#pragma once

#include "dsp.h"

// One render per sound of the catalogue, grouped in files by where the game plays them. Each returns
// the raw sound; the catalogue cuts it to length, fades and levels it.
namespace Lumora::Tools::SoundSynth {

// Candies and tiles on the board (board_clips.cpp).
Samples RenderCandyMatch();
Samples RenderLineVerticalHorizontal();
Samples RenderCandyWrap();
Samples RenderColorBomb();
Samples RenderCandyFalling();
Samples RenderCollectable();

// Blocks, layered elements and spreading blockers (element_clips.cpp).
Samples RenderSand();
Samples RenderWoodenCrate();
Samples RenderHoney();
Samples RenderIce();
Samples RenderJelly();
Samples RenderSandExpand();
Samples RenderWaterExpand();

// Rewards, buttons and the HUD (interface_clips.cpp).
Samples RenderPowerUpAward();
Samples RenderError();
Samples RenderCoinsPopButton();
Samples RenderStarProgressBar();
Samples RenderReachedGoal();
Samples RenderComplimentText();

// The lose popup's rain, a seamless mono loop (ambience_clips.cpp).
Samples RenderRain();

// The background music, stereo interleaved, a seamless loop (music.cpp).
Samples RenderMusic();

} // namespace Lumora::Tools::SoundSynth
