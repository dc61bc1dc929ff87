/*
 * Builds a self-contained scene in a fixed order: shapes are painted into one atlas, then the
 * world and the UI take their sprites from it by name. After that, looping tweens, taps and
 * buttons drive the scene, and a late-update hook keeps the UI layout applied. Many callbacks and
 * the status task reach back into the Demo object, so it must stay alive while they can run.
 */
#include "apps/game/Demo.h"

#include <cmath>

#include "base/Log.h"

namespace mahjong {

namespace {

constexpr const char* kAtlasAddress = "demo/demo_art";

// Coverage of a rounded rectangle at pixel (x, y), with one pixel of soft edge.
float RoundedCoverage(int x, int y, int w, int h, float radius) {
    // Measures from the pixel's centre to the nearest point of the rectangle shrunk by the radius,
    // so only the corners come out round. The radius must not exceed half of either side, or the
    // clamp bounds would cross.
    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    float cx = std::clamp(px, radius, static_cast<float>(w) - radius);
    float cy = std::clamp(py, radius, static_cast<float>(h) - radius);
    float d = std::hypot(px - cx, py - cy);
    // The half-pixel shift centres the soft edge on the outline: a distance equal to the radius
    // gives 0.5, half a pixel further out gives 0.
    return Clamp01(radius - d + 0.5f);
}

// Channels must lie between 0 and 1, as the cast neither clamps nor rounds: 0.5 becomes 127.
void Put(Image& s, int x, int y, Color c) {
    s.SetPixel(x, y,
               {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)});
}

// Paints a rounded box into the atlas surface at (ox, oy): a body colour with a darker rim.
void PaintBox(Image& s, int ox, int oy, int w, int h, float radius, Color body, Color rim, int rimWidth) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float outer = RoundedCoverage(x, y, w, h, radius);
            if (outer <= 0) continue;
            // The same shape shrunk by the rim on each side, in its own coordinates. Coverage 0
            // gives the rim colour, 1 the body colour, and values between blend them. The lower
            // bound of 1 keeps the inner radius positive under a wide rim.
            float inner = RoundedCoverage(x - rimWidth, y - rimWidth, w - 2 * rimWidth, h - 2 * rimWidth,
                                          std::max(1.0f, radius - static_cast<float>(rimWidth)));
            Color c = Lerp(rim, body, inner);
            // Scaling alpha after the blend keeps a translucent colour translucent and fades it
            // only at the outer edge.
            c.a *= outer;
            Put(s, ox + x, oy + y, c);
        }
}

// A box whose radius is half its side is a circle; with equal colours the rim disappears.
void PaintDisc(Image& s, int ox, int oy, int size, Color color) {
    PaintBox(s, ox, oy, size, size, static_cast<float>(size) / 2, color, color, 0);
}

void PaintStar(Image& s, int ox, int oy, int size, Color color) {
    float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            float a = std::atan2(dy, dx), r = std::hypot(dx, dy);
            // The cosine peaks five times per turn, the first time along +x. At size 64 the tips
            // reach 32 pixels from the centre and the notches come in to 3.2.
            float limit = c * (0.55f + 0.45f * std::cos(5 * a));  // five soft points
            float cover = Clamp01(limit - r + 0.5f);
            if (cover > 0) Put(s, ox + x, oy + y, color.WithAlpha(cover));
        }
}

}  // namespace

// Each sprite rectangle must repeat the position and size of the shape painted just before it. The
// shapes stay at least two pixels apart, which leaves a clear gap between neighbours, and all of
// them must fit the 512 by 256 surface.
void Demo::BuildArt() {
    Image s(512, 256);
    std::map<std::string, SpriteRect> sprites;
    PaintBox(s, 0, 0, 128, 168, 18, Color::Rgb8(250, 244, 228), Color::Rgb8(196, 168, 120), 6);
    sprites["tile_face"] = {0, 0, 128, 168, {}};
    PaintBox(s, 130, 0, 128, 168, 18, Color::Rgb8(46, 125, 86), Color::Rgb8(24, 78, 52), 6);
    sprites["tile_back"] = {130, 0, 128, 168, {}};
    PaintBox(s, 260, 0, 96, 96, 24, Color::Rgb8(40, 46, 60, 235), Color::Rgb8(230, 190, 110), 4);
    sprites["panel"] = {260, 0, 96, 96, {28, 28, 28, 28}};
    PaintBox(s, 260, 100, 96, 48, 22, Color::Rgb8(214, 92, 62), Color::Rgb8(150, 52, 34), 4);
    sprites["button"] = {260, 100, 96, 48, {24, 24, 24, 24}};
    PaintDisc(s, 360, 0, 64, Color::Rgb8(255, 255, 255));
    sprites["disc"] = {360, 0, 64, 64, {}};
    PaintStar(s, 430, 0, 64, Color::Rgb8(255, 214, 90));
    sprites["star"] = {430, 0, 64, 64, {}};
    // The rim has zero alpha, so the outer ten pixels stay clear: the 136 by 176 sprite shows a
    // dark box of 116 by 156.
    PaintBox(s, 360, 70, 136, 176, 22, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.0f), 10);
    sprites["shadow"] = {360, 70, 136, 176, {}};
    _atlas = std::make_shared<Atlas>(std::make_shared<Texture>(s, kAtlasAddress), sprites);
    _engine.GetAssets().RegisterAtlas(kAtlasAddress, _atlas);
}

Node::Ptr Demo::MakeTile(int index, Vec3 position) {
    static const Color kDots[] = {Color::Rgb8(200, 50, 50), Color::Rgb8(40, 120, 200),
                                  Color::Rgb8(40, 150, 80)};
    auto tile = Node::Create("tile_" + std::to_string(index));
    tile->SetLocalPosition(position);
    tile->SetSortingGroup(true);
    tile->SetSortingOrder(index);
    auto shadow = SpriteNode::Create("shadow", _atlas->Find("shadow"));
    shadow->SetSize({1.45f, 1.85f});
    shadow->SetLocalPosition({0.08f, -0.1f, 0});
    auto body = SpriteNode::Create("body", _atlas->Find("tile_face"));
    body->SetBackSprite(_atlas->Find("tile_back"));
    body->SetSize({1.3f, 1.7f});
    body->SetSortingOrder(1);
    // Face marks: discs in the tile's colour, hidden when the body shows its back.
    for (int i = 0; i <= index; ++i) {
        auto dot = SpriteNode::Create("dot", _atlas->Find("disc"));
        dot->SetHideBackFace(true);
        dot->SetSize({0.38f, 0.38f});
        dot->SetColor(kDots[index % 3]);
        // Centres the column of marks on the face: index 2 puts them at 0.45, 0 and -0.45, index 0
        // puts its single mark at 0.
        dot->SetLocalPosition({0, 0.45f * static_cast<float>(index) / 2 - 0.45f * static_cast<float>(i), 0});
        dot->SetSortingOrder(2);
        body->AddChild(dot);
    }
    tile->AddChild(shadow);
    // The body must be added last, because BuildWorld finds it as the tile's last child.
    tile->AddChild(body);
    Collider c;
    c.layer = "tile";
    c.size = {1.3f, 1.7f};
    tile->SetCollider(c);
    // The tile owns this callback, so a shared pointer to the tile inside it would form a cycle
    // and keep the tile alive for good.
    std::weak_ptr<Node> weak = tile;
    tile->Pointer().onClick = [this, weak](const PointerEvent&) {
        if (auto t = weak.lock()) OnTileTapped(t);
    };
    _engine.GetScene().World().AddChild(tile);
    return tile;
}

// Every tap counts and refreshes the hint, but a tile that is already tweening gets no wobble, so
// quick taps do not pile up rotations.
void Demo::OnTileTapped(const Node::Ptr& tile) {
    ++_taps;
    _engine.Haptics().LightImpact();
    _engine.GetAudio().Play({"demo/tap", 0.05f, 1});
    // A wobble like a blocked tile's: 10 degrees about z, 0.5 s.
    if (!_engine.Tweens().IsTweening(tile.get()))
        _engine.Tweens().PunchRotation(tile, {0, 0, 10}, 0.5f, 10, 1);
    _hint->SetText(_engine.GetLocalization().Format("demo_hint", _taps));
}

void Demo::BuildWorld() {
    auto& tweens = _engine.Tweens();
    _engine.GetScene().WorldCamera().SetOrthographicSize(5);
    // The tiles stand at x = -1.6, 0 and 1.6; with bodies 1.3 wide that leaves gaps of 0.3.
    for (int i = 0; i < 3; ++i)
        _tiles.push_back(MakeTile(i, {-1.6f + 1.6f * static_cast<float>(i), 0.6f, 0}));

    // The middle tile turns face down and back, then bounces: a looping sequence.
    auto body = _tiles[1]->Children().back();
    auto seq = tweens.CreateSequence();
    seq->AppendInterval(0.6f);
    seq->Append(tweens.Rotate(body, {0, 180, 0}, 0.45f)->SetEase(Ease::InOutSine));
    seq->AppendInterval(0.5f);
    seq->Append(tweens.Rotate(body, {0, 0, 0}, 0.45f)->SetEase(Ease::InOutSine));
    seq->Append(tweens.Scale(_tiles[1], 1.15f, 0.2f)->SetEase(Ease::OutQuad));
    seq->Append(tweens.Scale(_tiles[1], 1.0f, 0.35f)->SetEase(Ease::OutBack));
    // One pass lasts 2.55 seconds and ends at rotation 0 and scale 1, the pose it began with, so
    // the repeat shows no jump.
    seq->SetLoops(-1);

    // A star on a Catmull-Rom loop, eased by a keyed curve (fast start, slow middle, fast end).
    _star = SpriteNode::Create("star", _atlas->Find("star"));
    _star->SetSize({0.6f, 0.6f});
    _star->SetSortingOrder(10);
    _engine.GetScene().World().AddChild(_star);
    // The first and last points are the same, which closes the loop and lets the path repeat
    // without a jump.
    std::vector<Vec3> loop{{-2.2f, -1.6f, 0}, {0, -2.4f, 0},    {2.2f, -1.6f, 0}, {2.3f, 2.6f, 0},
                           {0, 2.4f, 0},      {-2.3f, 2.6f, 0}, {-2.2f, -1.6f, 0}};
    PathOptions options;
    options.orient = PathOrient::ToPath2D;
    options.lookAhead = 0.02f;
    auto path = tweens.Path(_star, loop, 4.0f, options);
    path->SetEase(AnimationCurve({{0, 0, 5, 5}, {0.21f, 0.21f, 0, 0}, {1, 1, 3, 3}}));
    path->SetLoops(-1);
}

void Demo::BuildUi() {
    auto& scene = _engine.GetScene();
    auto& loc = _engine.GetLocalization();
    auto& tweens = _engine.Tweens();
    scene.SetUiReferenceResolution({540, 960}, 0.5f);
    Node& ui = scene.Ui();

    auto title = UILabel::Create("title", loc.Get("demo_title"), 44, Color::Rgb8(250, 236, 200));
    ui.AddChild(title);
    _layout.Add(title, {{0.5f, 1}, {0, -60}});
    _hint = UILabel::Create("hint", loc.Format("demo_hint", 0), 24, Color::Rgb8(200, 210, 220));
    // Changing a copy of the current style keeps the size and colour set at creation.
    TextStyle hintStyle = _hint->Style();
    hintStyle.inlineSprites = _atlas;  // the star in the hint is an inline sprite
    _hint->SetStyle(hintStyle);
    ui.AddChild(_hint);
    _layout.Add(_hint, {{0.5f, 1}, {0, -110}});

    auto panel = UIImage::Create("panel", _atlas->Find("panel"), {500, 230});
    ui.AddChild(panel);
    _layout.Add(panel, {{0.5f, 0}, {0, 140}});

    auto punch = UIButton::Create("punch", _atlas->Find("button"), {200, 64}, loc.Get("demo_punch"), 28);
    punch->SetLocalPosition({-115, 55, 0});
    punch->onClick = [this] {
        _engine.Haptics().MediumImpact();
        for (auto& t : _tiles)
            _engine.Tweens().PunchPosition(t, {0, 0.4f, 0}, 0.6f, 8, 0.6f);
    };
    panel->AddChild(punch);

    auto openPopup = UIButton::Create("popup", _atlas->Find("button"), {200, 64}, loc.Get("demo_popup"), 28);
    openPopup->SetLocalPosition({115, 55, 0});
    panel->AddChild(openPopup);

    auto toggle = UIToggle::Create("toggle", {90, 44}, true);
    toggle->SetLocalPosition({-165, -40, 0});
    toggle->onChanged = [this](bool on) { _engine.GetAudio().SetSoundEnabled(on); };
    panel->AddChild(toggle);

    _bar = UIProgressBar::Create("bar", {280, 24});
    _bar->SetLocalPosition({60, -40, 0});
    panel->AddChild(_bar);
    // The fill takes 2 seconds up and 2 seconds back, without end. The weak pointer keeps this
    // endless tween from holding the bar alive.
    tweens
        .Value(0, 1, 2.0f,
               [bar = std::weak_ptr<UIProgressBar>(_bar)](float v) {
                   if (auto b = bar.lock()) b->SetValue(v);
               })
        ->SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);

    // Far larger than the 540 by 960 reference, so the popup's area still reaches past the edges
    // on screens of other proportions.
    _popup = UIPopup::Create("popup", {4000, 4000});
    ui.AddChild(_popup);
    _popup->SetSortingOrder(100);
    _popup->SetSortingGroup(true);
    auto box = UIImage::Create("box", _atlas->Find("panel"), {420, 260});
    _popup->Content()->AddChild(box);
    auto text = UILabel::Create("text", loc.Get("demo_popup_text"), 26);
    // Wraps the text at 360, which leaves 30 on each side within the 420 wide box.
    text->SetStyle([&] {
        TextStyle s = text->Style();
        s.maxWidth = 360;
        return s;
    }());
    text->SetLocalPosition({0, 45, 0});
    _popup->Content()->AddChild(text);
    auto close = UIButton::Create("close", _atlas->Find("button"), {180, 60}, loc.Get("demo_close"), 26);
    close->SetLocalPosition({0, -70, 0});
    _popup->Content()->AddChild(close);
    close->onClick = [this] { _popup->Hide(&_engine.Tweens()); };
    _popup->onBackdropTap = [this] { _popup->Hide(&_engine.Tweens()); };
    openPopup->onClick = [this] { _popup->Show(&_engine.Tweens()); };

    // Applied once now so the first frame is already placed, then again on each late update to
    // follow changes in screen size. The hook lasts as long as its subscription is held.
    _layout.Apply(scene);
    _layoutHook = _engine.Loop().AddLateUpdate([this] { _layout.Apply(_engine.GetScene()); });
}

Task<> Demo::StatusLoop() {
    // Shows the task system: a heartbeat in the log every five seconds of real time.
    for (int beat = 1;; ++beat) {
        // The wait comes first, so the first line appears after five seconds. The logged time is
        // the beat count times five, not a measured value: beat 3 reports 15.
        co_await Delay(5.0);
        Log::Debug("Demo running: {} s, {} taps", beat * 5, _taps);
    }
}

// The texts must be loaded before BuildUi asks for them, and the atlas must exist before
// BuildWorld and BuildUi look up sprites.
void Demo::Start() {
    _engine.GetLocalization().Load("en", "localization/demo");
    _engine.GetRenderer().SetClearColor(Color::Rgb8(22, 34, 44));
    BuildArt();
    if (!_atlas) return;
    BuildWorld();
    BuildUi();
    _engine.Tasks().Start(StatusLoop());
}

}  // namespace mahjong
