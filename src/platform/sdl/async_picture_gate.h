#pragma once

#include "engine/asset_gate.h"
#include "platform/sdl/picture_decoder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Platform::Sdl {

class PictureCache;

// Holds the asset catalog's creations and atlas loads until their pictures are decoded: the pictures
// of a request go to the worker, and Pump (on the main thread, once a frame) makes their textures and
// lets the catalog complete the operation in its next frame. The pictures of a request are an atlas's
// sprites, the entry itself when its id names a picture (the tiles' loaded visuals), and whatever an
// earlier instance of the entry showed.
class AsyncPictureGate : public Engine::AssetGate {
public:
    explicit AsyncPictureGate(std::filesystem::path artDirectory);

    // Where decoded pictures go; Pump hands nothing over before this is set.
    void Attach(PictureCache* cache) { cache_ = cache; }
    // Lets every held operation go and holds no more: for a renderer that is going away while the
    // run's catalog still keeps this gate.
    void Close();

    void Prepare(const Engine::AssetRequest& request, std::function<void()> ready) override;
    void Built(std::string_view entryId, Engine::GameObject& instance) override;

    // Takes the worker's results into the cache and releases the operations whose pictures are all in.
    void Pump();
    std::size_t heldOperations() const { return tickets_.size(); }
    PictureDecoder& decoder() { return decoder_; }

private:
    struct Ticket {
        std::set<std::string> waitingFor;
        std::function<void()> ready;
    };
    std::vector<std::string> PicturesOf(const Engine::AssetRequest& request) const;

    std::filesystem::path artDirectory_;
    PictureDecoder decoder_;
    PictureCache* cache_ = nullptr;
    std::map<std::string, std::vector<std::string>, std::less<>> learned_;
    std::set<std::string, std::less<>> decoding_;
    std::vector<Ticket> tickets_;
    bool closed_ = false;
};

} // namespace Lumora::Platform::Sdl
