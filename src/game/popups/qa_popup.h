#pragma once

#include "core/popup.h"
#include "engine/object_template.h"
#include "engine/run_static.h"

#include <functional>
#include <string>

namespace Lumora::Engine {
class GameObject;
}

namespace Lumora::Game::Scenes {
class GameScene;
}

namespace Lumora::Game::Popups {

// The testers' menu: it wins the level, uses up the moves, logs an error or crashes the game at will.
// It can be opened only on a game scene that the bridge allowed it for (gameScene).
class QAPopup : public Core::Popup {
public:
    static constexpr const char* Path = "Popups/QAPopup";
    static constexpr const char* WinTheLevel = "Win the level";
    static constexpr const char* RunOutOfMoves = "Run out of moves";
    static constexpr const char* DecreaseMovesBy1 = "Decrease moves by 1";
    static constexpr const char* GenerateException = "Generate exception";
    static constexpr const char* Crash = "Crash";

    // The template of one entry, made under buttonList.
    Engine::ObjectTemplate button;
    Engine::GameObject* buttonList = nullptr;

    // Per run (see Engine::RunValue): the game the menu acts on (none when the menu is not allowed), the
    // open menu, and whether an open request is under way.
    struct GameSceneSlot {
        static constexpr const char* Name = "QAPopup::gameScene";
        Scenes::GameScene* value = nullptr;
    };
    struct OpenedPopupSlot {
        static constexpr const char* Name = "QAPopup::openedPopup";
        QAPopup* value = nullptr;
    };
    struct OpeningSlot {
        static constexpr const char* Name = "QAPopup::opening";
        bool value = false;
    };
    static inline Engine::RunValue<GameSceneSlot> gameScene;
    static inline Engine::RunValue<OpenedPopupSlot> openedPopup;
    static inline Engine::RunValue<OpeningSlot> opening;

    // Opens the menu on the target game, or closes the open one; nothing without a target or while a
    // menu is loading.
    static void Toggle();

    void AddButton(const std::string& text, std::function<void()> onTap);

protected:
    // The base's start-up, then the five entries in order.
    void Awake() override;

private:
    // An entry whose action is followed by the menu closing itself.
    void AddClosingButton(const std::string& text, std::function<void()> action);
};

} // namespace Lumora::Game::Popups
