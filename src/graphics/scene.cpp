/*
 * Keeps the names that make up the shown scene (background, overlay and a comma-separated sprite
 * line-up) and turns them into pictures through the engine's Pictures. SetSprites splits a line-up
 * into positions. It then maps each named position to one of the five sprite slots, reusing a slot
 * that already holds that name and otherwise loading into the next slot in turn. rebuild reloads
 * everything from the stored names, so bgName, overlayName and spriteList must stay current. Slot
 * positions and the auto level live in the engine's script registers.
 */
#include "graphics/scene.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/sjis.h"
#include "graphics/pictures.h"
#include "graphics/scene_args.h"
#include "shell/engine.h"

namespace veskar {

namespace {

constexpr std::array<int, 10> kLineUpX = {400, 250, 550, 200, 400, 600, 100, 300, 500, 700};

// ASCII digits only; no other byte matches.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The name of a sprite's mask: its first character replaced by "M".
std::string maskName(std::string_view name) {
    // E.g. "AB01" gives "MB01"; an empty name stays empty.
    std::string mask(name);
    if (!mask.empty()) mask[0] = 'M';
    return mask;
}

} // namespace

Scene::Scene(Engine& engine) : engine_(engine) { reset(); }

void Scene::reset() {
    bgName.clear();
    spriteList.clear();
    overlayName.clear();
    for (auto& name : positionNames)
        name.clear();
    positionCount = 0;
    positionSlot.fill(0);
    slotNames.fill("0");
    nextSlot = 0;
    bgChanged = false;
    holdDisplay = false;
    compositeDefinitions.clear();
}

// Keeps the _sprset lines upper-cased and skips blank lines and ';' lines. The ":END" line is kept
// and ends the read; without it, reading stops at the definition's end.
void Scene::ReadSpriteSets() {
    compositeDefinitions.clear();
    if (!engine_.scripts.LoadDefinition("_sprset")) return;
    while (!engine_.scripts.definitionAtEnd()) {
        std::string line = upperAscii(engine_.scripts.ReadDefinitionLine());
        if (line.empty() || line[0] == ';') continue;
        compositeDefinitions.push_back(line);
        if (line == ":END") break;
    }
}

// Writes the ten kLineUpX values to the slot X registers and sets every slot Y register to 0.
void Scene::resetLineUp() {
    for (int i = 0; i < 10; ++i) {
        engine_.vars.S(reg::kSlotX + i) = kLineUpX[static_cast<std::size_t>(i)];
        engine_.vars.S(reg::kSlotY + i) = 0;
    }
}

void Scene::clearSprites() {
    positionCount = 0;
    positionNames[0].clear();
    positionNames[1].clear();
    spriteList.clear();
}

// Joins only positions 0 and 1, whatever positionCount is.
void Scene::joinLeftRight() {
    spriteList = fitField(positionNames[0] + "," + positionNames[1], kSpriteListField, "sprite list",
                          engine_.diagnostics);
}

void Scene::markGalleryPictureSeen(std::string_view upperName) {
    engine_.gallery.MarkGalleryPicture(upperName);
}

// A colour name fills the background with no archive lookup.
bool Scene::loadBackground(std::string_view name) {
    if (isColourName(name)) {
        engine_.pictures.bgPicture.fill(colourFromName(name));
        return true;
    }
    return engine_.pictures.LoadScriptPicture(name, engine_.pictures.bgPicture);
}

int Scene::SetSprites(std::string_view listText) {
    const std::string list = upperAscii(listText);
    // Sprite changes are not counted while skipping or when the auto level register is 1.
    if (!engine_.run.SkipActive && engine_.vars.S(reg::kAutoLevel) != 1) ++spriteChanges;

    std::size_t start = 0;
    for (int k = 0; k < kScenePositions; ++k) {
        std::string_view field;
        // Once the list is used up, start sits past its end and every later field is empty, which
        // clears that position. A lone "-" keeps the position's previous name: "A,-,B" sets
        // position 0 to A, keeps position 1 and sets position 2 to B.
        if (start <= list.size()) {
            const std::size_t comma = list.find(',', start);
            field = std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos
                                                                                    : comma - start);
            start = comma == std::string::npos ? list.size() + 1 : comma + 1;
        }
        if (field != "-") positionNames[static_cast<std::size_t>(k)] = std::string(field);
    }

    int last = -1;
    for (int k = kScenePositions - 1; k >= 0; --k)
        if (!positionNames[static_cast<std::size_t>(k)].empty()) {
            last = k;
            break;
        }
    if (list.empty() || last < 0) {
        positionCount = 0;
        spriteList.clear();
        return 0;
    }

    int mode = 1;
    const std::string& lastName = positionNames[static_cast<std::size_t>(last)];
    // A last field that starts with a digit is the return value, not a sprite: "A,B,2" gives two
    // positions and returns 2.
    if (isDigit(lastName[0])) {
        mode = readScriptNumber(lastName);
        positionCount = last;
    } else {
        positionCount = last + 1;
    }
    // A trailing comma adds an empty position.
    if (list.back() == ',') positionCount = std::min(positionCount + 1, kScenePositions);

    // A number alone after an empty first field, as in ",3", leaves no sprite but still returns
    // its number.
    if (positionCount == 1 && positionNames[0].empty()) {
        positionCount = 0;
        spriteList.clear();
        return mode;
    }

    std::string joined;
    for (int k = 0; k < positionCount; ++k) {
        if (k > 0) joined += ',';
        joined += positionNames[static_cast<std::size_t>(k)];
    }
    spriteList = fitField(joined, kSpriteListField, "sprite list", engine_.diagnostics);

    // Passes repeat until every position finds its slot; a load may evict a
    // slot an earlier position took. Five slots hold any line-up, so a few
    // passes always settle; the bound only guards against surprises.
    for (int pass = 0; pass < 4 * kSpriteSlots; ++pass) {
        bool loaded = false;
        // Each pass stops at its first load, and the next pass starts again from position 0, so
        // earlier positions are checked again after every load.
        for (int k = 0; k < positionCount && !loaded; ++k) {
            const std::string& name = positionNames[static_cast<std::size_t>(k)];
            if (name.empty() || name[0] == '#') continue;
            positionSlot[static_cast<std::size_t>(k)] = slotFor(name, loaded);
        }
        if (!loaded) break;
    }
    return mode;
}

int Scene::slotFor(const std::string& name, bool& loaded) {
    for (int s = 0; s < kSpriteSlots; ++s)
        if (slotNames[static_cast<std::size_t>(s)] == name) return s;
    // Round-robin: after the last slot comes slot 0, and the name that slot held is dropped.
    const int slot = nextSlot;
    loadIntoSlot(name, slot);
    nextSlot = (nextSlot + 1) % kSpriteSlots;
    loaded = true;
    return slot;
}

void Scene::loadIntoSlot(const std::string& name, int slot) {
    auto& pictures = engine_.pictures;
    Picture& picture = pictures.spritePicture[static_cast<std::size_t>(slot)];
    Picture& mask = pictures.spriteMask[static_cast<std::size_t>(slot)];
    // A slot's first use makes it: black and fully transparent until a picture loads.
    if (picture.empty()) picture.resize(kSpriteSlotWidth, kScreenHeight);
    if (mask.empty()) mask.resize(kSpriteSlotWidth, kScreenHeight);
    if (engine_.definition.TACHI_TYPE == 1) {
        // One file: the picture in the left half, its mask in the right half.
        Picture& scratch = pictures.loadScratch;
        // On a failed load the slot keeps its old size and pixels. On success, a 400-wide file
        // gives a 200-wide picture and mask.
        if (pictures.LoadScriptPicture(name, scratch)) {
            const int half = scratch.width() / 2;
            picture.resize(half, scratch.height());
            mask.resize(half, scratch.height());
            picture.copyFrom(scratch, 0, 0, half, scratch.height(), 0, 0);
            mask.copyFrom(scratch, half, 0, half, scratch.height(), 0, 0);
        }
    } else {
        pictures.LoadScriptPicture(name, picture);
        // The mask comes from a second file, named by maskName.
        pictures.LoadScriptPicture(maskName(name), mask);
    }
    // A missing picture still takes the slot: the old pixels stay on show.
    slotNames[static_cast<std::size_t>(slot)] = name;
}

void Scene::rebuild() {
    // An empty bgName leaves the background as it is.
    if (!bgName.empty()) loadBackground(bgName);
    if (engine_.vars.S(reg::kOverlayShown) != 0)
        engine_.pictures.LoadScriptPicture(overlayName, engine_.pictures.overlayPicture);
    // spriteList holds the names without a trailing number, so parsing it again restores the
    // positions. Names still in a slot are not loaded again.
    SetSprites(spriteList);
}

} // namespace veskar
