#include "engine/runtime.h"
#include "engine/wait.h"
#include "game/common/board/game_board.h"

namespace Lumora::Game::Common {

// A saved game had these timers under way: each goes on from the frame its wait would have ended in,
// then behaves as the routine it stands for. The handles are the ones the rules stop and restart.

void GameBoard::ResumeCountdownAt(std::uint64_t dueFrame) {
    countdownRoutine = Engine::Runtime::Get().Start(CountdownFrom(dueFrame));
}

void GameBoard::ResumeHighlightBestMatchAt(std::uint64_t dueFrame) {
    highlightBestMatchRoutine = Engine::Runtime::Get().Start(HighlightBestMatchFrom(dueFrame));
}

void GameBoard::ResumeRegenerateLevelCheckAt(std::uint64_t dueFrame) {
    regenerateLevelRoutine = Engine::Runtime::Get().Start(RegenerateLevelIfNeededFrom(dueFrame));
}

Engine::Routine GameBoard::CountdownFrom(std::uint64_t dueFrame) {
    co_await Engine::WaitUntilFrame(dueFrame);
    co_await StartCountdown();
}

Engine::Routine GameBoard::HighlightBestMatchFrom(std::uint64_t dueFrame) {
    co_await Engine::WaitUntilFrame(dueFrame);
    HighlightBestMatch();
}

Engine::Routine GameBoard::RegenerateLevelIfNeededFrom(std::uint64_t dueFrame) {
    co_await Engine::WaitUntilFrame(dueFrame);
    RegenerateLevelIfNeeded();
}

} // namespace Lumora::Game::Common
