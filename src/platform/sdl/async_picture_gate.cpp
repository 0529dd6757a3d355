/*
 * Holds back an asset's ready callback until its pictures are decoded. Prepare gathers the picture
 * names, requests those neither cached nor under way, and either calls ready at once or files a
 * ticket. Pump hands finished pictures to the cache and releases the tickets that wait for nothing
 * more. Built notes which pictures an instance really used, so a later Prepare of the same entry
 * waits for them too. Close ends the waiting and lets everything through.
 */
#include "platform/sdl/async_picture_gate.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace Lumora::Platform::Sdl {

// The copy has to be made before the move, and members are initialised in declaration order, so
// artDirectory_ must be declared ahead of decoder_.
AsyncPictureGate::AsyncPictureGate(std::filesystem::path artDirectory)
    : artDirectory_(artDirectory), decoder_(std::move(artDirectory)) {}

std::vector<std::string> AsyncPictureGate::PicturesOf(const Engine::AssetRequest& request) const {
    std::vector<std::string> pictures = request.pictures;
    if (request.kind == Engine::AssetRequest::Kind::Instance) {
        std::error_code error;
        const std::filesystem::path file = PictureFile(artDirectory_, request.id);
        // With the error_code overload a failed file check counts as no picture and does not
        // throw.
        if (!file.empty() && std::filesystem::is_regular_file(file, error)) {
            pictures.push_back(request.id);
        }
        if (auto it = learned_.find(request.id); it != learned_.end()) {
            pictures.insert(pictures.end(), it->second.begin(), it->second.end());
        }
    }
    // std::unique drops only equal neighbours, so the sort comes first: b, a, b becomes a, b.
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    return pictures;
}

void AsyncPictureGate::Prepare(const Engine::AssetRequest& request, std::function<void()> ready) {
    if (closed_) {
        ready();
        return;
    }
    Ticket ticket;
    ticket.ready = std::move(ready);
    for (const std::string& picture : PicturesOf(request)) {
        if (cache_ != nullptr && cache_->Holds(picture)) {
            continue;
        }
        ticket.waitingFor.insert(picture);
        // A picture already being decoded for another ticket is not requested again; this ticket
        // just waits for the same result.
        if (decoding_.insert(picture).second) {
            const auto [width, height] =
                cache_ != nullptr ? cache_->PreferredSize(picture)
                                  : std::pair{PictureCache::DefaultSide, PictureCache::DefaultSide};
            decoder_.Request(picture, width, height);
        }
    }
    // With nothing to wait for, ready runs before Prepare returns, so a caller must have its state
    // in place beforehand.
    if (ticket.waitingFor.empty()) {
        ticket.ready();
    } else {
        tickets_.push_back(std::move(ticket));
    }
}

void AsyncPictureGate::Built(std::string_view entryId, Engine::GameObject& instance) {
    std::vector<std::string> pictures;
    for (const Engine::Sprite* sprite : instance.GetComponentsInChildren<Engine::Sprite>(true)) {
        if (!sprite->sprite.empty()) {
            pictures.push_back(sprite->sprite);
        }
    }
    for (const Engine::Image* image : instance.GetComponentsInChildren<Engine::Image>(true)) {
        if (!image->sprite.empty()) {
            pictures.push_back(image->sprite);
        }
    }
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    // The latest build replaces the earlier list, so pictures no longer used are not waited for.
    learned_.insert_or_assign(std::string(entryId), std::move(pictures));
}

void AsyncPictureGate::Pump() {
    // Checked before TakeFinished, because pictures taken without a cache to adopt them would be
    // lost.
    if (cache_ == nullptr) {
        return;
    }
    std::vector<DecodedPicture> finished = decoder_.TakeFinished();
    if (finished.empty()) {
        return;
    }
    std::vector<std::string> arrived;
    for (DecodedPicture& decoded : finished) {
        if (auto it = decoding_.find(decoded.name); it != decoding_.end()) {
            decoding_.erase(it);
        }
        // The name is copied before the move below gives the picture away. Adopting comes before
        // the callbacks, so the cache has been handed the pictures when a ready runs.
        arrived.push_back(decoded.name);
        cache_->Adopt(std::move(decoded));
    }
    // Released in request order; a ready only sets a flag, so nothing re-enters this walk.
    std::vector<std::function<void()>> released;
    for (Ticket& ticket : tickets_) {
        for (const std::string& name : arrived) {
            ticket.waitingFor.erase(name);
        }
        if (ticket.waitingFor.empty()) {
            released.push_back(std::move(ticket.ready));
        }
    }
    std::erase_if(tickets_, [](const Ticket& ticket) { return ticket.waitingFor.empty(); });
    for (auto& ready : released) {
        ready();
    }
}

void AsyncPictureGate::Close() {
    closed_ = true;
    cache_ = nullptr;
    // The list is emptied before the callbacks run, and closed_ is already set, so a Prepare made
    // from a ready answers at once and files no ticket.
    for (auto& ticket : std::exchange(tickets_, {})) {
        ticket.ready();
    }
}

} // namespace Lumora::Platform::Sdl
