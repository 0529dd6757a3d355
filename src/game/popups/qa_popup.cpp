/*
 * Opens and closes the QA menu and fills it with entries that act on the current game. Toggle asks
 * the game scene for the popup, and the callback records it in openedPopup, which decides whether
 * the next Toggle opens or closes. Awake makes the entries as children of buttonList through
 * AddButton, so button and buttonList must be set before it runs.
 */
#include "game/popups/qa_popup.h"

#include "engine/crash_reporter.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/popups/qa_exception.h"
#include "game/popups/qa_menu_item.h"
#include "game/scenes/game_scene.h"

#include <cstdlib>

namespace Lumora::Game::Popups {

namespace {

// Clears the slot only if it still holds this popup, so a late close can't forget a newer menu.
void ForgetWhenClosed(QAPopup* popup) {
    if (QAPopup::openedPopup == popup) {
        QAPopup::openedPopup = nullptr;
    }
}

constexpr const char* CrashLine = "Crashing the game though QA menu";

[[noreturn]] void CrashTheGame() {
    Engine::Log::Error("{}", CrashLine);
    // The report carries the line too: the log may not outlive the process.
    if (Engine::CrashReporter* reporter = Engine::CrashReporter::Installed()) {
        reporter->ForceAbort(CrashLine);
    }
    // No reporter in this process: the abort still ends it as a crash would.
    std::abort();
}

} // namespace

void QAPopup::Toggle() {
    Scenes::GameScene* target = gameScene;
    if (target == nullptr || opening) {
        return;
    }
    if (QAPopup* open = openedPopup; open == nullptr) {
        // Set before the request, so that a callback run at once still leaves it false.
        opening = true;
        target->OpenPopup<QAPopup>(Path, [](QAPopup* popup) {
            opening = false;
            openedPopup = popup;
            popup->onClose.Subscribe([popup] { ForgetWhenClosed(popup); });
        });
    } else {
        open->Close();
        // Cleared here too, so the next Toggle opens a new menu even if onClose has not fired yet.
        openedPopup = nullptr;
    }
}

void QAPopup::AddButton(const std::string& text, std::function<void()> onTap) {
    if (!button || buttonList == nullptr) {
        return;
    }
    // Named for its text, so that a front end without a pointer finds the entry by what it reads.
    Engine::GameObject& entry = buttonList->CreateChild(text);
    button.build(entry);
    if (auto* item = entry.GetComponent<QAMenuItem>()) {
        item->onTap = std::move(onTap);
        item->SetText(text);
    }
}

void QAPopup::AddClosingButton(const std::string& text, std::function<void()> action) {
    AddButton(text, [this, action = std::move(action)] {
        action();
        Close();
    });
}

void QAPopup::Awake() {
    Popup::Awake();
    AddClosingButton(WinTheLevel, [] {
        // The target is read at the tap, not when the menu wakes, so a gameScene cleared since
        // then makes the entry only close the menu.
        if (Scenes::GameScene* target = gameScene) {
            target->QAWinLevel();
        }
    });
    AddClosingButton(RunOutOfMoves, [] {
        if (Scenes::GameScene* target = gameScene) {
            target->QASetMoves(0);
        }
    });
    AddClosingButton(DecreaseMovesBy1, [] {
        if (Scenes::GameScene* target = gameScene) {
            target->QADecreaseMoves();
        }
    });
    AddClosingButton(GenerateException, [] {
        const QAException exception("QA menu generated");
        Engine::Log::Error("QAException: {}", exception.what());
    });
    AddButton(Crash, [] { CrashTheGame(); });
}

} // namespace Lumora::Game::Popups
