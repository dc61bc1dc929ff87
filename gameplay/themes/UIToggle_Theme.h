#pragma once
// One choice of a themes screen: a face set or a background. It shows itself selected while
// the themes handler's current choice of its type is its id; switching it on plays the click
// sound and makes it the choice.
#include <memory>
#include <optional>

#include "app/core/CallbackList.h"
#include "engine/Audio.h"
#include "engine/SpriteNode.h"
#include "gameplay/themes/ThemesHandler.h"

namespace mahjong {

class UIToggle_Theme : public Node {
public:
    using Ptr = std::shared_ptr<UIToggle_Theme>;
    UIToggle_Theme(ThemesHandler& themes, ThemeType type, int id, Audio* audio = nullptr)
        : Node("theme_toggle"), _themes(themes), _type(type), _id(id), _audio(audio) {}
    ~UIToggle_Theme() override;

    // size: the toggle's UI size; preview: the picture of the choice (may be none).
    static Ptr Create(ThemesHandler& themes, ThemeType type, int id, Vec2 size,
                      std::optional<Sprite> selected, std::optional<Sprite> unselected,
                      std::optional<Sprite> preview, Audio* audio = nullptr);

    ThemeType Type() const { return _type; }
    int Id() const { return _id; }
    bool IsSelected() const { return _themes.CurrentId(_type) == _id; }
    bool IsOn() const { return _on; }

    // The screen was shown / hidden.
    void Activated();
    void Deactivated();
    // The player switched it on (a click).
    void SwitchOn();

    AudioCue clickSound{"ui/click", 0.05f, 1};

private:
    void SetOn(bool on);

    ThemesHandler& _themes;
    ThemeType _type;
    int _id;
    Audio* _audio;
    SpriteNode::Ptr _background;
    SpriteNode::Ptr _preview;
    std::optional<Sprite> _selectedSprite;
    std::optional<Sprite> _unselectedSprite;
    Subscription _choiceListener;
    bool _on = false;
};

}  // namespace mahjong
