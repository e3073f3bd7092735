/*
 * Tells the component registry which components and fields a template may name, and the asset
 * loaders which file extensions give which asset types. Each Register function covers one area,
 * and RegisterEngineTypes runs them together once per process. Names are bound either to a data
 * member, with Field, or to a setter, with Property; enum values are given as lists of names. The
 * sprite and atlas parsers check their JSON by hand and throw an AssetError that names the asset,
 * and they load their picture through the same registry that is filled here.
 */
#include "engine/engine_types.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component_registry.h"
#include "engine/effects/particle_effect.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/skeletal_animation.h"
#include "engine/effects/ui_particles.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mesh_effect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/world/camera.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"

namespace engine {
namespace {

// Shared by Text's alignment and the layout groups' childAlignment, so both accept the same nine
// names.
const EnumNames<Alignment> kAlignments = {
    {"UpperLeft", Alignment::UpperLeft},       {"UpperCenter", Alignment::UpperCenter},
    {"UpperRight", Alignment::UpperRight},     {"MiddleLeft", Alignment::MiddleLeft},
    {"MiddleCenter", Alignment::MiddleCenter}, {"MiddleRight", Alignment::MiddleRight},
    {"LowerLeft", Alignment::LowerLeft},       {"LowerCenter", Alignment::LowerCenter},
    {"LowerRight", Alignment::LowerRight}};

// Adds the fields that components derived from Graphic have in common. It is a template because
// each component has its own builder type, while the setters belong to the base class.
template <class G>
void GraphicFields(ComponentTypeBuilder<G>& b) {
  // Bound to setters and not to members, so a value from a template takes the same path as one set
  // from code.
  b.Property("color", &Graphic::SetColor).Property("raycastTarget", &Graphic::SetRaycastTarget);
}

// The shared part of Button and Toggle. The caller registers the component first, passes the
// builder in, and then adds the fields of its own.
template <class S>
void SelectableFields(ComponentTypeBuilder<S>& b) {
  // The first two go through setters, while the transition and its four colours are plain members
  // written directly.
  b.Property("interactable", &Selectable::SetInteractable)
      .Property("targetGraphic", &Selectable::SetTargetGraphic)
      .Field("transition", &Selectable::transition,
             {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}})
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

// For the horizontal and vertical groups only. Spacing here is a member of their common base,
// while the grid has a spacing member of its own and so is registered separately.
template <class L>
void LinearLayoutFields(ComponentTypeBuilder<L>& b) {
  b.Field("childAlignment", &LayoutGroup::childAlignment, kAlignments)
      .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void RegisterContainers() {
  // The strings are the names templates use. Renaming one breaks the templates that hold it, even
  // though the code still compiles.
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("renderMode", &Canvas::renderMode,
             {{"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
              {"WorldSpace", Canvas::RenderMode::WorldSpace}});
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  ComponentRegistry::Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

void RegisterGraphics() {
  auto image = ComponentRegistry::Register<Image>("Image");
  GraphicFields(image);
  // Image's values are bound to setters throughout. A new field that needs work done when it
  // changes should follow this and use Property, since Field writes the member and runs no code of
  // the class.
  image
      .Property("sprite", &Image::SetSprite)
      // "type" names the component in a template, so the image's kind is "imageType".
      .Property(
          "imageType", &Image::SetType,
          {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}})
      .Property("preserveAspect", &Image::SetPreserveAspect)
      .Property("fillMethod", &Image::SetFillMethod,
                {{"Horizontal", Image::FillMethod::Horizontal},
                 {"Vertical", Image::FillMethod::Vertical},
                 {"Radial360", Image::FillMethod::Radial360}})
      .Property("fillOrigin", &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::SetFillClockwise)
      .Property("fillAmount", &Image::SetFillAmount);

  auto text = ComponentRegistry::Register<Text>("Text");
  GraphicFields(text);
  // The alignment names come from the shared table, while the two overflow settings have separate
  // enums. "Overflow" appears in both lists but stands for a different value in each.
  text.Property("text", &Text::SetText)
      .Property("fontSize", &Text::SetFontSize)
      .Property("alignment", &Text::SetAlignment, kAlignments)
      .Property("horizontalOverflow", &Text::SetHorizontalOverflow,
                {{"Wrap", HorizontalOverflow::Wrap}, {"Overflow", HorizontalOverflow::Overflow}})
      .Property("verticalOverflow", &Text::SetVerticalOverflow,
                {{"Truncate", VerticalOverflow::Truncate}, {"Overflow", VerticalOverflow::Overflow}})
      .Property("lineSpacing", &Text::SetLineSpacing)
      .Property("richText", &Text::SetRichText);

  auto shadow = ComponentRegistry::Register<Shadow>("Shadow");
  ShadowFields(shadow);
  auto outline = ComponentRegistry::Register<Outline>("Outline");
  ShadowFields(outline);
}

void RegisterWidgets() {
  auto button = ComponentRegistry::Register<Button>("Button");
  SelectableFields(button);
  button.Field("pressScale", &Button::pressScale);

  auto toggle = ComponentRegistry::Register<Toggle>("Toggle");
  SelectableFields(toggle);
  // Bound to the setter that does not notify, so giving a toggle its state from a template is not
  // reported as a change made by the player.
  toggle.Property("isOn", &Toggle::SetIsOnWithoutNotify)
      .Property("graphic", &Toggle::SetGraphic)
      .Property("group", &Toggle::SetGroup);
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);

  // Every entry is a plain member, so values are written with no setter run. Only the movement
  // types listed here can be named in a template.
  ComponentRegistry::Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType,
             {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
              {"Clamped", ScrollRect::MovementType::Clamped}})
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

void RegisterLayouts() {
  auto horizontal = ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  LinearLayoutFields(horizontal);
  auto vertical = ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  LinearLayoutFields(vertical);
  // Takes childAlignment from the common LayoutGroup base, as the linear groups do, but the rest
  // from the grid itself. A constraint other than "Flexible" names a fixed column or row count,
  // and constraintCount holds that number.
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup")
      .Field("childAlignment", &LayoutGroup::childAlignment, kAlignments)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner,
             {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
              {"UpperRight", GridLayoutGroup::Corner::UpperRight},
              {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
              {"LowerRight", GridLayoutGroup::Corner::LowerRight}})
      .Field(
          "startAxis", &GridLayoutGroup::startAxis,
          {{"Horizontal", GridLayoutGroup::Axis::Horizontal}, {"Vertical", GridLayoutGroup::Axis::Vertical}})
      .Field("constraint", &GridLayoutGroup::constraint,
             {{"Flexible", GridLayoutGroup::Constraint::Flexible},
              {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
              {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}})
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
  // One list for both axes, so the width and height fits cannot come to accept different names.
  const EnumNames<ContentSizeFitter::FitMode> fits = {
      {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
      {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter")
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit, fits)
      .Field("verticalFit", &ContentSizeFitter::verticalFit, fits);
  ComponentRegistry::Register<LayoutElement>("LayoutElement")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

// A ".sprite" file: the whole of a picture with the edges a sliced image
// keeps, {"texture": "<asset path>", "border": [left, bottom, right, top]}.
std::shared_ptr<Sprite> ParseSlicedSprite(const std::string& path, std::string_view text) {
  // Held by value, because the asset that Parse returns is a temporary and is let go at the end of
  // this statement.
  const nlohmann::json data = DataAsset::Parse(path, text)->data();
  // Builds the error without throwing it. The throw stays at the place of use, where a reader can
  // see that the function ends there.
  const auto fail = [&path](const std::string& what) { return AssetError("sprite '" + path + "': " + what); };
  // The order of the tests matters: looking up a missing key in constant JSON is undefined, so
  // contains must come before data["texture"].
  if (!data.is_object() || !data.contains("texture") || !data["texture"].is_string())
    throw fail("\"texture\" must name a picture");
  // A missing border becomes four zeros, so the file is still accepted. A border that is present
  // but malformed is refused below.
  const nlohmann::json border = data.value("border", nlohmann::json::array({0, 0, 0, 0}));
  // The type and length are tested before the elements. [4, 8, 4, 8] passes, while [4, 8, 4] fails
  // on its length and [4, -1, 4, 8] on its negative size.
  const bool sizes = border.is_array() && border.size() == 4 &&
                     std::all_of(border.begin(), border.end(), [](const nlohmann::json& v) {
                       return v.is_number() && v.get<double>() >= 0;
                     });
  if (!sizes) throw fail("\"border\" must be four sizes: left, bottom, right, top");
  const std::string texturePath = data["texture"];
  // Asks for a Texture by type, so the path is served by the Texture loader and not by the Sprite
  // loader, which handles the same picture extensions. The cast gives null when nothing of that
  // type came back.
  auto texture =
      std::dynamic_pointer_cast<Texture>(ComponentRegistry::LoadAsset(texturePath, typeid(Texture)));
  if (!texture) throw fail("its picture '" + texturePath + "' was not found");
  // The rect covers the whole picture in texture pixels. The border values keep the file's order:
  // left, bottom, right, top.
  return Sprite::Create(
      texture, {0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f},
      {border[0].get<float>(), border[1].get<float>(), border[2].get<float>(), border[3].get<float>()});
}

// A ".spriteatlas" file: named rects of one picture, in texture pixels with
// y up from the lower-left corner,
// {"texture": "<asset path>", "sprites": [{"name": "gem", "rect": [x, y, w, h]}, ...]}.
std::shared_ptr<SpriteAtlas> ParseSpriteAtlas(const std::string& path, std::string_view text) {
  // A copy that outlives the temporary asset, as in ParseSlicedSprite. The entries in the loop
  // below refer into it or into values taken from it.
  const nlohmann::json data = DataAsset::Parse(path, text)->data();
  const auto fail = [&path](const std::string& what) { return AssetError("atlas '" + path + "': " + what); };
  if (!data.is_object() || !data.contains("texture") || !data["texture"].is_string())
    throw fail("\"texture\" must name a picture");
  const std::string texturePath = data["texture"];
  auto texture =
      std::dynamic_pointer_cast<Texture>(ComponentRegistry::LoadAsset(texturePath, typeid(Texture)));
  if (!texture) throw fail("its picture '" + texturePath + "' was not found");
  auto atlas = std::make_shared<SpriteAtlas>();
  // An atlas without "sprites" is accepted and comes out empty. One bad entry throws and so
  // rejects the whole atlas, not just that sprite.
  for (const nlohmann::json& entry : data.value("sprites", nlohmann::json::array())) {
    // A missing rect becomes a JSON null, which fails the array test below and so gives the same
    // message as a malformed one.
    const nlohmann::json rect = entry.value("rect", nlohmann::json());
    const bool valid =
        entry.contains("name") && entry["name"].is_string() && rect.is_array() && rect.size() == 4 &&
        std::all_of(rect.begin(), rect.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (!valid) throw fail("each sprite needs a \"name\" and a \"rect\" of four numbers");
    const Rect r{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
    // Touching the far edge is allowed. In a picture 64 pixels wide, x 48 with width 16 ends at 64
    // and fits, while x 50 with width 16 ends at 66 and is refused. A width or height of zero is
    // refused too.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > float(texture->width()) ||
        r.y + r.height > float(texture->height()))
      throw fail("sprite '" + entry["name"].get<std::string>() + "' lies outside its picture");
    // The sprites of an atlas share the one texture loaded above; each differs only in its rect
    // and name.
    auto sprite = Sprite::Create(texture, r);
    // Named before the sprite is handed to the atlas, since the move on the next line may leave
    // this pointer empty.
    sprite->SetName(entry["name"]);
    atlas->Add(std::move(sprite));
  }
  return atlas;
}

// A picture loads as a texture, or as a sprite of the whole texture; a
// ".sprite" file adds the edges of a sliced image to a picture.
void RegisterAssetLoaders() {
  const std::vector<std::string> pictures = {".png", ".jpg"};
  // The loader receives the path first and the bytes second, while Decode takes them the other way
  // round.
  AssetLoaders::Register<Texture>(
      pictures, [](const std::string& path, std::string bytes) { return Texture::Decode(bytes, path); });
  // Shares the picture extensions with the Texture loader above. The asset type asked for decides
  // which of the two runs, so one picture can be loaded either way.
  AssetLoaders::Register<Sprite>({".png", ".jpg", ".sprite"}, [](const std::string& path, std::string bytes) {
    // A loader sees the resources path without its extension, so a sprite
    // file is known by its text: pictures never start with a brace.
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    // Leading white space is skipped, so an indented JSON file is still recognised. An empty or
    // blank file has no first character and goes on to the picture decoder.
    if (first != std::string::npos && bytes[first] == '{') return ParseSlicedSprite(path, bytes);
    auto texture = Texture::Decode(bytes, path);
    // A picture that does not decode gives a null sprite. The type is written out because the
    // returns of this lambda must agree on one type, which a bare nullptr would not.
    if (!texture) return std::shared_ptr<Sprite>();
    return Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())});
  });
  // Passed without a lambda, as its parameters already fit: the loaded string converts to the
  // string_view it takes.
  AssetLoaders::Register<SpriteAtlas>({".spriteatlas"}, ParseSpriteAtlas);
  AssetLoaders::Register<AssetBundleManifest>({".manifest"}, AssetBundleManifest::Parse);
}

// Effects load from ".particles" files and skeletons from ".skeleton" files,
// both JSON; the formats are described in their headers.
void RegisterEffects() {
  // The two sorting fields are inherited from WorldDrawable and place the particles among other
  // things drawn in the world. Templates for interface effects should name "Local" as the
  // simulation space, since "World" is the default.
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Field("effect", &ParticleSystem::effect)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("playbackSpeed", &ParticleSystem::playbackSpeed)
      .Field("simulationSpace", &ParticleSystem::simulationSpace,
             {{"World", ParticleSystem::SimulationSpace::World},
              {"Local", ParticleSystem::SimulationSpace::Local}})
      .Field("sortingLayer", &ParticleSystem::sortingLayer)
      .Field("sortingOrder", &ParticleSystem::sortingOrder);
  auto uiParticles = ComponentRegistry::Register<UIParticles>("UIParticles");
  GraphicFields(uiParticles);
  auto skeleton = ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  GraphicFields(skeleton);
  // The setter also stops playback and resets the pose. It starts no animation, so code must still
  // call SetAnimation after the template is loaded.
  skeleton.Property("skeletonData", &SkeletonAnimation::SetSkeletonData);

  AssetLoaders::Register<ParticleEffect>({".particles"}, [](const std::string& path, std::string bytes) {
    return ParticleEffect::Parse(path, bytes);
  });
  // Parse throws an AssetError for a malformed file instead of returning null, and the error
  // passes through this loader to whoever asked for the asset.
  AssetLoaders::Register<SkeletonData>({".skeleton"}, [](const std::string& path, std::string bytes) {
    return SkeletonData::Parse(path, bytes);
  });
}

// Sound files decode once, at load, into clips.
void RegisterAudio() {
  AssetLoaders::Register<AudioClip>({".wav", ".ogg", ".mp3"}, [](const std::string& path, std::string bytes) {
    return AudioClip::Decode(bytes, path);
  });
  // Volume and mute go through setters, so the source can act on a new value. The clip and the two
  // flags are plain members that are written directly.
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Property("volume", &AudioSource::SetVolume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Property("mute", &AudioSource::SetMute);
}

// The world view: cameras, board and scenery boxes, hero sprites.
void RegisterWorld() {
  ComponentRegistry::Register<Camera>("Camera")
      .Field("pixelsPerUnit", &Camera::pixelsPerUnit)
      .Field("referenceScreenHeight", &Camera::referenceScreenHeight)
      .Field("referenceScreenWidth", &Camera::referenceScreenWidth);
  // Centre and size are written straight to members, so a template's box takes effect without any
  // setter being run.
  ComponentRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  // Plain members throughout, unlike Image, whose sprite is given through a setter. The sorting
  // names match those of ParticleSystem, so templates order sprites and particles in the same
  // terms.
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("alignToAxis", &SpriteRenderer::alignToAxis)
      .Field("flashAmount", &SpriteRenderer::flashAmount)
      .Field("outline", &SpriteRenderer::outline)
      .Field("outlineColor", &SpriteRenderer::outlineColor)
      .Field("sortingLayer", &SpriteRenderer::sortingLayer)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

// Animator controllers load from ".controller" files (JSON, described in
// animator_controller.h); a single extension, as resources match one.
void RegisterAnimation() {
  // The controller goes through its setter, while speed and update mode are plain members.
  ComponentRegistry::Register<Animator>("Animator")
      .Property("controller", &Animator::SetController)
      .Field("speed", &Animator::speed)
      .Field(
          "updateMode", &Animator::updateMode,
          {{"Normal", Animator::UpdateMode::Normal}, {"UnscaledTime", Animator::UpdateMode::UnscaledTime}});
  AssetLoaders::Register<AnimatorController>({".controller"}, [](const std::string& path, std::string bytes) {
    return AnimatorController::Parse(path, bytes);
  });
}

}  // namespace

void RegisterEngineTypes() {
  // A local static is initialised once, on the first call, so later engines in the same process
  // register nothing twice. If a step throws, the static stays uninitialised and the next call
  // runs the whole list again from the start.
  static const bool registered = [] {
    // A new group of types needs its own call in this list; without it, templates and loads that
    // use those types find nothing registered.
    RegisterContainers();
    RegisterGraphics();
    RegisterWidgets();
    RegisterLayouts();
    RegisterAssetLoaders();
    RegisterAnimation();
    RegisterWorld();
    RegisterAudio();
    RegisterEffects();
    return true;
  }();
  (void)registered;
}

}  // namespace engine
