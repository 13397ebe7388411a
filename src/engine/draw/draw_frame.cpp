/*
 * Walks the scene and flattens it into a list of draw commands and a list of tap regions, both in
 * painting order. World roots are visited through the first active view and sorted by depth;
 * canvas roots follow in scene order, then the store notice and the ads. Each visit hands its
 * space, enclosing button and opacity down to the children. The builder collects commands and
 * regions until a flush moves them into the frame, so the world must be flushed before the canvas
 * is visited.
 */
#include "engine/draw/draw_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/ad_drawing.h"
#include "engine/draw/store_notice.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/stable_order.h"
#include "engine/store_reporter.h"

namespace twofold {

namespace {

// How units of one space become output pixels. Canvas points are reference-canvas points moved
// as the part they belong to moves: lifted by its anchor, or on the side layout to its side place.
struct SpaceMapping {
  // Both pointers are borrowed: the layout and world mapping must outlive every copy handed down
  // the walk.
  const CanvasLayout* layout;
  const WorldMapping* world;  // null for the canvas
  Vec2 shift;

  Vec2 ToPixels(Vec2 point) const { return layout->ToPixels(world ? world->ToCanvas(point) : point + shift); }
  float PixelsPerUnit() const { return layout->Scale() * (world ? world->Scale() : 1.0f); }
  // The shift found here replaces the inherited one instead of adding to it, so an anchored child
  // inside an anchored parent moves by its own anchor alone. World objects ignore both kinds of
  // place.
  SpaceMapping AnchoredBy(const SceneObject& object) const {
    if (world != nullptr) return *this;
    if (layout->Side()) {
      const SidePlace* place = object.Get<SidePlace>();
      if (place == nullptr) return *this;
      // Lands the object's own position on the side place's centre; descendants without a place of
      // their own keep their offsets from it.
      return {layout, nullptr, place->center - object.WorldPosition().XY()};
    }
    const CanvasAnchor* anchor = object.Get<CanvasAnchor>();
    if (anchor == nullptr) return *this;
    return {layout, nullptr, layout->Shift(anchor->anchor)};
  }
};

struct Layered {
  float z;
  DrawCommand command;
};
struct LayeredRegion {
  float z;
  HitRegion region;
};

// A button held down is drawn this much darker.
constexpr float kPressedShade = 0.8f;

Color Shaded(Color color, float shade) {
  // A channel of 255 at shade 0.8 becomes 204. Alpha is left alone, so a pressed button stays as
  // opaque as it was.
  auto scale = [shade](uint8_t channel) { return static_cast<uint8_t>(std::lround(channel * shade)); };
  return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

Color Faded(Color color, float opacity) {
  // The opacity must lie within 0 to 1 for the result to fit a byte; Visit clamps each factor
  // before multiplying.
  return {color.r, color.g, color.b, static_cast<uint8_t>(std::lround(color.a * opacity))};
}

class FrameBuilder {
 public:
  FrameBuilder(const CanvasLayout& layout, DrawFrame& frame, Ref<Button> held)
      : layout_(layout), frame_(frame), held_(held) {}

  void Visit(SceneObject& object, const SpaceMapping& enclosingSpace, Ref<Button> enclosingButton,
             float opacity = 1.0f) {
    if (!object.IsActive() || object.IsMarkedForDestruction()) return;
    // Opacities multiply down the tree: 0.5 inside 0.5 draws at 0.25.
    if (const Opacity* own = object.Get<Opacity>()) opacity *= std::clamp(own->alpha, 0.0f, 1.0f);
    // Nothing of it shows, so nothing of it may take a tap either.
    if (opacity <= 0.0f) return;
    const SpaceMapping space = enclosingSpace.AnchoredBy(object);
    const Vec3 position = object.WorldPosition();
    const Vec2 scale = object.WorldScale();
    const Vec2 center = space.ToPixels(position.XY());
    const float unit = space.PixelsPerUnit();

    Button* button = nullptr;
    const RoundedRect* firstRect = nullptr;
    // Looked for in a pass of its own, because a rectangle listed before the button already needs
    // to know its owner and whether it is pressed. With several buttons the last one wins.
    for (int i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (auto* found = dynamic_cast<Button*>(&component)) button = found;
    }
    // Artwork below a button without one of its own belongs to the enclosing button, so a tap on
    // it counts for that button.
    Ref<Button> owner = button ? Ref<Button>(button) : enclosingButton;
    // Stays with this object: its own rectangles darken, while its labels and its children keep
    // their colours.
    const bool pressed = button != nullptr && held_.Get() == button;

    for (int i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      if (auto* rect = dynamic_cast<RoundedRect*>(&component)) {
        if (firstRect == nullptr) firstRect = rect;
        Color color = Faded(rect->color, opacity);
        if (pressed) color = Shaded(color, kPressedShade);
        AddRect(*rect, color, space, position, center, scale, unit, owner);
      } else if (auto* label = dynamic_cast<TextLabel*>(&component)) {
        AddText(*label, Faded(label->color, opacity), center, scale, unit, position.z);
      }
    }
    if (button != nullptr) {
      Vec2 size = button->hitSize;
      // A button without a full hit size borrows the size of its object's first rectangle, even if
      // that rectangle is too transparent to be drawn.
      if ((size.x <= 0.0f || size.y <= 0.0f) && firstRect != nullptr) size = firstRect->size;
      const Vec2 pixels{size.x * std::fabs(scale.x) * unit, size.y * std::fabs(scale.y) * unit};
      if (pixels.x > 0.0f && pixels.y > 0.0f) {
        // Follows the object's own rectangles and precedes its children, and a stable sort keeps
        // that order at equal depth.
        regions_.push_back({position.z, {Snap(center, pixels), Ref<Button>(button)}});
      }
    }
    VisitChildren(object, space, owner, opacity);
  }

  // Canvas roots keep scene order: everything gets the same depth, and the sort is stable.
  void Flush(bool sortByDepth) {
    if (sortByDepth) {
      // A larger z is farther away, so it is painted first and nearer things cover it.
      auto farther = [](const auto& a, const auto& b) { return a.z > b.z; };
      SortStably(items_, farther);
      SortStably(regions_, farther);
    }
    for (Layered& item : items_) frame_.commands.push_back(std::move(item.command));
    for (const LayeredRegion& item : regions_) frame_.regions.push_back(item.region);
    // Emptied so that the same builder can collect the canvas after the world without repeating
    // it.
    items_.clear();
    regions_.clear();
  }

 private:
  // Children in scene order, except those raised when shown: they follow the others, the one
  // shown last at the end, so it is drawn on top and its regions come last for the hit test.
  void VisitChildren(SceneObject& object, const SpaceMapping& space, Ref<Button> owner, float opacity) {
    std::vector<SceneObject*> raised;
    for (int i = 0; i < object.ChildCount(); ++i) {
      SceneObject& child = *object.Child(i);
      if (child.Get<RaiseWhenShown>() != nullptr) {
        raised.push_back(&child);
      } else {
        Visit(child, space, owner, opacity);
      }
    }
    SortStably(raised, [](const SceneObject* a, const SceneObject* b) { return a->ShownOrder() < b->ShownOrder(); });
    for (SceneObject* child : raised) Visit(*child, space, owner, opacity);
  }

  // Edges on whole pixels keep straight edges crisp; the size is rounded on its own so a moving
  // rectangle never changes width from one frame to the next.
  static PixelRect Snap(Vec2 center, Vec2 size) {
    return {std::round(center.x - size.x * 0.5f), std::round(center.y - size.y * 0.5f), std::round(size.x),
            std::round(size.y)};
  }

  // Judged on the reference canvas, before any anchor lifts it.
  static bool IsBackdrop(const RoundedRect& rect, const SpaceMapping& space, Vec3 position, Vec2 scale) {
    // A rectangle in the world or with rounded corners is never stretched over the screen.
    if (space.world != nullptr || rect.cornerRadius > 0.0f) return false;
    const Vec2 reference = CanvasSpace::kReferenceSize;
    const Vec2 covered{rect.size.x * std::fabs(scale.x), rect.size.y * std::fabs(scale.y)};
    constexpr float kTolerance = 0.5f;
    return covered.x >= reference.x - kTolerance && covered.y >= reference.y - kTolerance &&
           std::fabs(position.x - reference.x * 0.5f) <= kTolerance &&
           std::fabs(position.y - reference.y * 0.5f) <= kTolerance;
  }

  void AddRect(const RoundedRect& rect, Color color, const SpaceMapping& space, Vec3 position, Vec2 center, Vec2 scale,
               float unit, Ref<Button> owner) {
    const float z = position.z;
    DrawCommand command;
    command.kind = DrawKind::Rect;
    command.color = color;
    if (IsBackdrop(rect, space, position, scale)) {
      // Covers the whole output, including the insets and the areas beside the canvas, where a
      // rectangle fitted to the canvas would leave bare strips.
      command.rect = {0.0f, 0.0f, static_cast<float>(layout_.OutputWidth()),
                      static_cast<float>(layout_.OutputHeight())};
    } else {
      command.rect = Snap(center, {rect.size.x * std::fabs(scale.x) * unit, rect.size.y * std::fabs(scale.y) * unit});
      // The smaller of the two scales keeps the corners round on an unevenly scaled object;
      // absolute values let a mirrored one keep positive sizes.
      command.radius = rect.cornerRadius * std::min(std::fabs(scale.x), std::fabs(scale.y)) * unit;
    }
    if (command.rect.w <= 0.0f || command.rect.h <= 0.0f) return;
    // Recorded before the alpha test, so a rectangle with a fully transparent colour still takes
    // taps. One that rounds to no pixels has already been dropped and takes none.
    regions_.push_back({z, {command.rect, owner}});
    if (command.color.a == 0) return;
    items_.push_back({z, std::move(command)});
  }

  void AddText(const TextLabel& label, Color color, Vec2 center, Vec2 scale, float unit, float z) {
    // Text adds no region, so a tap on a label falls to whatever rectangle or button area lies
    // under it.
    if (label.Text().empty() || color.a == 0) return;
    const int pixelSize = static_cast<int>(std::lround(label.fontSize * std::fabs(scale.y) * unit));
    if (pixelSize < 1) return;
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.rect = {center.x, center.y, 0.0f, 0.0f};
    command.color = color;
    command.text = label.Text();
    command.pixelSize = pixelSize;
    command.align = label.align;
    items_.push_back({z, std::move(command)});
  }

  const CanvasLayout& layout_;
  DrawFrame& frame_;
  Ref<Button> held_;
  std::vector<Layered> items_;
  std::vector<LayeredRegion> regions_;
};

// Searches depth first, an object before its children, and skips inactive branches whole, so a
// view inside a hidden object is not chosen.
const WorldView* FindWorldView(const SceneObject& object) {
  if (!object.IsActive() || object.IsMarkedForDestruction()) return nullptr;
  if (const WorldView* view = object.Get<WorldView>()) return view;
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (const WorldView* view = FindWorldView(*object.Child(i))) return view;
  }
  return nullptr;
}

}  // namespace

DrawFrame BuildDrawFrame(Engine& engine, const Screen& screen, AdOverlay* overlay, Ref<Button> held) {
  DrawFrame frame;
  frame.layout = CanvasLayout(screen);
  const CanvasLayout& layout = frame.layout;
  frame.outputWidth = layout.OutputWidth();
  frame.outputHeight = layout.OutputHeight();
  frame.clearColor = kDefaultClearColor;

  const WorldView* view = nullptr;
  for (int i = 0; i < engine.RootCount() && view == nullptr; ++i) view = FindWorldView(*engine.Root(i));

  FrameBuilder builder(layout, frame, held);
  // Without a view the world roots are not drawn at all, and the clear colour stays the default.
  if (view != nullptr) {
    frame.clearColor = view->clearColor;
    // Both ends of the swipe go through the view's mapping, so its pixel length grows and shrinks
    // with the world as shown on this screen.
    const Vec2 start = layout.ToPixels(FollowView(*view, layout, view->canvasCenter));
    const Vec2 end = layout.ToPixels(FollowView(*view, layout, view->canvasCenter + Vec2{kKeySwipeLength, 0.0f}));
    frame.swipeStart = start;
    frame.swipeLength = end.x - start.x;
    const WorldMapping world(*view, layout);
    const SpaceMapping space{&layout, &world, {}};
    for (int i = 0; i < engine.RootCount(); ++i) {
      SceneObject& root = *engine.Root(i);
      if (root.Get<CanvasSpace>() == nullptr) builder.Visit(root, space, {});
    }
    builder.Flush(/*sortByDepth=*/true);
  }
  // Canvas objects with no anchor on themselves or an ancestor move as if anchored to the middle.
  const SpaceMapping canvas{&layout, nullptr, layout.Shift(Anchor::Middle)};
  for (int i = 0; i < engine.RootCount(); ++i) {
    SceneObject& root = *engine.Root(i);
    if (root.Get<CanvasSpace>() != nullptr) builder.Visit(root, canvas, {});
  }
  builder.Flush(/*sortByDepth=*/false);

  // Under the ads: an interstitial covers it as it covers the game.
  AppendStoreNotice(frame, TroubleNotice(engine.Prefs().Trouble()), layout);
  if (overlay != nullptr) AppendAdOverlay(frame, *overlay, layout);
  return frame;
}

}  // namespace twofold
