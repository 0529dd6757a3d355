/*
 * Plays the pointer from the keyboard. Arrows move a cell cursor and space holds it down, while
 * Tab walks the buttons of the popup or screen on top and Enter clicks the focused one. The keys
 * do not act on the game directly: they queue pointer steps, which TakeStep hands out one at a
 * time while the run has no input waiting. Both key handlers first call Follow, which drops queued
 * steps and focus when the session changes. Draw shows the focused button or else the cell cursor,
 * once a handled key has been pressed.
 */
#include "platform/sdl/keyboard_cursor.h"

#include "core/base_scene.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "engine/ui_pick.h"
#include "game/common/board/game_board.h"
#include "game/scenes/board_session.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/level_map_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Lumora::Platform::Sdl {

namespace {

// The popup on top of the game scene, or null when none is open (or the game scene has gone).
Engine::GameObject* TopPopup(Game::Scenes::BoardSession* game) {
    if (game == nullptr || !game->HasBoard() || game->gameScene() == nullptr) {
        return nullptr;
    }
    const auto& popups = game->gameScene()->currentPopups;
    return popups.empty() ? nullptr : popups.back().Get();
}

Engine::GameObject* RootOf(Engine::GameObject& object) {
    Engine::GameObject* root = &object;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return root;
}

// What Tab walks: the game's top popup, else its HUD (pause and power-ups); on the level map its top
// popup, else the map itself (its levels, coins and lives buttons).
Engine::GameObject* FocusRoot(Game::Scenes::BoardSession* game) {
    if (Engine::GameObject* popup = TopPopup(game)) {
        return popup;
    }
    if (game != nullptr && game->HasBoard() && game->gameScene() != nullptr &&
        game->gameScene()->pauseButton != nullptr) {
        // Climbs from the pause button to the top of its tree, so that Tab reaches the other
        // buttons there too.
        return RootOf(game->gameScene()->pauseButton->gameObject());
    }
    const Game::Scenes::LevelMapScene* map = game != nullptr ? game->levelMap() : nullptr;
    if (map == nullptr) {
        return nullptr;
    }
    if (!map->currentPopups.empty()) {
        return map->currentPopups.back().Get();
    }
    if (map->path == nullptr) {
        return nullptr;
    }
    return RootOf(*map->path);
}

// The buttons a player can press under `object`, depth-first in sibling order, as they are laid out.
void CollectButtons(Engine::GameObject& object, std::vector<Engine::Button*>& buttons) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // The RectTransform asked for here is what KeyDown and Draw later read from the focused button
    // without checking.
    if (auto* button = object.GetComponent<Engine::Button>();
        button != nullptr && button->IsInteractable() &&
        object.GetComponent<Engine::RectTransform>() != nullptr) {
        buttons.push_back(button);
    }
    Engine::Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        CollectButtons(transform.GetChild(i).gameObject(), buttons);
    }
}

// A frame of `thickness` pixels inside the rectangle.
void DrawFrame(SDL_Renderer* renderer, SDL_FRect box, float thickness) {
    // The strips grow inwards, so the outer size is that of the box whatever the thickness. They
    // take the renderer's current draw colour, which the caller sets beforehand.
    const SDL_FRect edges[4] = {{box.x, box.y, box.w, thickness},
                                {box.x, box.y + box.h - thickness, box.w, thickness},
                                {box.x, box.y, thickness, box.h},
                                {box.x + box.w - thickness, box.y, thickness, box.h}};
    SDL_RenderFillRectsF(renderer, edges, 4);
}

} // namespace

void KeyboardCursor::Follow(Game::Scenes::BoardSession* game) {
    if (game == following_) {
        return;
    }
    // A new game: the cursor starts in the middle of its board, and what was queued belonged to the old.
    following_ = game;
    steps_.clear();
    // No Release is queued for a press still held: it would land on the new game.
    held_ = false;
    focus_ = {};
    focusPopup_ = {};
    if (game != nullptr && game->HasBoard()) {
        x_ = game->board().Width() / 2;
        y_ = game->board().Height() / 2;
    }
}

void KeyboardCursor::MoveBy(Game::Scenes::BoardSession& game, int dx, int dy) {
    const int x = std::clamp(x_ + dx, 0, game.board().Width() - 1);
    const int y = std::clamp(y_ + dy, 0, game.board().Height() - 1);
    // At the board's edge the clamp gives back the same cell, and no Move is queued.
    if (x == x_ && y == y_) {
        return;
    }
    x_ = x;
    y_ = y;
    // Without a press the cursor moves alone; while held, each move also drags the pointer to the
    // new cell.
    if (held_) {
        steps_.push_back({PointerStep::Kind::Move, game.CellOnScreen(x_, y_)});
    }
}

void KeyboardCursor::WalkFocus(Game::Scenes::BoardSession& game, bool backwards) {
    Engine::GameObject* popup = FocusRoot(&game);
    if (popup == nullptr) {
        return;
    }
    std::vector<Engine::Button*> buttons;
    CollectButtons(*popup, buttons);
    if (buttons.empty()) {
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(buttons.size());
    // Used when the old focus is under another root or no longer among the buttons: Tab starts at
    // the first, Shift+Tab at the last.
    std::ptrdiff_t next = backwards ? n - 1 : 0;
    if (focusPopup_.Get() == popup) {
        const auto at = std::find_if(buttons.begin(), buttons.end(), [this](Engine::Button* button) {
            return &button->gameObject() == focus_.Get();
        });
        if (at != buttons.end()) {
            // Going back adds n - 1 because % would keep a negative sign. With 3 buttons, back
            // from 0 is (0 + 2) % 3 = 2, and forward from 2 is (2 + 1) % 3 = 0.
            next = ((at - buttons.begin()) + (backwards ? n - 1 : 1)) % n;
        }
    }
    focusPopup_ = Engine::ObjectRef(popup);
    focus_ = Engine::ObjectRef(&buttons[static_cast<std::size_t>(next)]->gameObject());
}

Engine::Button* KeyboardCursor::FocusedButton(Game::Scenes::BoardSession* game) const {
    Engine::GameObject* popup = FocusRoot(game);
    // A popup that opens or closes changes the root and so puts the old focus out of use: Enter
    // does not press a button beneath a popup.
    if (popup == nullptr || focusPopup_.Get() != popup) {
        return nullptr;
    }
    Engine::GameObject* object = focus_.Get();
    if (object == nullptr || object->IsDestroyed() || !object->activeInHierarchy()) {
        return nullptr;
    }
    return object->GetComponent<Engine::Button>();
}

bool KeyboardCursor::KeyDown(const SDL_KeyboardEvent& key, Game::Scenes::BoardSession* game) {
    Follow(game);
    const SDL_Keycode code = key.keysym.sym;
    const bool boardKey =
        code == SDLK_LEFT || code == SDLK_RIGHT || code == SDLK_UP || code == SDLK_DOWN || code == SDLK_SPACE;
    const bool popupKey = code == SDLK_TAB || code == SDLK_RETURN || code == SDLK_KP_ENTER;
    // The result says whether the key belongs to the cursor, not whether it did anything: a
    // handled key gives true even without a game.
    if (!boardKey && !popupKey) {
        return false;
    }
    if (game == nullptr) {
        return true;
    }
    shown_ = true;
    const bool popupOpen = TopPopup(game) != nullptr;
    if (boardKey) {
        if (!game->HasBoard()) {
            return true;
        }
        // Under a popup the board takes no pointer: a press there would reach the popup's buttons.
        if (popupOpen) {
            return true;
        }
        // Back to the board: the HUD's focus gives way to the cursor.
        focus_ = {};
        focusPopup_ = {};
        if (code == SDLK_SPACE) {
            if (key.repeat == 0 && !held_) {
                held_ = true;
                steps_.push_back({PointerStep::Kind::Press, game->CellOnScreen(x_, y_)});
            }
            return true;
        }
        // Held, one arrow is one drag: a key's repeats do not drag on past the neighbour.
        if (held_ && key.repeat != 0) {
            return true;
        }
        // Row 0 is the top row.
        MoveBy(*game,
               code == SDLK_LEFT    ? -1
               : code == SDLK_RIGHT ? 1
                                    : 0,
               code == SDLK_UP     ? -1
               : code == SDLK_DOWN ? 1
                                   : 0);
        return true;
    }
    if (code == SDLK_TAB) {
        WalkFocus(*game, (key.keysym.mod & KMOD_SHIFT) != 0);
        return true;
    }
    // Holding Enter clicks once. The click is a Press and a Release at the button's centre, queued
    // like the board's own steps.
    if (key.repeat == 0) {
        if (Engine::Button* button = FocusedButton(game)) {
            auto* rect = button->gameObject().GetComponent<Engine::RectTransform>();
            const Engine::Vector2 centre = Engine::ScreenRectOf(*rect).center();
            steps_.push_back({PointerStep::Kind::Press, centre});
            steps_.push_back({PointerStep::Kind::Release, centre});
        }
    }
    return true;
}

bool KeyboardCursor::KeyUp(const SDL_KeyboardEvent& key, Game::Scenes::BoardSession* game) {
    Follow(game);
    if (key.keysym.sym != SDLK_SPACE) {
        return false;
    }
    // The Release goes to the cell the cursor has reached by now, not to the one where the press
    // began.
    if (held_ && game != nullptr && game->HasBoard()) {
        held_ = false;
        steps_.push_back({PointerStep::Kind::Release, game->CellOnScreen(x_, y_)});
    }
    return true;
}

std::optional<PointerStep> KeyboardCursor::TakeStep(Engine::Runtime& run) {
    // Waiting for the run to take its earlier input keeps a Press and Release that were queued
    // together from going in at once.
    if (steps_.empty() || run.input().pendingCount() != 0) {
        return std::nullopt;
    }
    PointerStep step = steps_.front();
    steps_.pop_front();
    return step;
}

void KeyboardCursor::Draw(SDL_Renderer* renderer, Game::Scenes::BoardSession* game, int screenHeight) const {
    if (!shown_ || game == nullptr || game != following_) {
        return;
    }
    const auto height = static_cast<float>(screenHeight);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (Engine::Button* button = FocusedButton(game)) {
        const Engine::Rect rect =
            Engine::ScreenRectOf(*button->gameObject().GetComponent<Engine::RectTransform>());
        SDL_SetRenderDrawColor(renderer, 255, 214, 64, 255);
        // Screen rects have y up and the renderer has y down, so the top edge is height - yMax:
        // 1000 - 200 = 800, then 6 less for the margin. Margin and thickness are equal, which puts
        // the frame just outside the button.
        DrawFrame(renderer,
                  {rect.x - 6.0f, height - rect.yMax() - 6.0f, rect.width + 12.0f, rect.height + 12.0f},
                  6.0f);
        return;
    }
    if (TopPopup(game) != nullptr || !game->HasBoard()) {
        return;
    }
    // A cell's size on the screen is the distance between neighbouring centres.
    const Game::Common::GameBoard& board = game->board();
    const Engine::Vector2 centre = game->CellOnScreen(x_, y_);
    float side = 0.0f;
    if (board.Width() > 1) {
        // Measures to the left neighbour, or to the right one in column 0: centres at 100 and 172
        // make a side of 72. A board of one column measures between rows instead.
        side = std::abs(game->CellOnScreen(x_ == 0 ? 1 : x_ - 1, y_).x - centre.x);
    } else if (board.Height() > 1) {
        side = std::abs(game->CellOnScreen(x_, y_ == 0 ? 1 : y_ - 1).y - centre.y);
    }
    // A board of one cell has no neighbour and arrives here with 0; like a cell too small for a
    // visible frame, it gets a fixed size.
    if (side < 4.0f) {
        side = 64.0f;
    }
    const SDL_FRect box{centre.x - side * 0.5f, height - centre.y - side * 0.5f, side, side};
    // White over a dark rim, so that it shows on light and dark cells alike; thicker while held.
    const float thickness = held_ ? std::max(4.0f, side * 0.09f) : std::max(3.0f, side * 0.05f);
    SDL_SetRenderDrawColor(renderer, 20, 20, 28, 220);
    // Two pixels further out and four thicker leaves a two pixel rim on both sides of the white
    // frame, which has to be drawn second.
    DrawFrame(renderer, {box.x - 2.0f, box.y - 2.0f, box.w + 4.0f, box.h + 4.0f}, thickness + 4.0f);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    DrawFrame(renderer, box, thickness);
}

} // namespace Lumora::Platform::Sdl
