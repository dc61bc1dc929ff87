/*
 * Lends a fixed pool of glow effects to tile views. Highlight takes a free effect, hangs its node
 * under the tile's visual and subscribes to the tile's selected state, after which
 * OnTileSelectionChanged switches between pulsing and faded out. The tile pointer is both the busy
 * flag and the lookup key, so Release frees an effect by clearing it, while the node is still
 * fading on the old tile. The generation number lets a late fade callback see that its effect has
 * been lent out again.
 */
#include "gameplay/views/TileHighlightOverlay.h"

#include "gameplay/views/UIView_Tile.h"

namespace mahjong {

namespace {
constexpr int kOverlayOrder = 8;
constexpr float kPulseDuration = 0.6f;
}  // namespace

TileHighlightOverlay::TileHighlightOverlay(TweenManager& tweens, TaskRunner& tasks, ThemesHandler& themes,
                                           int effects)
    : _tweens(tweens), _tasks(tasks), _themes(themes) {
    for (int i = 0; i < effects; ++i) {
        auto effect = std::make_unique<Effect>();
        effect->root = Node::Create("hint_effect");
        effect->root->SetSortingOrder(kOverlayOrder);
        effect->sprite = SpriteNode::Create("glow");
        effect->sprite->SetSize({TileGeometry::RimWidth, TileGeometry::RimHeight});
        effect->sprite->SetBorderScale(TileGeometry::UnitsPerArtPixel);
        effect->sprite->SetSortingOrder(kOverlayOrder);
        effect->root->AddChild(effect->sprite);
        _effects.push_back(std::move(effect));
    }
}

TileHighlightOverlay::~TileHighlightOverlay() {
    // No fades now: their callbacks would outlive the effects.
    for (const auto& effect : _effects) {
        effect->selection.Reset();
        effect->replay.Cancel();
        if (effect->pulse) effect->pulse->Kill();
        if (effect->fade) effect->fade->Kill();
        effect->root->RemoveFromParent();
    }
}

TileHighlightOverlay::Effect* TileHighlightOverlay::Find(const UIView_Tile& tile) const {
    for (const auto& effect : _effects)
        if (effect->tile == &tile) return effect.get();
    return nullptr;
}

int TileHighlightOverlay::BusyCount() const {
    int n = 0;
    for (const auto& effect : _effects)
        n += effect->tile != nullptr;
    return n;
}

Node* TileHighlightOverlay::EffectNode(const UIView_Tile& tile) const {
    Effect* effect = Find(tile);
    return effect ? effect->root.get() : nullptr;
}

bool TileHighlightOverlay::IsPlaying(const UIView_Tile& tile) const {
    Effect* effect = Find(tile);
    // False while the tile is selected, although the tile still holds its effect, because Stop
    // drops the pulse then.
    return effect && effect->pulse && effect->pulse->IsActive();
}

void TileHighlightOverlay::Highlight(UIView_Tile& tile) {
    if (Find(tile) || !tile.Tile()) return;
    Effect* effect = nullptr;
    for (const auto& e : _effects)
        if (!e->tile) {
            effect = e.get();
            break;
        }
    if (!effect) return;
    // A free effect may still be fading out on its last tile. The new generation disowns that
    // fade's completion callback, and the kill keeps it from pulling the alpha down on the new
    // tile.
    ++effect->generation;
    if (effect->fade) effect->fade->Kill();
    effect->replay.Cancel();
    effect->tile = &tile;
    effect->sprite->SetSprite(_themes.GetSpriteFromActiveAtlas("tile_hint"));
    effect->root->RemoveFromParent();
    tile.Visual()->AddChild(effect->root);
    effect->root->SetLocalPosition({});
    effect->root->SetLocalRotation({});
    effect->root->SetLocalScale(1);
    effect->root->SetVisible(true);
    effect->root->SetAlpha(1);
    // The raw pointer stays valid because each Effect lives in its own unique_ptr and the pool is
    // filled in the constructor alone.
    Effect* raw = effect;
    effect->selection =
        tile.Tile()->OnSelectedStateChanged.Subscribe([this, raw] { OnTileSelectionChanged(*raw); });
    if (tile.Tile()->IsSelected())
        FadeTo(*effect, 0, false);
    else
        Play(*effect);
}

void TileHighlightOverlay::Unhighlight(UIView_Tile& tile) {
    if (Effect* effect = Find(tile)) Release(*effect);
}

void TileHighlightOverlay::ReleaseAll() {
    for (const auto& effect : _effects)
        if (effect->tile) Release(*effect);
}

void TileHighlightOverlay::Release(Effect& effect) {
    effect.selection.Reset();
    // Cleared before the fade starts: the completion callback detaches the node only if no tile is
    // set.
    effect.tile = nullptr;
    effect.replay.Cancel();
    Stop(effect);
    FadeTo(effect, 0, true);
}

void TileHighlightOverlay::Play(Effect& effect) {
    Stop(effect);
    effect.sprite->SetAlpha(1);
    effect.sprite->SetLocalScale(1);
    // The pulse works on the sprite and FadeTo on the root, so the two never write the same alpha.
    std::weak_ptr<Node> sprite = effect.sprite;
    effect.pulse = _tweens.Value(0, 1, kPulseDuration, [sprite](float t) {
        if (auto s = sprite.lock()) {
            // At t = 1 the alpha is 0.55 and the scale 1.05; the yoyo then walks back, so a full
            // cycle takes 1.2 s.
            s->SetAlpha(1.0f - 0.45f * t);
            s->SetLocalScale(1.0f + 0.05f * t);
        }
    });
    effect.pulse->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void TileHighlightOverlay::Stop(Effect& effect) {
    if (effect.pulse) effect.pulse->Kill();
    effect.pulse.reset();
}

void TileHighlightOverlay::FadeTo(Effect& effect, float alpha, bool detachAfter) {
    if (effect.fade) effect.fade->Kill();
    effect.fade = _tweens.Fade(effect.root, alpha, FadeDuration);
    effect.fade->SetEase(Ease::Linear);
    if (!detachAfter) return;
    // If an effect is released at generation 3 and taken again as 4, the callback still holds 3
    // and leaves the node alone.
    int generation = effect.generation;
    Effect* raw = &effect;
    effect.fade->OnComplete([raw, generation] {
        // Taken again meanwhile: it belongs to its new tile now.
        if (raw->generation != generation || raw->tile) return;
        raw->root->RemoveFromParent();
        raw->root->SetVisible(false);
    });
}

void TileHighlightOverlay::OnTileSelectionChanged(Effect& effect) {
    if (!effect.tile || !effect.tile->Tile()) return;
    // Without this, a tile selected again within the 0.4 s delay would get its glow back while
    // selected.
    effect.replay.Cancel();
    if (effect.tile->Tile()->IsSelected()) {
        FadeTo(effect, 0, false);
        Stop(effect);
        return;
    }
    auto comeBack = [this, raw = &effect] {
        FadeTo(*raw, 1, false);
        Play(*raw);
    };
    if (effect.tile->IsDragging())
        effect.replay = _tasks.DelayedCall(DragReplayDelay, comeBack);
    else
        comeBack();
}

}  // namespace mahjong
