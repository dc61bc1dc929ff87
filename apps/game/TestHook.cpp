/*
 * Answers a browser test's text queries about the running game with JSON, in Emscripten builds
 * that define MAHJONG_TEST_HOOK. The exported C function passes the query on to Answer, which
 * reads the game through two shared pointers set by InstallTestHook; until that call the answer is
 * null. The pointers own nothing, so the engine and the game must outlive the queries. Other
 * builds get an empty InstallTestHook, which spares the caller a condition.
 */
#include "apps/game/TestHook.h"

#if defined(__EMSCRIPTEN__) && defined(MAHJONG_TEST_HOOK)
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "gameplay/screens/ScreenButtons.h"

namespace mahjong {

namespace {

Engine* hookEngine = nullptr;
Game* hookGame = nullptr;

nlohmann::json PagePoint(Vec2 screen) {
    Vec2 at = hookEngine->ToWindow(screen);
    return nlohmann::json::array({at.x, at.y});
}

nlohmann::json Answer(const std::string& query) {
    if (!hookGame) return nullptr;
    Game& game = *hookGame;
    if (query == "screen") {
        const UIStateBase* state = game.Core().uiSystem.currentState();
        return state ? state->Name() : std::string("none");
    }
    if (query == "level") return game.DisplayedLevel();
    if (query == "tiles-left") return game.Board().BoardData().TilesLeft();
    if (query == "hint") {
        // Positions of the two tiles the hint would show, when the board takes taps.
        nlohmann::json pair = nlohmann::json::array();
        if (!game.BoardShown()) return pair;
        // A source of its own, so asking for a hint does not advance the game's random sequence.
        static DefaultRandom random;
        // Tiles without a screen position are left out, so the array can hold fewer than two
        // points.
        for (TileData* tile : game.Board().BoardData().HintMove(true, -1, false, random))
            if (auto at = game.BoardView().TileScreenPosition(tile->ID())) pair.push_back(PagePoint(*at));
        return pair;
    }
    // rfind from position 0 is a prefix test; the prefix has 7 characters, so "button play" looks
    // up "play".
    if (query.rfind("button ", 0) == 0) {
        auto at = game.Shell().Buttons().ScreenPosition(query.substr(7));
        return at ? PagePoint(*at) : nlohmann::json(nullptr);
    }
    return nullptr;
}

}  // namespace

void InstallTestHook(Engine& engine, Game& game) {
    hookEngine = &engine;
    hookGame = &game;
}

}  // namespace mahjong

// The page calls Module.ccall('mahjong_test_query', 'string', ['string'], [query]); the answer
// is JSON, null for an unknown query.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mahjong_test_query(const char* query) {
    // Static so that the returned pointer stays valid after the call; the next query overwrites
    // it.
    static std::string answer;
    answer = mahjong::Answer(query ? query : "").dump();
    return answer.c_str();
}

#else

namespace mahjong {

void InstallTestHook(Engine&, Game&) {}

}  // namespace mahjong

#endif
