/*
 * Runs decoding jobs on one thread, with a single mutex guarding the queue, the results and both
 * flags. Request queues a job and wakes Work, which decodes with the lock released and leaves the
 * result for TakeFinished.
 */
#include "platform/sdl/picture_decoder.h"

#include <utility>

namespace Lumora::Platform::Sdl {

PictureDecoder::PictureDecoder(std::filesystem::path artDirectory)
    : artDirectory_(std::move(artDirectory)), worker_([this] { Work(); }) {}

PictureDecoder::~PictureDecoder() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void PictureDecoder::Request(std::string_view name, int width, int height) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::string(name), width, height});
    }
    wake_.notify_one();
}

std::vector<DecodedPicture> PictureDecoder::TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

void PictureDecoder::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last job has left it while still being decoded, and busy_
    // covers that time.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::size_t PictureDecoder::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void PictureDecoder::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released, so a job is seen as either queued or busy, with no gap
        // between.
        busy_ = true;
        lock.unlock();
        DecodedPicture decoded = DecodePicture(artDirectory_, job.name, job.width, job.height);
        lock.lock();
        finished_.push_back(std::move(decoded));
        busy_ = false;
        if (queue_.empty()) {
            idle_.notify_all();
        }
    }
}

} // namespace Lumora::Platform::Sdl
