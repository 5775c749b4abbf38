/*
 * Turns Shift-JIS face names into font files and renders Shift-JIS codes as grey-level rasters
 * with FreeType. selectFace resolves a name (cached per name), opens that face only when it
 * differs from the open one, and records size and boldness. metrics and glyph then apply the size
 * lazily to the open face. Names are matched after folding width, case and blanks; a missing
 * Windows face is tried under its substitute name and then replaced by any Japanese face. Without
 * fontconfig, only the bundled file can be found.
 */
#include "backends/freetype/freetype_font_source.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <utility>

#if VESKAR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "core/sjis.h"
#include "core/utf8.h"

namespace veskar {

namespace {

// Face names as Windows users type them mix full-width and half-width Latin
// letters and blanks ("ＭＳ Ｐゴシック", "MS PGothic"); compare them folded.
std::string foldFaceName(std::string_view utf8) {
    std::string out;
    for (char32_t cp : decodeUtf8(utf8)) {
        // Full-width Latin maps onto ASCII by a fixed offset, e.g. U+FF2D 'Ｍ' minus 0xFEE0 gives
        // 'M', before blanks are dropped and upper case is lowered.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
        if (cp == ' ' || cp == '\t' || cp == 0x3000) continue;
        if (cp >= 'A' && cp <= 'Z') cp = cp - 'A' + 'a';
        appendUtf8(out, cp);
    }
    return out;
}

struct Substitution {
    std::string_view folded;
    std::string_view family;
};

// Keys as foldFaceName gives them ("ＭＳ Ｐゴシック" -> "mspゴシック").
constexpr std::array kSubstitutions{
    Substitution{"msゴシック", "IPAGothic"},  Substitution{"mspゴシック", "IPAPGothic"},
    Substitution{"msgothic", "IPAGothic"},    Substitution{"mspgothic", "IPAPGothic"},
    Substitution{"msuigothic", "IPAPGothic"}, Substitution{"ms明朝", "IPAMincho"},
    Substitution{"msp明朝", "IPAPMincho"},    Substitution{"msmincho", "IPAMincho"},
    Substitution{"mspmincho", "IPAPMincho"},
};

constexpr std::string_view kPreferredJapaneseFace = "IPAGothic";

#if VESKAR_HAVE_FONTCONFIG
std::optional<FaceLocation> locationOf(FcPattern* match) {
    FcChar8* file = nullptr;
    // The strings fontconfig returns point into the match pattern, so they are copied into the
    // FaceLocation before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) return std::nullopt;
    FaceLocation location;
    location.file = reinterpret_cast<const char*>(file);
    int index = 0;
    // A face without an index keeps index 0, the first face in the file.
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) location.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        location.family = reinterpret_cast<const char*>(family);
    return location;
}

// fontconfig always answers with some font; this says whether it is the one asked for.
bool hasFamily(FcPattern* match, std::string_view folded) {
    FcChar8* family = nullptr;
    // A match may list several family names; any of them, folded the same way, counts as the one
    // asked for.
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &family) == FcResultMatch; ++n)
        if (family != nullptr && foldFaceName(reinterpret_cast<const char*>(family)) == folded) return true;
    return false;
}

class FcPatternHandle {
public:
    explicit FcPatternHandle(FcPattern* pattern) : pattern_(pattern) {}
    ~FcPatternHandle() {
        if (pattern_ != nullptr) FcPatternDestroy(pattern_);
    }
    FcPatternHandle(const FcPatternHandle&) = delete;
    FcPatternHandle& operator=(const FcPatternHandle&) = delete;
    FcPattern* get() const { return pattern_; }

private:
    FcPattern* pattern_;
};

FcPattern* matchPattern(FcPattern* pattern) {
    // Config and default substitutions must run before FcFontMatch; the result is a new pattern
    // that the caller owns and wraps in FcPatternHandle.
    if (!FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return FcFontMatch(nullptr, pattern, &result);
}

#endif

int scaleToPixels(long fontUnits, int pixelSize, int unitsPerEm) {
    if (unitsPerEm <= 0) return 0;
    const long long scaled = static_cast<long long>(fontUnits) * pixelSize;
    // Rounds half up: 1434 units at 25 px with 2048 units per em is 35850, plus 1024, divided by
    // 2048, giving 18. A face reporting no units per em gives 0.
    return static_cast<int>((scaled + unitsPerEm / 2) / unitsPerEm);
}

} // namespace

std::optional<std::string_view> substituteFaceName(std::string_view utf8Name) {
    const std::string folded = foldFaceName(utf8Name);
    for (const auto& s : kSubstitutions)
        if (s.folded == folded) return s.family;
    return std::nullopt;
}

#if VESKAR_HAVE_FONTCONFIG
std::optional<FaceLocation> lookupFace(std::string_view utf8Family) {
    const std::string folded = foldFaceName(utf8Family);
    // A name of nothing but blanks finds nothing rather than whatever fontconfig offers by
    // default.
    if (folded.empty()) return std::nullopt;
    const std::string family(utf8Family);
    FcPatternHandle pattern(FcPatternCreate());
    if (pattern.get() == nullptr) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternHandle match(matchPattern(pattern.get()));
    // Without this check an unknown name would quietly get fontconfig's default face and the
    // substitute and warning in resolve would never be reached.
    if (match.get() == nullptr || !hasFamily(match.get(), folded)) return std::nullopt;
    return locationOf(match.get());
}

std::optional<FaceLocation> lookupJapaneseFace() {
    if (auto preferred = lookupFace(kPreferredJapaneseFace)) return preferred;
    FcPatternHandle pattern(FcPatternCreate());
    if (pattern.get() == nullptr) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternHandle match(matchPattern(pattern.get()));
    if (match.get() == nullptr) return std::nullopt;
    FcLangSet* langs = nullptr;
    // The match must actually claim Japanese; a fallback face that lacks it is treated as no face
    // at all.
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) != FcResultMatch ||
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual)
        return std::nullopt;
    return locationOf(match.get());
}
#else
// Without fontconfig (the browser build) the one face is the Japanese font
// file the host puts at kBundledFaceFile.
std::optional<FaceLocation> lookupFace(std::string_view utf8Family) {
    const std::string folded = foldFaceName(utf8Family);
    // Only the preferred face's name, folded, selects the bundled file; every other name is
    // reported missing, so resolve falls through to lookupJapaneseFace.
    if (folded.empty() || folded != foldFaceName(kPreferredJapaneseFace)) return std::nullopt;
    return lookupJapaneseFace();
}

std::optional<FaceLocation> lookupJapaneseFace() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kBundledFaceFile, ec)) return std::nullopt;
    return FaceLocation{kBundledFaceFile, 0, std::string(kPreferredJapaneseFace)};
}
#endif

// FreeType's handles live here so that the header needs no FreeType types.
struct FreeTypeFontSource::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

FreeTypeFontSource::FreeTypeFontSource() : ft_(new Library) {
    // A failed init leaves the library null; openFace then never opens a face, and metrics and
    // glyph return empty values.
    if (FT_Init_FreeType(&ft_->library) != 0) {
        ft_->library = nullptr;
        std::cerr << "veskar: FreeType could not be initialised; text will not be drawn\n";
    }
}

FreeTypeFontSource::FreeTypeFontSource(std::filesystem::path fontFile) : FreeTypeFontSource() {
    pinnedFile_ = std::move(fontFile);
    openFace(FaceLocation{*pinnedFile_, 0, {}});
}

FreeTypeFontSource::~FreeTypeFontSource() {
    if (ft_->face != nullptr) FT_Done_Face(ft_->face);
    if (ft_->library != nullptr) FT_Done_FreeType(ft_->library);
    delete ft_;
}

std::optional<FaceLocation> FreeTypeFontSource::currentFace() const {
    if (ft_->face == nullptr) return std::nullopt;
    return open_;
}

std::optional<FaceLocation> FreeTypeFontSource::resolve(const std::string& faceName) {
    // A pinned file answers every name directly, with no cache, lookup or warning.
    if (pinnedFile_) return FaceLocation{*pinnedFile_, 0, {}};
    // Results are cached even when they are empty, so a missing face is looked up and warned about
    // only once per name.
    if (auto known = resolved_.find(faceName); known != resolved_.end()) return known->second;

    const std::string utf8 = cp932ToUtf8(faceName);
    std::optional<FaceLocation> location = lookupFace(utf8);
    if (!location) {
        if (auto substitute = substituteFaceName(utf8)) location = lookupFace(*substitute);
    }
    if (!location) {
        location = lookupJapaneseFace();
        // A game that names no face simply gets the default one.
        if (warned_.insert(faceName).second && !(faceName.empty() && location)) {
            if (location)
                std::cerr << "veskar: font face \"" << utf8 << "\" is not installed; using \""
                          << location->family << "\" (" << location->file.string() << ")\n";
            else if (utf8.empty())
                std::cerr << "veskar: no Japanese font face is installed\n";
            else
                std::cerr << "veskar: font face \"" << utf8
                          << "\" is not installed, and no other Japanese face is\n";
        }
    }
    resolved_[faceName] = location;
    return location;
}

void FreeTypeFontSource::openFace(const std::optional<FaceLocation>& location) {
    // An unchanged location is skipped when its face is open or already failed to open, so a
    // broken file is not retried for every glyph.
    if (location == open_ && (ft_->face != nullptr || openFailed_)) return;
    if (ft_->face != nullptr) {
        FT_Done_Face(ft_->face);
        ft_->face = nullptr;
    }
    open_ = location;
    openFailed_ = false;
    // Zero never equals a clamped size, so the next applySize sets the size on the new face.
    sizeApplied_ = 0;
    if (!location || ft_->library == nullptr) return;
    if (FT_New_Face(ft_->library, location->file.c_str(), location->index, &ft_->face) != 0) {
        ft_->face = nullptr;
        openFailed_ = true;
        std::cerr << "veskar: cannot open font file " << location->file.string() << " as a font\n";
    }
}

void FreeTypeFontSource::selectFace(const std::string& faceName, int pixelSize, bool bold) {
    // Called before every glyph: only a new name costs a lookup.
    if (!haveSelection_ || faceName != selectedName_) {
        selectedName_ = faceName;
        haveSelection_ = true;
        openFace(resolve(faceName));
    }
    pixelSize_ = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    bold_ = bold;
}

void FreeTypeFontSource::applySize() {
    // FT_Set_Pixel_Sizes runs only when the size changed since the face was opened or last sized.
    if (ft_->face == nullptr || sizeApplied_ == pixelSize_) return;
    FT_Set_Pixel_Sizes(ft_->face, 0, static_cast<FT_UInt>(pixelSize_));
    sizeApplied_ = pixelSize_;
}

FontMetrics FreeTypeFontSource::metrics() {
    FontMetrics m;
    if (ft_->face == nullptr) return m;
    applySize();
    FT_Face face = ft_->face;
    // The Windows metrics the games were laid out with, where the face has them.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // usWinAscent and usWinDescent are used only when at least one is non-zero; both are positive
    // distances in font units.
    if (os2 != nullptr && os2->version != 0xFFFF && (os2->usWinAscent != 0 || os2->usWinDescent != 0)) {
        m.ascent = scaleToPixels(os2->usWinAscent, pixelSize_, face->units_per_EM);
        m.descent = scaleToPixels(os2->usWinDescent, pixelSize_, face->units_per_EM);
    } else if (FT_IS_SCALABLE(face)) {
        m.ascent = scaleToPixels(face->ascender, pixelSize_, face->units_per_EM);
        // FreeType's descender is negative below the baseline, so it is negated to give a positive
        // depth.
        m.descent = scaleToPixels(-face->descender, pixelSize_, face->units_per_EM);
    } else {
        // Bitmap-only faces give size metrics in 26.6 fixed point; adding 32 before shifting by 6
        // rounds to the nearest pixel.
        m.ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
        m.descent = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
    }
    m.height = m.ascent + m.descent;
    return m;
}

GlyphRaster FreeTypeFontSource::glyph(std::uint16_t code) {
    GlyphRaster raster;
    if (ft_->face == nullptr || code == 0) return raster;
    applySize();

    std::string bytes;
    // A code above 0xFF is a two-byte Shift-JIS pair, high byte first; a lower code is one byte.
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    const std::u32string text = decodeUtf8(cp932ToUtf8(bytes));
    // A code CP932 does not map draws as nothing rather than as a substitute.
    if (text.size() != 1 || text[0] == 0xFFFD || text[0] < 0x20) return raster;

    FT_Face face = ft_->face;
    const FT_UInt index = FT_Get_Char_Index(face, text[0]);
    if (index == 0) return raster;
    // No hinting and no embedded bitmaps: the same outline always gives the
    // same raster, whatever the system's font configuration says.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return raster;
    FT_GlyphSlot slot = face->glyph;
    if (bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
    // The advance is taken after emboldening, so bold text is spaced for its wider glyphs; 26.6
    // rounding turns 800 into 13.
    raster.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return raster;

    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit grey bitmaps with top-down rows at least a row wide are copied; anything else
    // keeps the advance but has no pixels.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr || bitmap.width == 0 ||
        bitmap.rows == 0 || bitmap.pitch < static_cast<int>(bitmap.width))
        return raster;
    // Levels are rescaled from 0..maxLevel to 0..64: with 256 greys, 255 gives (16320 + 127) / 255
    // = 64 and 128 gives 32.
    const int maxLevel = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    raster.width = static_cast<int>(bitmap.width);
    raster.height = static_cast<int>(bitmap.rows);
    raster.originX = slot->bitmap_left;
    raster.originY = slot->bitmap_top;
    raster.levels.resize(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        // Rows are stepped by pitch, which may be wider than the bitmap, so padding bytes at a
        // row's end are skipped.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < raster.width; ++x)
            raster.levels[static_cast<std::size_t>(y * raster.width + x)] =
                static_cast<std::uint8_t>((row[x] * 64 + maxLevel / 2) / maxLevel);
    }
    return raster;
}

} // namespace veskar
