#ifdef __EMSCRIPTEN__
// The browser's frame loop: one engine frame per animation frame, control back to the page
// in between. After each frame the page's storage glue (storage.js) writes the saved-state
// folder to IndexedDB if a save changed it, and says when the browser refused to keep it.
#include <emscripten.h>

#include "engine/platform/MainLoop.h"

namespace mahjong {

namespace {

struct LoopState {
    Engine* engine = nullptr;
    std::function<void()> afterFrame;
};

// 1, once, when saves can no longer be kept by the browser and the player should be told.
EM_JS(int, mahjong_storage_after_frame, (),
      { return Module.mahjongStorage ? Module.mahjongStorage.afterFrame() : 0; });

EM_JS(void, mahjong_show_notice, (const char* text), {
    if (Module.mahjongShowNotice) Module.mahjongShowNotice(UTF8ToString(text));
});

void WebFrame(void* arg) {
    auto* state = static_cast<LoopState*>(arg);
    state->engine->Frame();
    if (state->afterFrame) state->afterFrame();
    if (mahjong_storage_after_frame())
        mahjong_show_notice(state->engine->GetLocalization().Get("web_storage_not_kept").c_str());
    if (state->engine->QuitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

void RunMainLoop(Engine& engine, std::function<void()> afterFrame) {
    // The page calls back long after this call has unwound: the state lives as long as it.
    static LoopState state;
    state.engine = &engine;
    state.afterFrame = std::move(afterFrame);
    emscripten_set_main_loop_arg(WebFrame, &state, 0, 1);
}

}  // namespace mahjong
#endif
