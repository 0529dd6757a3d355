#pragma once

#include "core/popup.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object_ref.h"
#include "engine/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora::Engine {
class Canvas;
class Image;
} // namespace Lumora::Engine

namespace Lumora::Core {

// The base of every scene controller: the stack of open popups and the dimming panels behind them.
// Popup templates are object templates of the run's asset catalog, registered under their resource
// path ("Popups/WinPopup"); opening one loads it asynchronously.
class BaseScene : public Engine::Component {
public:
    Engine::Canvas* canvas = nullptr;
    // The canvas limited to the screen's safe area, when the scene has one.
    Engine::Canvas* safeAreaCanvas = nullptr;
    Engine::GameObject* fullscreenPopupContainer = nullptr;
    // Open popups, bottom to top.
    std::vector<Engine::ObjectRef> currentPopups;
    // One dimming panel per open popup that is not full-screen, bottom to top.
    std::vector<Engine::ObjectRef> currentPanels;
    Engine::Color panelColor{0.48046875f, 0.296875f, 0.0625f, 0.0f};

    static constexpr float PanelFadeTime = 0.2f;

    // Raised with the popup's resource path when it is pushed on the stack, and when it is taken off.
    Engine::Event<std::string_view> popupPushed;
    Engine::Event<std::string_view> popupRemoved;

    // Loads the template at `popupName` and opens it; `onOpened` (may be empty) receives its T
    // component before it counts as open. `darkenBackground` is not used: only a full-screen popup goes
    // without a panel. A path without a template opens nothing, silently.
    template <typename T>
    void OpenPopup(std::string popupName, std::function<void(T*)> onOpened = {},
                   bool darkenBackground = true);

    // Called by a closing popup: takes the top popup off the stack and fades its panel out.
    void ClosePopup();
    // Closes the top popup, if any.
    void CloseCurrentPopup();
    bool ArePopupsOpen() const { return !currentPopups.empty(); }

    // A popup is loading, closing (or will close by itself), or a panel is still fading out.
    bool ArePopupsInTransition() const;
    // The resource paths of the open popups, bottom to top.
    std::vector<std::string> OpenPopupPaths() const;

    // Linear fades of an image's opacity over `time` seconds of game time, one step per frame.
    Engine::Routine FadeIn(Engine::Image* image, float finalAlpha, float time);
    Engine::Routine FadeOut(Engine::Image* image, float time, std::function<void()> onComplete);

private:
    void StartOpening(std::string popupName, std::function<void(Popup&)> onOpened);
    Engine::Routine OpenPopupAsync(std::string popupName, std::function<void(Popup&)> onOpened);
    void FinishOpening(Engine::GameObject* object, const std::string& popupName,
                       const std::function<void(Popup&)>& onOpened);
    // Fades from the image's alpha to `finalAlpha`; false when the image went away meanwhile.
    static Engine::Routine Fade(Engine::ObjectRef owner, Engine::Image* image, float finalAlpha, float time);

    int loadingPopups_ = 0;
    int fadingPanels_ = 0;
    // Taken off the stack while their close animation runs, before they are destroyed.
    std::vector<Engine::ObjectRef> leavingPopups_;
};

template <typename T>
void BaseScene::OpenPopup(std::string popupName, std::function<void(T*)> onOpened,
                          bool /*darkenBackground*/) {
    std::function<void(Popup&)> opened;
    if (onOpened) {
        opened = [onOpened = std::move(onOpened)](Popup& popup) {
            onOpened(popup.gameObject().template GetComponent<T>());
        };
    }
    StartOpening(std::move(popupName), std::move(opened));
}

} // namespace Lumora::Core
