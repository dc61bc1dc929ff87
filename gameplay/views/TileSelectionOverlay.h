#pragma once
// The mark of the selected tile. While shown it follows the selected-tile id: it attaches
// itself to the selected tile's body and pulses (1 to 0.25 in 1.25 s, in-quint, and back in
// 1.25 s, out-quint, endlessly); with no selection it hides and stops.
#include <functional>
#include <memory>

#include "app/variables/ValueVariables.h"
#include "engine/SpriteNode.h"
#include "engine/TweenManager.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class UIView_Tile;

class TileSelectionOverlay {
public:
    static constexpr float PulseHalfDuration = 1.25f;
    static constexpr float PulseLowAlpha = 0.25f;

    TileSelectionOverlay(TweenManager& tweens, ThemesHandler& themes, IntVariable& selectedTileId,
                         std::function<UIView_Tile*(int id)> findTileView);
    ~TileSelectionOverlay();
    TileSelectionOverlay(const TileSelectionOverlay&) = delete;
    TileSelectionOverlay& operator=(const TileSelectionOverlay&) = delete;

    void Show();
    void Hide();
    // Follows the current selection now.
    void Refresh();
    // Lets go of the tile it sits on (its view is being reused).
    void Detach();

    const SpriteNode::Ptr& Mark() const { return _mark; }
    bool IsAttached() const { return _mark->Parent() != nullptr && _mark->Visible(); }
    bool IsPulsing() const { return _pulse && _pulse->IsActive(); }

private:
    TweenManager& _tweens;
    ThemesHandler& _themes;
    IntVariable& _selectedTileId;
    std::function<UIView_Tile*(int)> _findTileView;
    SpriteNode::Ptr _mark;
    std::shared_ptr<Sequence> _pulse;
    Subscription _listener;
};

}  // namespace mahjong
