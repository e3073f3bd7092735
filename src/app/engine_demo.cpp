/*
 * Builds a demo scene with a page of interface widgets and a page showing a world view. The
 * builder makes a canvas, draws two white sprites in code and hands them to one function per group
 * of widgets, where each image tints them with its own colour. Small helpers create a node, place
 * it in its parent and attach an image or a text. The buttons act through listeners that run long
 * after the builder has returned, so what they capture must not depend on its locals.
 */
#include "app/engine_demo.h"

#include "app/engine_demo_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Packs red into the lowest byte and alpha into the highest: {1, 1, 1, 0.5} gives 0x80FFFFFF, as
// 127.5 rounds to 128. The clamp keeps a channel above 1 from spilling into its neighbour.
uint32_t Pack(Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A white rounded rectangle with a soft edge, for tinting: the shape of
// every panel and button of the demo.
std::shared_ptr<Sprite> RoundedSprite(int size, int radius) {
  auto t = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Finds the nearest point of the inner rectangle whose corners are the centres of the
      // rounding. With size 64 and radius 20 it runs from 20 to 44. The radius must not exceed
      // half the size, because std::clamp needs its bounds in order.
      float cx = std::clamp(x + 0.5f, float(radius), float(size - radius));
      float cy = std::clamp(y + 0.5f, float(radius), float(size - radius));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Opacity falls from 1 to 0 over one pixel around the radius. For 64 and 20, pixel (0, 32)
      // has d = 19.5 and is opaque, while the corner (0, 0) has d of about 27.6 and is clear.
      float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      t->At(x, y) = Pack({1, 1, 1, a});
    }
  t->MarkChanged();
  float b = static_cast<float>(radius);
  // The border equals the radius, so a sliced image keeps its corners unstretched; with 64 and 20
  // only the middle 24 pixels stretch.
  return Sprite::Create(t, {0, 0, float(size), float(size)}, {0.5f, 0.5f}, {b, b, b, b});
}

// A white disc touching the texture's edges, fading over its outermost pixel. It has no border, so
// it suits images that are not sliced.
std::shared_ptr<Sprite> DiscSprite(int size) {
  auto t = std::make_shared<Texture>(size, size);
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      t->At(x, y) = Pack({1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)});
    }
  t->MarkChanged();
  return Sprite::Create(t, {0, 0, float(size), float(size)});
}

// A rect placed from the top-left corner of its parent, in reference pixels.
GameObject* Node(const char* name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = GameObject::Create(name, parent);
  RectTransform* rt = o->AddRectTransform();
  // Both anchors sit on one point, the parent's top-left corner, so the size delta below is the
  // node's full size.
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  // Callers count y downwards, while the rect's y axis points up: 140 becomes -140.
  rt->SetAnchoredPosition({x, -y});
  rt->SetSizeDelta({w, h});
  return o;
}

// With the anchors on opposite corners and no size delta, the node takes its parent's size and
// follows it when that changes.
GameObject* Stretch(const char* name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  RectTransform* rt = o->AddRectTransform();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return o;
}

Image* AddImage(GameObject* o, Color color, const std::shared_ptr<Sprite>& sprite = nullptr,
                Image::Type type = Image::Type::Simple) {
  auto* image = o->AddComponent<Image>();
  image->SetColor(color);
  image->SetSprite(sprite);
  image->SetType(type);
  return image;
}

Text* AddText(GameObject* o, const std::string& text, int size, Color color,
              TextAlignment alignment = TextAlignment::MiddleCenter) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  // Texts are kept out of hit testing, so a label does not stand between the pointer and the
  // button or toggle beneath it.
  t->SetRaycastTarget(false);
  return t;
}

Text* Label(GameObject* parent, const std::string& text, int size, Color color) {
  return AddText(Stretch("label", parent), text, size, color);
}

constexpr Color kInk{0.13f, 0.15f, 0.22f, 1};
constexpr Color kPaper{0.98f, 0.96f, 0.90f, 1};
constexpr Color kAccent{0.99f, 0.55f, 0.20f, 1};

void BuildImages(GameObject* screen, const std::shared_ptr<Sprite>& rounded,
                 const std::shared_ptr<Sprite>& disc) {
  GameObject* card = Node("images", screen, 30, 140, 660, 220);
  AddImage(card, kPaper, rounded, Image::Type::Sliced);

  AddImage(Node("simple", card, 30, 30, 120, 120), {0.90f, 0.22f, 0.25f, 1});
  AddImage(Node("sliced", card, 180, 30, 180, 120), {0.25f, 0.55f, 0.95f, 1}, rounded, Image::Type::Sliced);

  Image* radial =
      AddImage(Node("radial", card, 390, 30, 120, 120), {0.20f, 0.75f, 0.40f, 1}, disc, Image::Type::Filled);
  radial->SetFillMethod(Image::FillMethod::Radial360);
  radial->SetFillOrigin(2);  // from the top, like a countdown
  radial->SetFillAmount(0.75f);

  GameObject* bar = Node("bar", card, 540, 60, 100, 60);
  AddImage(bar, {0.85f, 0.85f, 0.85f, 1}, rounded, Image::Type::Sliced);
  Image* fill = AddImage(Stretch("fill", bar), kAccent, rounded, Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0.5f);

  // The percentages are plain text and do not follow the fill amounts 0.75 and 0.5 set above;
  // change them together.
  AddText(Node("caption", card, 30, 165, 600, 40), "simple · sliced · radial 75% · bar 50%", 24, kInk);
}

void BuildButtonAndToggles(GameObject* screen, const std::shared_ptr<Sprite>& rounded) {
  GameObject* button = Node("clickBtn", screen, 30, 390, 320, 100);
  AddImage(button, kAccent, rounded, Image::Type::Sliced);
  auto* b = button->AddComponent<Button>();
  Label(button, "Click me 点我 👆", 32, {1, 1, 1, 1});

  Text* counter = AddText(Node("clicks", screen, 370, 390, 320, 100), "Clicks: 0", 32, kPaper);
  // The count must outlive this function. It is shared rather than held in the lambda, so copies
  // of the listener add to the same number, and the first click shows 1.
  auto clicks = std::make_shared<int>(0);
  b->onClick.AddListener(
      Delegate<>([counter, clicks] { counter->SetText("Clicks: " + std::to_string(++*clicks)); }, counter));

  GameObject* row = Node("toggles", screen, 30, 520, 660, 90);
  auto* group = row->AddComponent<ToggleGroup>();
  const char* names[] = {"Cat 猫", "Dog 狗", "Fox 狐"};
  for (int i = 0; i < 3; ++i) {
    // A step of 225 with a width of 205 leaves gaps of 20; the last toggle ends at 655, inside the
    // row's 660.
    GameObject* t = Node(("toggle" + std::to_string(i)).c_str(), row, i * 225.0f, 0, 205, 90);
    AddImage(t, {0.30f, 0.33f, 0.45f, 1}, rounded, Image::Type::Sliced);
    Image* check = AddImage(Stretch("on", t), {0.35f, 0.80f, 0.55f, 1}, rounded, Image::Type::Sliced);
    // The mark covers the whole toggle and would otherwise take the pointer hits meant for it.
    check->SetRaycastTarget(false);
    Label(t, names[i], 30, {1, 1, 1, 1});
    auto* toggle = t->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    toggle->SetGroup(group);
    // Set last, once the mark and the group are in place. Only the first toggle starts on.
    toggle->SetIsOn(i == 0);
  }
}

void BuildScrollList(GameObject* screen, const std::shared_ptr<Sprite>& rounded) {
  GameObject* view = Node("list", screen, 30, 640, 400, 380);
  AddImage(view, {0.20f, 0.23f, 0.33f, 1}, rounded, Image::Type::Sliced);
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;

  GameObject* content = GameObject::Create("content", view);
  RectTransform* rt = content->AddRectTransform();
  // Tied to the view's top edge across its full width, with the pivot on that edge too, so extra
  // height grows downwards and the first row stays at the top.
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 0});
  auto* layout = content->AddComponent<VerticalLayoutGroup>();
  // The side padding leaves 400 - 24 = 376 for a row, the width the rows are created with.
  layout->padding = {12, 12, 12, 12};
  layout->spacing = 10;
  layout->childControlWidth = true;
  layout->childForceExpandWidth = true;
  // The content takes its height from its rows. Ten rows of 70, nine gaps of 10 and 24 of padding
  // make 814, more than the view's 380, so there is something to scroll.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->viewport = view;

  const char* animals[] = {"🐱 Cat 猫",       "🐶 Dog 狗",     "🦊 Fox 狐狸", "🐼 Panda 熊猫",
                           "🐸 Frog 青蛙",    "🐯 Tiger 老虎", "🐰 Rabbit 兔子",   "🐵 Monkey 猴子",
                           "🐧 Penguin 企鹅", "🐨 Koala 考拉"};
  int i = 0;
  for (const char* a : animals) {
    GameObject* item = Node(("row" + std::to_string(i)).c_str(), content, 0, 0, 376, 70);
    AddImage(item, i % 2 ? Color{0.93f, 0.91f, 0.85f, 1} : kPaper, rounded, Image::Type::Sliced);
    GameObject* label = Stretch("label", item);
    // On a stretched rect the size delta is added to the parent's size: 376 - 28 = 348.
    label->rectTransform()->SetSizeDelta({-28, 0});  // a margin inside the row
    AddText(label, a, 30, kInk, TextAlignment::MiddleLeft);
    ++i;
  }
}

void BuildGridAndGroup(GameObject* screen, const std::shared_ptr<Sprite>& rounded) {
  GameObject* grid = Node("grid", screen, 450, 640, 240, 240);
  auto* g = grid->AddComponent<GridLayoutGroup>();
  // Three cells of 70 and two gaps of 15 fill the grid's 240 exactly; nine cells make three rows
  // of the same total height.
  g->cellSize = {70, 70};
  g->spacing = {15, 15};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  for (int i = 0; i < 9; ++i) {
    float hue = i / 9.0f;
    // Three cosine waves a third of a turn apart, 6.283 being a full turn. Each stays between 0
    // and 1; hue 0 gives about (1, 0.26, 0.26), a soft red.
    Color c{0.5f + 0.5f * std::cos(6.283f * hue), 0.5f + 0.5f * std::cos(6.283f * (hue - 0.33f)),
            0.5f + 0.5f * std::cos(6.283f * (hue - 0.67f)), 1};
    AddImage(Node(("cell" + std::to_string(i)).c_str(), grid, 0, 0, 70, 70), c, rounded, Image::Type::Sliced);
  }

  // Half-transparent through its group: the card behind shows through.
  GameObject* faded = Node("faded", screen, 450, 900, 240, 120);
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  AddImage(faded, {1, 1, 1, 1}, rounded, Image::Type::Sliced);
  AddText(Stretch("label", faded), "alpha 0.5", 28, kInk);
}

// Two pages: the widgets, and the world view under a small bar. Each page's
// button shows the other one.
void BuildWorldSwitch(GameObject* root, GameObject* screen, const std::shared_ptr<Sprite>& rounded) {
  GameObject* world = BuildDemoWorld();
  world->SetActive(false);
  // A child of the root, not of the screen: it has to stay visible when the screen is hidden.
  GameObject* bar = Node("worldBar", root, 0, 0, 720, 120);
  AddImage(bar, {kInk.r, kInk.g, kInk.b, 0.85f});
  AddText(Node("caption", bar, 30, 30, 540, 60), "World view · 世界 🌍  (tap a cell)", 34, kPaper,
          TextAlignment::MiddleLeft);
  bar->SetActive(false);

  // Both buttons get the same offset, and the screen and the bar share the root's top-left corner,
  // so the switch stays in one place when the page changes.
  auto makeButton = [&](const char* name, GameObject* parent, const char* label) {
    GameObject* b = Node(name, parent, 590, 40, 110, 70);
    AddImage(b, {0.25f, 0.55f, 0.95f, 1}, rounded, Image::Type::Sliced);
    Label(b, label, 30, {1, 1, 1, 1});
    return b->AddComponent<Button>();
  };
  // Weak handles, because a click may come after one of these objects is gone. The listener then
  // does nothing at all rather than switch only half of the page.
  Weak<GameObject> w(world), s(screen), hud(bar);
  auto show = [w, s, hud](bool onWorld) {
    if (!w || !s || !hud) return;
    w->SetActive(onWorld);
    hud->SetActive(onWorld);
    s->SetActive(!onWorld);
  };
  // Each listener holds its own copy of `show`, since the local one ends with this function.
  makeButton("worldBtn", screen, "🌍")->onClick.AddListener(Delegate<>([show] { show(true); }, screen));
  makeButton("backBtn", bar, "UI")->onClick.AddListener(Delegate<>([show] { show(false); }, bar));
}

void BuildEngineDemo(Scene&) {
  GameObject* root = GameObject::Create("DemoCanvas");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;

  // Made once and shared by all the widgets, which differ only in size and tint.
  auto rounded = RoundedSprite(64, 20);
  auto disc = DiscSprite(128);

  GameObject* screen = Stretch("screen", root);
  AddImage(screen, kInk);

  AddText(Node("title", screen, 30, 30, 540, 90), "Engine demo · 引擎演示 🎮", 44, kPaper);
  BuildImages(screen, rounded, disc);
  BuildButtonAndToggles(screen, rounded);
  BuildScrollList(screen, rounded);
  BuildGridAndGroup(screen, rounded);
  BuildWorldSwitch(root, screen, rounded);
  AddText(Node("rich", screen, 30, 1050, 660, 160),
          "<color=yellow>Yellow</color>, <color=#ff5a5a>red 红色</color> and plain text that wraps onto a "
          "second line 自动换行 ✨",
          30, kPaper, TextAlignment::UpperLeft);
}

}  // namespace

// Has to run before the scene is asked for by this name.
void RegisterEngineDemo(engine::SceneManager& scenes) {
  scenes.Register(kEngineDemoSceneName, BuildEngineDemo);
}
