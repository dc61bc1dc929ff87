#pragma once
// The hint marks: a fixed set of glow effects shared by all tile views. Highlighting a tile
// takes a free effect (none when this tile already has one or all are busy) and plays it on
// the tile; the effect fades away while the tile is selected and comes back when it is
// deselected (a little later while the tile is being dragged). Unhighlighting fades it out
// and frees it.
#include <memory>
#include <vector>

#include "engine/SpriteNode.h"
#include "engine/Task.h"
#include "engine/TweenManager.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class UIView_Tile;

class TileHighlightOverlay {
public:
    static constexpr float FadeDuration = 0.25f;
    static constexpr double DragReplayDelay = 0.4;

    TileHighlightOverlay(TweenManager& tweens, TaskRunner& tasks, ThemesHandler& themes, int effects = 4);
    ~TileHighlightOverlay();
    TileHighlightOverlay(const TileHighlightOverlay&) = delete;
    TileHighlightOverlay& operator=(const TileHighlightOverlay&) = delete;

    void Highlight(UIView_Tile& tile);
    void Unhighlight(UIView_Tile& tile);
    void ReleaseAll();

    bool IsHighlighted(const UIView_Tile& tile) const { return Find(tile) != nullptr; }
    int BusyCount() const;
    // The effect's node on a tile (for tests), or null.
    Node* EffectNode(const UIView_Tile& tile) const;
    // An effect is playing (pulsing) on the tile.
    bool IsPlaying(const UIView_Tile& tile) const;

private:
    struct Effect {
        Node::Ptr root;          // its alpha is the effect's material alpha
        SpriteNode::Ptr sprite;  // pulses while playing
        UIView_Tile* tile = nullptr;
        Subscription selection;
        Tween::Ptr pulse;
        Tween::Ptr fade;
        Task<> replay;
        int generation = 0;
    };

    Effect* Find(const UIView_Tile& tile) const;
    void Play(Effect& effect);
    void Stop(Effect& effect);
    void FadeTo(Effect& effect, float alpha, bool detachAfter);
    void OnTileSelectionChanged(Effect& effect);
    void Release(Effect& effect);

    TweenManager& _tweens;
    TaskRunner& _tasks;
    ThemesHandler& _themes;
    std::vector<std::unique_ptr<Effect>> _effects;
};

}  // namespace mahjong
