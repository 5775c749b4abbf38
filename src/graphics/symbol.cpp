/*
 * Handles the `manpu` symbol. manpu saves the scene rectangle at the S register position, makes a
 * copy with the symbol drawn through its mask, and shows that copy. tick and remove later show one
 * of the saved copies at the same position. The buffers are half the picture's width because the
 * picture holds symbol and mask side by side.
 */
#include "graphics/symbol.h"

#include "graphics/kernels.h"
#include "graphics/split_fields.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

void Symbol::manpu(std::string_view argument) {
    const auto fields = SplitFields(argument);
    if (!fields) {
        engine_.diagnostics.scriptProblem("manpu: " + fields.error(), argument);
        return;
    }
    if (fields->count == 0) return;
    // A missing picture keeps the symbol the last `manpu` loaded.
    engine_.pictures.LoadPicture(fields->field(0), symbolPicture);
    const int w = symbolPicture.width() / 2, h = symbolPicture.height();
    // The buffers are resized only on first use or when the picture's size changes.
    if (!created_ || symbolBeneath.width() != w || symbolBeneath.height() != h) {
        symbolBeneath.resize(w, h);
        symbolShown.resize(w, h);
        symbolPlain.resize(w, h);
        created_ = true;
    }
    auto& vars = engine_.vars;
    if (fields->count >= 2) symbolMode = fields->number(1);
    // A third field without a fourth sets y to kNoFieldValue.
    if (fields->count >= 3) {
        vars.S(reg::kSymbolX) = fields->number(2);
        vars.S(reg::kSymbolY) = fields->number(3);
    }
    const int x = vars.S(reg::kSymbolX), y = vars.S(reg::kSymbolY);
    symbolActive = true;
    symbolBeneath.fill(0);
    symbolBeneath.copyFrom(engine_.pictures.sceneBuffer, x, y, w, h, 0, 0);
    symbolShown = symbolBeneath;
    symbolPlain = symbolBeneath;
    DrawHalfMaskedH(symbolShown, 0, symbolPicture, 0);
    engine_.screen.showAt(symbolShown, x, y);
    if (symbolMode == 1) engine_.pictures.nextScreen.copyFrom(symbolShown, 0, 0, w, h, x, y);
}

void Symbol::tick(int tickCount) {
    if (!symbolActive) return;
    const int x = engine_.vars.S(reg::kSymbolX), y = engine_.vars.S(reg::kSymbolY);
    if (symbolMode == 1) {
        engine_.screen.showAt(symbolPlain, x, y);
    } else if (symbolMode == 2 && tickCount % 4 == 0) {
        // On ticks that are multiples of 4, bit 2 alternates: ticks 0 and 8 show the plain screen,
        // ticks 4 and 12 show the symbol.
        engine_.screen.showAt((tickCount & 4) != 0 ? symbolShown : symbolPlain, x, y);
    }
}

void Symbol::remove() {
    if (!symbolActive) return;
    engine_.screen.showAt(symbolBeneath, engine_.vars.S(reg::kSymbolX), engine_.vars.S(reg::kSymbolY));
    symbolActive = false;
}

} // namespace veskar
