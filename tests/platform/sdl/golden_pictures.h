#pragma once

#include "platform/sdl/sdl_handles.h"

#include <SDL.h>

#include <filesystem>
#include <string>

namespace Lumora::Platform::Sdl::Testing {

// A pixel passes when no channel differs by more than this; a picture passes when at least
// PassingShare of its pixels do.
constexpr int ChannelTolerance = 8;
constexpr double PassingShare = 0.995;

struct PictureComparison {
    bool sameSize = false;
    long long pixels = 0;
    long long passing = 0;
    int worstChannel = 0;
    SurfacePtr difference; // the failing pixels in red over a faded copy of the expected picture

    double share() const {
        return pixels > 0 ? static_cast<double>(passing) / static_cast<double>(pixels) : 0.0;
    }
    bool passes() const { return sameSize && share() >= PassingShare; }
};

PictureComparison ComparePictures(SDL_Surface& actual, SDL_Surface& expected);

// Where a failing test leaves its pictures: $TEST_OUTPUT_DIR when set, else the working directory.
std::filesystem::path TestOutputDirectory();

// LUMORA_UPDATE_GOLDEN=1 records the pictures instead of comparing them.
bool UpdatingGoldens();

// Compares `actual` with the committed golden `name`.png under `goldenDirectory`. On a mismatch it writes
// <name>.actual.png and <name>.difference.png to TestOutputDirectory() and answers a message saying
// where and by how much; an empty message means it passed (or was recorded).
std::string CheckGolden(SDL_Surface& actual, const std::filesystem::path& goldenDirectory,
                        const std::string& name);

} // namespace Lumora::Platform::Sdl::Testing
