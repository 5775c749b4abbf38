// Flattening the scene into sceneBuffer: background, overlay beneath or above
// the sprites, the line-up, composite sprites and the screen filter.

#include <algorithm>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "graphics/kernels.h"
#include "graphics/pictures.h"
#include "graphics/scene.h"
#include "graphics/screen_filter.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {

// At most eight lines after a composite's header are read. Every line counts towards this,
// including base parts and offset parts that fail to load.
constexpr std::size_t kCompositeParts = 8;

// A line-up position, which indexes positionNames and positionSlot, paired with the slot whose X
// and Y registers place it. Sprites are drawn in vector order, so a later entry covers an earlier
// one.
struct Placement {
    int position;
    int slot;
};

} // namespace

// The scene is rebuilt from the background on every call. The order is: background, the overlay if
// its order is 0, the sprites, then the overlay if its order is 1. Any other order value leaves
// the overlay out.
void Scene::ComposeScene() {
    auto& pictures = engine_.pictures;
    engine_.window.ComposedWindowValid = false; // the window must be blended over the new scene
    const Picture& bgPic = pictures.bgPicture;
    pictures.sceneBuffer.copyFrom(bgPic, 0, 0, bgPic.width(), bgPic.height(), 0, 0);

    // The overlay needs its shown register set and is never drawn in page recall mode.
    const bool overlay =
        engine_.vars.S(reg::kOverlayShown) != 0 && engine_.run.ScreenMode != screen_mode::kPageRecall;
    const int order = engine_.vars.S(reg::kOverlayOrder);
    if (overlay && order == 0) DrawOverlay();

    const bool rightFirst = engine_.vars.S(reg::kLineUpOrder) != 0;
    std::vector<Placement> placements;
    // Each line-up size uses its own slots: 0 for one position, 1-2 for two, 3-5 for three and 6-9
    // for four. Any other count draws no sprite.
    switch (positionCount) {
    case 1:
        placements = {{0, 0}};
        break;
    case 2:
        // With rightFirst, position 1 is drawn first, so position 0 ends on top.
        placements =
            rightFirst ? std::vector<Placement>{{1, 2}, {0, 1}} : std::vector<Placement>{{0, 1}, {1, 2}};
        break;
    case 3:
        placements = {{0, 3}, {2, 5}, {1, 4}};
        break; // the centre on top
    case 4:
        // Without rightFirst, position 2 is drawn last and ends on top; with it, position 1 does.
        placements = rightFirst ? std::vector<Placement>{{3, 9}, {2, 8}, {0, 6}, {1, 7}}
                                : std::vector<Placement>{{0, 6}, {1, 7}, {3, 9}, {2, 8}};
        break;
    default:
        break;
    }
    for (const Placement& p : placements)
        drawSprite(p.position, p.slot);

    if (overlay && order == 1) DrawOverlay();
}

// An empty name leaves the position blank. The slot registers give the sprite's horizontal centre
// and its top edge. A name starting with '#' is a composite.
void Scene::drawSprite(int position, int lineUpSlot) {
    const std::string& name = positionNames[static_cast<std::size_t>(position)];
    if (name.empty()) return;
    const int x =
        screenCoordinate(engine_.vars.S(reg::kSlotX + lineUpSlot), "a sprite position", engine_.diagnostics);
    const int y =
        screenCoordinate(engine_.vars.S(reg::kSlotY + lineUpSlot), "a sprite position", engine_.diagnostics);
    if (name[0] == '#') {
        DrawComposite(name, x, y);
        return;
    }
    // The clamp keeps the picture index in 0 ... 4 whatever positionSlot holds.
    const auto slot =
        static_cast<std::size_t>(std::clamp(positionSlot[static_cast<std::size_t>(position)], 0, 4));
    const Picture& picture = engine_.pictures.spritePicture[slot];
    // The sprite is centred on x: x = 400 with a 200-wide picture puts its left edge at 300. The
    // 64-bit subtraction cannot overflow int before clampCoordinate.
    DrawMaskedSprite(engine_.pictures.sceneBuffer, picture,
                     clampCoordinate(std::int64_t{x} - picture.width() / 2), y,
                     engine_.pictures.spriteMask[slot]);
}

void Scene::DrawOverlay() {
    auto& pictures = engine_.pictures;
    Picture& scene = pictures.sceneBuffer;
    // Shown before any picture was loaded: a black screen, as at start.
    if (pictures.overlayPicture.empty()) pictures.overlayPicture.resize(kScreenWidth, kScreenHeight);
    const Picture& overlay = pictures.overlayPicture;
    const int x =
        screenCoordinate(engine_.vars.S(reg::kOverlayX), "an overlay position", engine_.diagnostics);
    const int y =
        screenCoordinate(engine_.vars.S(reg::kOverlayY), "an overlay position", engine_.diagnostics);
    // An opacity of 0 takes the half-masked path; any other value blends the overlay with weight
    // a.
    const int a = engine_.vars.S(reg::kOverlayOpacity);
    if (a == 0) {
        DrawHalfMaskedH(scene, x, overlay, y);
        return;
    }
    // A constant-weight blend, kept inside the scene.
    const int skip = std::max(0, -x);
    const int visible = std::min(overlay.width(), scene.width() - x) - skip;
    if (visible <= 0) return;
    // The kernel counts a row's bytes (three per pixel) in eights: 600 visible pixels give 1800
    // bytes, or 225 groups.
    const int groups = 3 * visible / 8;
    for (int r = 0; r < overlay.height(); ++r) {
        const int row = y + r;
        // Rows are clipped here; columns were clipped by skip and visible.
        if (row < 0 || row >= scene.height()) continue;
        std::uint8_t* out = scene.row(row) + (x + skip) * 3;
        // The scene row is both an input and the output, so the blend happens in place.
        CrossFadeRow(overlay.row(r) + skip * 3, out, a, groups, out);
    }
}

// The '#' is swapped for ':' to find the composite's header line. Parts follow it until the next
// ':' line or kCompositeParts lines.
void Scene::DrawComposite(std::string_view name, int x, int y) {
    std::string key(name);
    key[0] = ':';
    const auto head = std::find(compositeDefinitions.begin(), compositeDefinitions.end(), key);
    if (head == compositeDefinitions.end()) return;

    auto& pictures = engine_.pictures;
    int baseWidth = 0; // offset parts before any base part are placed from x itself
    std::size_t parts = 0;
    for (auto it = head + 1; it != compositeDefinitions.end() && parts < kCompositeParts; ++it, ++parts) {
        const std::string& line = *it;
        if (!line.empty() && line[0] == ':') break;
        const std::size_t comma = line.find(',');
        // A line with no comma is a base part. It comes through the slot cache, is centred on x,
        // and its width sets the left edge for later offset parts.
        if (comma == std::string::npos) {
            bool loaded = false;
            const auto slot = static_cast<std::size_t>(slotFor(line, loaded));
            const Picture& picture = pictures.spritePicture[slot];
            baseWidth = picture.width();
            DrawMaskedSprite(pictures.sceneBuffer, picture, clampCoordinate(std::int64_t{x} - baseWidth / 2),
                             y, pictures.spriteMask[slot]);
            continue;
        }
        // Offset parts bypass the cache and are decoded on every composition.
        const std::string partName = line.substr(0, comma);
        const std::size_t second = line.find(',', comma + 1);
        // The lambda reads the number after the comma at `at`. "HAND,10,-4" gives dx 10 and dy -4;
        // without a second comma, dy is 0.
        const auto offset = [&](std::size_t at) {
            return screenCoordinate(readScriptNumber(std::string_view(line).substr(at + 1)),
                                    "a composite sprite offset", engine_.diagnostics);
        };
        const int dx = offset(comma);
        const int dy = second == std::string::npos ? 0 : offset(second);
        Picture picture, mask;
        std::string maskName = partName;
        // The mask is the part's name with its first character replaced by 'M', so "SHAND" uses
        // "MHAND".
        if (!maskName.empty()) maskName[0] = 'M';
        // If either picture fails to load, the part is skipped but still counts towards the eight.
        if (!pictures.LoadScriptPicture(partName, picture) || !pictures.LoadScriptPicture(maskName, mask))
            continue;
        // The offset is measured from the base's left edge: x = 400, base width 200 and dx 30
        // place the part at 330.
        DrawMaskedSprite(pictures.sceneBuffer, picture, clampCoordinate(std::int64_t{x} - baseWidth / 2 + dx),
                         clampCoordinate(std::int64_t{y} + dy), mask);
    }
}

// The filter and brightness work in place on whatever sceneBuffer holds, and the next ComposeScene
// overwrites the result.
void Scene::ApplyScreenFilter() {
    applyScreenFilter(engine_.pictures.sceneBuffer, engine_.vars.S(reg::kFilter),
                      engine_.vars.S(reg::kBrightness));
}

} // namespace veskar
