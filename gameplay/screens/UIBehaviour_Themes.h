#pragma once
// The themes screen: a live preview of the chosen tile faces on the chosen background, and
// two tabs, one listing the tile face sets and one the backgrounds. Each choice is a theme
// toggle ("theme_face_<id>", "theme_background_<id>" for scripts); choosing one stores it
// at once, and the preview and every screen follow.
#include <memory>
#include <vector>

#include "gameplay/screens/ShellPage.h"
#include "gameplay/themes/UIToggle_Theme.h"
#include "gameplay/themes/UIView_ThemesTab.h"

namespace mahjong {

class UIBehaviour_Themes final : public ShellPage {
public:
    static constexpr int FaceSets = 2;
    static constexpr int FacesTab = 0;
    static constexpr int BackgroundsTab = 1;

    UIBehaviour_Themes(ScreenHost& host, UIStateBase& state, ThemesHandler& themesHandler);
    ~UIBehaviour_Themes() override;

    IntVariable& TabVariable() { return _tabId; }

protected:
    void Build() override;
    void Activated() override;
    void Deactivated() override;
    void Relabel() override;
    void Update() override;

private:
    struct Choice {
        UIToggle_Theme::Ptr toggle;
        Node::Ptr tiles;          // face sets: the sample tiles
        SpriteNode::Ptr picture;  // backgrounds: the thumbnail
        Node::Ptr tick;
        UILabel::Ptr label;
    };
    Node::Ptr MakeSampleTiles(const std::string& name, float tileWidth, int count) const;
    void FillSampleTiles(Node& tiles, const std::string& faceSet) const;
    void RefreshPictures();

    ThemesHandler& _themes;
    IntVariable _tabId;
    std::vector<UIView_ThemesTab::Ptr> _tabs;
    std::vector<Choice> _faces;
    std::vector<Choice> _backgrounds;
    SpriteNode::Ptr _previewPicture;
    Node::Ptr _previewTiles;
    std::vector<Task<bool>> _loads;
    // What the pictures were last drawn for: face id, background id, loads finished.
    std::tuple<int, int, size_t> _drawnFor{-1, -1, 0};
};

}  // namespace mahjong
