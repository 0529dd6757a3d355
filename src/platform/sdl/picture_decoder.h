#pragma once

#include "platform/sdl/picture_decoding.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Lumora::Platform::Sdl {

// Decodes pictures on one worker thread. Requests and results are plain data: the surfaces come back
// to whoever calls TakeFinished (the main thread), which alone makes textures of them.
class PictureDecoder {
public:
    explicit PictureDecoder(std::filesystem::path artDirectory);
    // Finishes the picture being decoded, drops the rest of the queue and joins the worker.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void Request(std::string_view name, int width, int height);
    // The pictures decoded since the last call, in the order they were requested.
    std::vector<DecodedPicture> TakeFinished();
    // Blocks until every request so far has been decoded (tests and the loading of a whole scene).
    void WaitUntilIdle();
    std::size_t pending() const;

private:
    struct Job {
        std::string name;
        int width;
        int height;
    };
    void Work();

    std::filesystem::path artDirectory_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<DecodedPicture> finished_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_; // last: it starts once everything above exists
};

} // namespace Lumora::Platform::Sdl
