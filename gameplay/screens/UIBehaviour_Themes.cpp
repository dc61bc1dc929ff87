/*
 * Builds the theme choices without art and fills them in as pictures arrive. Build lays out the
 * preview, the two tabs and one toggle per theme, Relabel gives them their texts, and Activated
 * starts a load for each face set and background. Update then polls the chosen ids and the number
 * of finished loads, and calls RefreshPictures when either changes. Pictures are looked up in the
 * ThemesHandler at that moment, so one still missing is set as no sprite and gets another chance
 * at the next redraw.
 */
#include "gameplay/screens/UIBehaviour_Themes.h"

#include <algorithm>

namespace mahjong {

namespace {

constexpr Vec2 kPreviewSize{900, 500};
constexpr Vec2 kFaceRowSize{900, 280};
constexpr Vec2 kBackgroundSize{280, 460};
constexpr float kBackgroundItemHeight = 540;
constexpr Vec2 kTabSize{430, 120};
constexpr float kListTop = 1000;
// Tile art is 120 x 160 with its side showing below and to the left.
constexpr float kTileAspect = 160.0f / 120.0f;
// Faces the samples show: a dot, a bamboo, a character, a dragon, a flower.
const char* const kSampleFaces[] = {"dot_05", "bamboo_01", "symbol_08", "dragon_01", "flower_02"};

// The middle of a picture cut to the given width / height.
std::optional<Sprite> Crop(std::optional<Sprite> sprite, float aspect) {
    // A missing picture passes through as nullopt, so callers can hand over a lookup result
    // without checking it.
    if (!sprite || !sprite->Valid()) return std::nullopt;
    SpriteRect& r = sprite->rect;
    // Only the side that is too long is cut, equally at both ends. A 1000 x 1000 picture cut to
    // 900 / 500 is not wider than 1.8, so its height becomes 555 and y moves down the picture by
    // 222. The max keeps at least one pixel.
    if (static_cast<float>(r.w) / static_cast<float>(r.h) > aspect) {
        const int w = std::max(1, static_cast<int>(static_cast<float>(r.h) * aspect));
        r.x += (r.w - w) / 2;
        r.w = w;
    } else {
        const int h = std::max(1, static_cast<int>(static_cast<float>(r.w) / aspect));
        r.y += (r.h - h) / 2;
        r.h = h;
    }
    r.border = {};
    return sprite;
}

// Gives nullopt both when the set is not there yet and when it lacks that name; find is used so
// that a lookup never adds an entry.
std::optional<Sprite> FromSet(const ThemesHandler& themes, const std::string& set, const std::string& name) {
    auto it = themes.TileAssets.find(set);
    if (it == themes.TileAssets.end()) return std::nullopt;
    auto sprite = it->second.find(name);
    if (sprite == it->second.end()) return std::nullopt;
    return sprite->second;
}

std::optional<Sprite> BackgroundPicture(const ThemesHandler& themes, int id) {
    // The range is checked before the cast, since a negative id would turn into a huge index.
    if (id < 0 || id >= static_cast<int>(themes.BackgroundAssets.size())) return std::nullopt;
    const auto& map = themes.BackgroundAssets[static_cast<size_t>(id)];
    auto it = map.find("gameplay_background");
    return it == map.end() ? std::nullopt : std::optional<Sprite>(it->second);
}

}  // namespace

UIBehaviour_Themes::UIBehaviour_Themes(ScreenHost& host, UIStateBase& state, ThemesHandler& themesHandler)
    : ShellPage(host, state, themesHandler, "themes"),
      _themes(themesHandler),
      _tabId(host.GetEngine().MainDispatcher(), "themes_tab", FacesTab) {}

UIBehaviour_Themes::~UIBehaviour_Themes() {
    // Deactivated leaves loads running, so some may still be unfinished when the screen goes away.
    for (auto& load : _loads)
        load.Cancel();
}

// Makes tiles without sprites. FillSampleTiles finds the three parts by the names given here, so
// the names must stay the same in both.
Node::Ptr UIBehaviour_Themes::MakeSampleTiles(const std::string& name, float tileWidth, int count) const {
    auto tiles = Node::Create(name);
    const Vec2 size{tileWidth, tileWidth * kTileAspect};
    const float step = tileWidth * 1.08f;
    for (int i = 0; i < count; ++i) {
        auto tile = Node::Create("tile");
        // Centres the row on its parent: five tiles of width 130 have a step of 140.4 and start at
        // x = -280.8, and an even count puts the middle between two tiles.
        tile->SetLocalPosition({(static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * step, 0, 0});
        for (const char* part : {"side", "body", "face"}) {
            auto sprite = SpriteNode::Create(part);
            sprite->SetSize(size);
            if (std::string(part) == "side") sprite->SetLocalPosition({-size.x * 0.06f, -size.y * 0.06f, 0});
            tile->AddChild(sprite);
        }
        tiles->AddChild(tile);
    }
    return tiles;
}

void UIBehaviour_Themes::FillSampleTiles(Node& tiles, const std::string& faceSet) const {
    size_t i = 0;
    for (const Node::Ptr& tile : tiles.Children()) {
        // Faces go by position and start again after the fifth, so the rows of four leave out the
        // flower.
        const char* face = kSampleFaces[i++ % std::size(kSampleFaces)];
        // The cast gives null for a missing part or another node type, and that part is then
        // skipped.
        if (auto* side = dynamic_cast<SpriteNode*>(tile->Find("side"))) {
            side->SetSprite(FromSet(_themes, faceSet, "tile_side"));
            side->SetColor(Color(0.55f, 0.5f, 0.45f, 1));
        }
        if (auto* body = dynamic_cast<SpriteNode*>(tile->Find("body")))
            body->SetSprite(FromSet(_themes, faceSet, "tile_body"));
        if (auto* sprite = dynamic_cast<SpriteNode*>(tile->Find("face")))
            sprite->SetSprite(FromSet(_themes, faceSet, face));
    }
}

void UIBehaviour_Themes::Build() {
    const ShellArt& art = _host.Art();
    Audio* audio = &_host.GetEngine().GetAudio();
    BuildPage();

    // The preview: the chosen background with a few of the chosen tiles on it.
    auto preview = MakePanel(art, "preview", kPreviewSize + Vec2{24, 24}, ShellColors::Cream, 40);
    _previewPicture = SpriteNode::Create("picture");
    _previewPicture->SetSize(kPreviewSize);
    preview->AddChild(_previewPicture);
    _previewTiles = MakeSampleTiles("preview_tiles", 130, 5);
    preview->AddChild(_previewTiles);
    // The centre lies 290 + 250 = 540 below the top. With its margin of 12 the panel ends at 802,
    // above the tabs, which start at 840.
    Anchor(preview, {{0.5f, 1}, {0, -290 - kPreviewSize.y / 2}});

    // Tabs, and under them the list each one shows.
    const float listHeight = 820;
    // The order matters: tabs are pushed in id order, and the code below uses FacesTab and
    // BackgroundsTab as indexes into _tabs.
    for (int id : {FacesTab, BackgroundsTab}) {
        auto list = UIScrollList::Create(id == FacesTab ? "faces" : "backgrounds", {960, listHeight}, 24);
        Anchor(list, {{0.5f, 1}, {0, -kListTop - listHeight / 2}});
        UIView_ThemesTab::Looks looks;
        looks.activeSprite = WhiteSprite();
        looks.inactiveSprite = art.Rounded();
        looks.activeTextColor = ShellColors::Ink;
        looks.inactiveTextColor = ShellColors::White;
        auto tab = UIView_ThemesTab::Create(id, _tabId, kTabSize, "", looks, list);
        // Each tab's centre is 225 from the middle, which leaves a gap of 20 between the two.
        Anchor(tab, {{0.5f, 1}, {(id == FacesTab ? -1.0f : 1.0f) * (kTabSize.x / 2 + 10), -900}});
        Register(id == FacesTab ? "tiles_tab" : "backgrounds_tab", tab);
        _tabs.push_back(tab);
    }

    // The id is also the name of the tile set once turned into text, both for loading and for
    // drawing.
    for (int id = 0; id < FaceSets; ++id) {
        Choice choice;
        choice.toggle = UIToggle_Theme::Create(_themes, ThemeType::Face, id, kFaceRowSize, art.Rounded(),
                                               art.Rounded(), std::nullopt, audio);
        choice.label = MakeLabel("label", "", 54, ShellColors::Ink, true, TextAlign::Left);
        choice.label->SetLocalPosition({-kFaceRowSize.x / 2 + 50, 0, 0});
        choice.toggle->AddChild(choice.label);
        choice.tiles = MakeSampleTiles("tiles", 96, 4);
        // The four tile bodies reach from about x = -4 to 404, inside the row's half width of 450.
        choice.tiles->SetLocalPosition({kFaceRowSize.x / 2 - 250, 8, 0});
        choice.toggle->AddChild(choice.tiles);
        choice.tick = MakeBadge(art, "tick", {64, 64}, ShellColors::Green, 32,
                                MakeLabel("glyph", "\u2713", 44, ShellColors::White, true));
        choice.tick->SetLocalPosition({kFaceRowSize.x / 2 - 20, kFaceRowSize.y / 2 - 20, 0});
        choice.toggle->AddChild(choice.tick);
        _tabs[FacesTab]->List()->AddItem(choice.toggle, kFaceRowSize.y);
        Register(choice.toggle->Name(), choice.toggle);
        _faces.push_back(std::move(choice));
    }

    // Backgrounds three to a row.
    Node::Ptr row;
    for (int id = 0; id < ThemesHandler::BackgroundSlots; ++id) {
        // Ids 0, 3, 6 and so on open a new row; row keeps pointing at it for the next two ids.
        if (id % 3 == 0) {
            row = Node::Create("row");
            _tabs[BackgroundsTab]->List()->AddItem(row, kBackgroundItemHeight);
        }
        Choice choice;
        choice.toggle =
            UIToggle_Theme::Create(_themes, ThemeType::Background, id, kBackgroundSize + Vec2{20, 20},
                                   art.Rounded(), art.Rounded(), std::nullopt, audio);
        // Columns sit at -310, 0 and 310, so toggles 300 wide stay 10 apart. Raising them by 30
        // puts the label's centre at -240, still inside the item's lower edge at -270.
        choice.toggle->SetLocalPosition({(static_cast<float>(id % 3) - 1) * 310, 30, 0});
        choice.picture = SpriteNode::Create("picture");
        choice.picture->SetSize(kBackgroundSize);
        choice.toggle->AddChild(choice.picture);
        choice.label = MakeLabel("label", "", 34, ShellColors::White, true);
        choice.label->SetLocalPosition({0, -kBackgroundSize.y / 2 - 40, 0});
        choice.toggle->AddChild(choice.label);
        choice.tick = MakeBadge(art, "tick", {64, 64}, ShellColors::Green, 32,
                                MakeLabel("glyph", "\u2713", 44, ShellColors::White, true));
        choice.tick->SetLocalPosition({kBackgroundSize.x / 2 - 20, kBackgroundSize.y / 2 - 20, 0});
        choice.toggle->AddChild(choice.tick);
        row->AddChild(choice.toggle);
        Register(choice.toggle->Name(), choice.toggle);
        _backgrounds.push_back(std::move(choice));
    }
}

void UIBehaviour_Themes::Activated() {
    PageActivated();
    for (auto& tab : _tabs)
        tab->Activated();
    for (auto* choices : {&_faces, &_backgrounds})
        for (Choice& choice : *choices)
            choice.toggle->Activated();
    // Every choice's pictures, for the previews; loaded sets are kept, so this is quick later.
    for (auto& load : _loads)
        load.Cancel();
    _loads.clear();
    TaskRunner& tasks = _host.GetEngine().Tasks();
    for (int id = 0; id < FaceSets; ++id)
        _loads.push_back(tasks.Start(_themes.LoadTileAssets(std::to_string(id))));
    for (int id = 0; id < ThemesHandler::BackgroundSlots; ++id)
        _loads.push_back(tasks.Start(_themes.LoadBackground(id)));
    // Forgets what was drawn, so the next Update redraws even if the chosen themes and the
    // finished count are the same as before.
    _drawnFor = {-1, -1, 0};
}

// The picture loads are not cancelled here; the next Activated or the destructor does that.
void UIBehaviour_Themes::Deactivated() {
    PageDeactivated();
    for (auto& tab : _tabs)
        tab->Deactivated();
    for (auto* choices : {&_faces, &_backgrounds})
        for (Choice& choice : *choices)
            choice.toggle->Deactivated();
}

// Needs Build to have run, because it indexes _tabs. The sizes 54 and 34 repeat those the labels
// were made with, so change them together.
void UIBehaviour_Themes::Relabel() {
    RelabelPage();
    if (auto* label = dynamic_cast<TextNode*>(_tabs[FacesTab]->Find("label"))) label->SetText(Text("tiles"));
    if (auto* label = dynamic_cast<TextNode*>(_tabs[BackgroundsTab]->Find("label")))
        label->SetText(Text("backgrounds"));
    for (Choice& choice : _faces)
        SetFittedText(*choice.label, Text("theme_face_" + std::to_string(choice.toggle->Id())), 54, 360);
    for (Choice& choice : _backgrounds)
        SetFittedText(*choice.label, Text("theme_background_" + std::to_string(choice.toggle->Id())), 34,
                      kBackgroundSize.x);
}

// Redraws everything, not just what changed: the preview follows the chosen ids, while each choice
// draws its own id. Crop works on a copy, so the handler's pictures stay uncut.
void UIBehaviour_Themes::RefreshPictures() {
    const std::string chosen = std::to_string(_themes.TilesFaceId());
    FillSampleTiles(*_previewTiles, chosen);
    _previewPicture->SetSprite(
        Crop(BackgroundPicture(_themes, _themes.BackgroundId()), kPreviewSize.x / kPreviewSize.y));
    for (Choice& choice : _faces)
        FillSampleTiles(*choice.tiles, std::to_string(choice.toggle->Id()));
    for (Choice& choice : _backgrounds)
        choice.picture->SetSprite(
            Crop(BackgroundPicture(_themes, choice.toggle->Id()), kBackgroundSize.x / kBackgroundSize.y));
}

void UIBehaviour_Themes::Update() {
    size_t done = 0;
    for (auto& load : _loads)
        done += load.IsDone() ? 1 : 0;
    // The finished count is part of the key so that arriving art causes a redraw without a
    // callback. If two loads finish between two updates, the count rises by 2 and one redraw
    // covers both.
    const std::tuple<int, int, size_t> now{_themes.TilesFaceId(), _themes.BackgroundId(), done};
    if (now != _drawnFor) {
        _drawnFor = now;
        RefreshPictures();
    }
    // Tab and toggle colours are set on every update, outside the check above, because a tab
    // switch changes none of the three values in the key.
    for (const auto& tab : _tabs)
        if (Node* background = tab->Find("background"))
            background->SetColor(tab->IsActive() ? ShellColors::Gold : Color(0.1f, 0.16f, 0.2f, 0.7f));
    // Both lists share this loop; comparing the pointer with &_faces picks the opacity of an
    // unselected choice, 0.92 for face rows and 0.35 for backgrounds.
    for (auto* choices : {&_faces, &_backgrounds}) {
        for (Choice& choice : *choices) {
            const bool on = choice.toggle->IsSelected();
            if (Node* background = choice.toggle->Find("background"))
                background->SetColor(on ? ShellColors::Gold
                                        : Color(1, 1, 1, choices == &_faces ? 0.92f : 0.35f));
            choice.tick->SetVisible(on);
        }
    }
}

}  // namespace mahjong
