/*
 * Compares a drawn picture with a stored PNG and answers with a message that is empty when they
 * match closely enough. CheckGolden drives the rest: in recording mode it saves the picture and
 * returns, otherwise it loads the PNG, hands both surfaces to ComparePictures and turns the counts
 * it gets back into the message. The environment is read again on each call, so no state is kept
 * between checks. Files are written when recording and when a check fails, not when it passes.
 */
#include "golden_pictures.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Lumora::Platform::Sdl::Testing {

namespace {

// Gives both sides the same layout, four bytes per pixel in the order R, G, B, A on either byte
// order, so that the loops below can index channels directly. The result is a new surface, null
// when SDL cannot convert.
SurfacePtr AsRgba(SDL_Surface& surface) {
    return SurfacePtr(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace

PictureComparison ComparePictures(SDL_Surface& actualSurface, SDL_Surface& expectedSurface) {
    PictureComparison result;
    SurfacePtr actual = AsRgba(actualSurface);
    SurfacePtr expected = AsRgba(expectedSurface);
    // Leaving here keeps sameSize false and the difference null, which passes() treats as a
    // failure and CheckGolden as having no difference picture to write.
    if (actual == nullptr || expected == nullptr || actual->w != expected->w || actual->h != expected->h) {
        return result;
    }
    result.sameSize = true;
    result.pixels = static_cast<long long>(actual->w) * actual->h;
    result.difference.reset(
        SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < actual->h; ++y) {
        const auto* a = static_cast<const std::uint8_t*>(actual->pixels) + y * actual->pitch;
        const auto* e = static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch;
        auto* d = static_cast<std::uint8_t*>(result.difference->pixels) + y * result.difference->pitch;
        for (int x = 0; x < actual->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                // The largest gap of the four channels decides, alpha included: (100, 50, 20, 255)
                // against (108, 50, 11, 255) gives 8, 0, 9 and 0, so worst is 9 and the pixel
                // fails a tolerance of 8.
                worst = std::max(worst, std::abs(int(a[x * 4 + c]) - int(e[x * 4 + c])));
            }
            result.worstChannel = std::max(result.worstChannel, worst);
            const bool passes = worst <= ChannelTolerance;
            result.passing += passes ? 1 : 0;
            std::uint8_t* out = d + x * 4;
            if (passes) {
                // A quarter of the average brightness: white gives 765 / 12 = 63, dark enough for
                // the pure red of failing pixels to stand out.
                const auto faded = static_cast<std::uint8_t>((e[x * 4] + e[x * 4 + 1] + e[x * 4 + 2]) / 12);
                out[0] = out[1] = out[2] = faded;
            } else {
                out[0] = 255, out[1] = 0, out[2] = 0;
            }
            out[3] = 255;
        }
    }
    return result;
}

std::filesystem::path TestOutputDirectory() {
    if (const char* directory = std::getenv("TEST_OUTPUT_DIR"); directory != nullptr && *directory != '\0') {
        return directory;
    }
    return std::filesystem::current_path();
}

bool UpdatingGoldens() {
    const char* update = std::getenv("LUMORA_UPDATE_GOLDEN");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

std::string CheckGolden(SDL_Surface& actual, const std::filesystem::path& goldenDirectory,
                        const std::string& name) {
    const std::filesystem::path golden = goldenDirectory / (name + ".png");
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(goldenDirectory);
        if (IMG_SavePNG(&actual, golden.string().c_str()) != 0) {
            return fmt::format("could not record {}: {}", golden.string(), IMG_GetError());
        }
        return {};
    }
    SurfacePtr expected(IMG_Load(golden.string().c_str()));
    std::string problem;
    PictureComparison comparison;
    if (expected == nullptr) {
        problem =
            fmt::format("the golden picture {} cannot be read ({}); record it with LUMORA_UPDATE_GOLDEN=1",
                        golden.string(), IMG_GetError());
    } else {
        comparison = ComparePictures(actual, *expected);
        if (!comparison.sameSize) {
            problem = fmt::format("{} is {} x {}, the picture drawn {} x {}", golden.string(), expected->w,
                                  expected->h, actual.w, actual.h);
        } else if (!comparison.passes()) {
            // Three decimals tell a near miss from the limit: 19899 of 20000 pixels is 99.495%,
            // which one decimal would show as the needed 99.5%.
            problem = fmt::format("{:.3f}% of the pixels of {} are within {} per channel, {:.1f}% are needed "
                                  "(worst difference {})",
                                  comparison.share() * 100.0, name, ChannelTolerance, PassingShare * 100.0,
                                  comparison.worstChannel);
        }
    }
    if (problem.empty()) {
        return {};
    }
    const std::filesystem::path directory = TestOutputDirectory();
    const std::filesystem::path actualFile = directory / (name + ".actual.png");
    IMG_SavePNG(&actual, actualFile.string().c_str());
    problem += fmt::format("; the picture drawn is {}", actualFile.string());
    if (comparison.difference != nullptr) {
        const std::filesystem::path differenceFile = directory / (name + ".difference.png");
        IMG_SavePNG(comparison.difference.get(), differenceFile.string().c_str());
        problem += fmt::format(", the failing pixels (red) are in {}", differenceFile.string());
    }
    return problem;
}

} // namespace Lumora::Platform::Sdl::Testing
