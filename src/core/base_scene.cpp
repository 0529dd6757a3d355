/*
 * Opens popups from catalog templates, keeps the stack of open ones and fades the dimming panels
 * behind them. An opening runs from StartOpening through the asynchronous load to FinishOpening,
 * which places the popup, hands it to the caller and only then pushes it. Closing starts at the
 * popup, and ClosePopup takes it off the stack and starts its panel's fade. The counts of loads
 * and fade-outs, with the list of leaving popups, let ArePopupsInTransition tell when the scene
 * has settled.
 */
#include "core/base_scene.h"

#include "core/popup.h"
#include "engine/asset_catalog.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/wait.h"

#include <algorithm>

namespace Lumora::Core {

namespace {

// Counts one for as long as the routine that holds it lives, however it ends.
class Holding {
public:
    explicit Holding(int& count) : count_(&count) { ++*count_; }
    ~Holding() { --*count_; }
    // A copy would lower the count a second time without having raised it.
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    int* count_;
};

// A reference that still resolves is not enough: the object may already be marked as destroyed.
bool IsLive(const Engine::ObjectRef& ref) {
    const Engine::GameObject* object = ref.Get();
    return object != nullptr && !object->IsDestroyed();
}

} // namespace

void BaseScene::StartOpening(std::string popupName, std::function<void(Popup&)> onOpened) {
    StartRoutine(OpenPopupAsync(std::move(popupName), std::move(onOpened)));
}

Engine::Routine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(Popup&)> onOpened) {
    Engine::AssetCatalog& catalog = Engine::AssetCatalog::Current();
    if (!catalog.IsRegistered(popupName) || canvas == nullptr) {
        co_return;
    }
    // The popup opens in the completion callback, which runs in the order the loads finish: of two
    // popups asked for together, the one loaded last ends on top, and the popup is handed over before
    // its own start hook runs. The callback belongs to the canvas; the scene controller may be gone.
    ++loadingPopups_;
    const Engine::ObjectRef self = gameObject().Ref();
    Engine::AssetOperation load = catalog.InstantiateAsync(popupName, canvas->gameObject());
    load.OnCompleted([this, self, popupName, onOpened](Engine::GameObject* object) {
        if (self.Get() == nullptr) {
            return;
        }
        // Uncounted before the result is looked at, so a load that yields no popup does not leave
        // the scene in transition.
        --loadingPopups_;
        FinishOpening(object, popupName, onOpened);
    });
}

void BaseScene::FinishOpening(Engine::GameObject* object, const std::string& popupName,
                              const std::function<void(Popup&)>& onOpened) {
    // A load without a result and a template without a Popup take the same way out below.
    Popup* popup = object != nullptr ? object->GetComponent<Popup>() : nullptr;
    if (popup == nullptr) {
        // Not a popup's template: nothing opens.
        Engine::GameObject::Destroy(object);
        return;
    }
    popup->parentScene = this;
    popup->resourcePath = popupName;
    if (popup->isFullscreen) {
        if (fullscreenPopupContainer != nullptr) {
            object->transform().SetParent(&fullscreenPopupContainer->transform(), false);
        }
    } else {
        // Without a safe area canvas, the popup falls back to the full one.
        Engine::Canvas* target =
            popup->putOutsideSafeArea || safeAreaCanvas == nullptr ? canvas : safeAreaCanvas;
        Engine::GameObject& panel = target->gameObject().CreateChild("Panel");
        auto& rect = panel.AddComponent<Engine::RectTransform>();
        // Three times the canvas each way, so that no edge of the screen shows past it.
        rect.SetAnchorMin({-1.0f, -1.0f});
        rect.SetAnchorMax({2.0f, 2.0f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({0.0f, 0.0f});
        auto& image = panel.AddComponent<Engine::Image>();
        image.color = panelColor.WithAlpha(0.0f);
        // Panels are pushed in the order of their popups, which lets ClosePopup pair the two by
        // taking the last of each. Full-screen popups add none and must take none.
        currentPanels.push_back(panel.Ref());
        StartRoutine(FadeIn(&image, popup->GetPanelAlpha(), PanelFadeTime));
        // After the panel, so that it draws above it.
        object->transform().SetParent(&target->transform(), false);
        object->transform().SetAsLastSibling();
    }
    if (onOpened) {
        onOpened(*popup);
    }
    currentPopups.push_back(object->Ref());
    popupPushed.Raise(popupName);
}

void BaseScene::ClosePopup() {
    if (currentPopups.empty()) {
        return;
    }
    const Engine::ObjectRef top = currentPopups.back();
    // Popped before popupRemoved is raised, so a listener already sees the stack without this
    // popup.
    currentPopups.pop_back();
    Engine::GameObject* object = top.Get();
    if (object == nullptr) {
        return;
    }
    const Popup* popup = object->GetComponent<Popup>();
    // The popup still exists while its closing animation runs; ArePopupsInTransition looks here
    // until it is destroyed.
    leavingPopups_.push_back(top);
    popupRemoved.Raise(popup != nullptr ? std::string_view(popup->resourcePath) : std::string_view());
    if (popup == nullptr || popup->isFullscreen || currentPanels.empty()) {
        return;
    }
    const Engine::ObjectRef panelRef = currentPanels.back();
    // Off the list at once, though it stays visible while it fades: another close in that time
    // takes the next panel down.
    currentPanels.pop_back();
    if (Engine::GameObject* panel = panelRef.Get()) {
        StartRoutine(FadeOut(panel->GetComponent<Engine::Image>(), PanelFadeTime,
                             [panelRef] { Engine::GameObject::Destroy(panelRef.Get()); }));
    }
}

void BaseScene::CloseCurrentPopup() {
    if (currentPopups.empty()) {
        return;
    }
    if (Engine::GameObject* object = currentPopups.back().Get()) {
        if (Popup* popup = object->GetComponent<Popup>()) {
            // The stack is not touched here; that is left to ClosePopup.
            popup->Close();
        }
    }
}

// Panels fading in do not count, only those fading out. An open popup that will close by itself
// counts even while nothing moves, because the stack is still going to change.
bool BaseScene::ArePopupsInTransition() const {
    if (loadingPopups_ > 0 || fadingPanels_ > 0) {
        return true;
    }
    if (std::any_of(leavingPopups_.begin(), leavingPopups_.end(), IsLive)) {
        return true;
    }
    return std::any_of(currentPopups.begin(), currentPopups.end(), [](const Engine::ObjectRef& ref) {
        const Engine::GameObject* object = ref.Get();
        const Popup* popup = object != nullptr ? object->GetComponent<Popup>() : nullptr;
        return popup != nullptr && (popup->IsClosing() || popup->ClosesByItself());
    });
}

std::vector<std::string> BaseScene::OpenPopupPaths() const {
    std::vector<std::string> paths;
    for (const Engine::ObjectRef& ref : currentPopups) {
        const Engine::GameObject* object = ref.Get();
        const Popup* popup = object != nullptr ? object->GetComponent<Popup>() : nullptr;
        // An empty path stands in for a popup that is gone, so positions keep matching
        // currentPopups.
        paths.push_back(popup != nullptr ? popup->resourcePath : std::string());
    }
    return paths;
}

// The alpha follows the clock time elapsed since the start, not the number of frames, so uneven
// frames do not change the duration. From 0 to 0.8 over 0.2 s, a frame at 0.05 s has t = 0.25 and
// alpha 0.2.
Engine::Routine BaseScene::Fade(Engine::ObjectRef owner, Engine::Image* image, float finalAlpha, float time) {
    if (image == nullptr || owner.Get() == nullptr) {
        co_return;
    }
    const Engine::Clock& clock = Engine::Runtime::Get().clock();
    const double start = clock.Time();
    const float from = image->color.a;
    while (true) {
        const double elapsed = clock.Time() - start;
        // A time of zero or less sets the final alpha in the first pass, without dividing by it.
        // The cap at 1 makes a late frame land on the final alpha instead of overshooting.
        const float t = time > 0.0f ? static_cast<float>(std::min(1.0, elapsed / time)) : 1.0f;
        image->color.a = from + (finalAlpha - from) * t;
        if (t >= 1.0f) {
            co_return;
        }
        co_await Engine::NextFrame();
        // The panel may be destroyed under a fade that is still running (its scene ends).
        if (!IsLive(owner)) {
            co_return;
        }
    }
}

Engine::Routine BaseScene::FadeIn(Engine::Image* image, float finalAlpha, float time) {
    co_await Fade(image != nullptr ? image->gameObject().Ref() : Engine::ObjectRef(), image, finalAlpha,
                  time);
}

Engine::Routine BaseScene::FadeOut(Engine::Image* image, float time, std::function<void()> onComplete) {
    // Lives in the routine's own frame, so the count stays raised across the waits and until
    // onComplete has run.
    const Holding fading(fadingPanels_);
    co_await Fade(image != nullptr ? image->gameObject().Ref() : Engine::ObjectRef(), image, 0.0f, time);
    // Reached also when the image was null or its object vanished during the fade, so onComplete
    // must not rely on either.
    if (onComplete) {
        onComplete();
    }
}

} // namespace Lumora::Core
