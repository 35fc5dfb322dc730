#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/ui/RuntimePictures.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The font labels are set in unless told otherwise.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Whether a name may key an art file: a plain asset key that may also hold spaces
// (engine::io::IsAssetKey), never a path. Art names come from content, so they are keys only.
bool IsArtKey(std::string_view name);

// Draws a render list onto an SDL renderer: sprites as their art when the art folder has
// "<name>.png" (radial-filled ones cut to their fill; else a plain rounded box in a muted colour
// of its name, tinted by the widget's colour, with no text), labels as text, skeletons as faint boxes,
// particle systems as rings, lines as bands; clip rects and alpha blending. Under the developer switch
// (Options::showNames,
// `--show-names`) a box without art shows its name, a skeleton its animation's name and a board
// tile its mark.
// Screen pixels are multiplied by `scale` into the target's pixels. Glyph textures are cached
// by text, size and colour, art by name (misses too). Not copyable; owns its textures.
class SdlCanvas {
public:
    struct Options {
        float scale = 1.0f;
        std::filesystem::path artFolder;  // empty: placeholders only
        std::string fontPath = kDefaultFontPath;
        // Name tags on the boxes drawn for names without art (a developer switch).
        bool showNames = DefaultShowNames();
    };

    // What new canvases take for showNames: the run's `--show-names`, set once at start-up.
    static bool DefaultShowNames();
    static void SetDefaultShowNames(bool show);

    SdlCanvas(SDL_Renderer* renderer, Options options);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the target and draws the commands in order.
    void Draw(const std::vector<DrawCommand>& commands);
    float scale() const { return options_.scale; }

    // Cached entries, for the benchmark and tests.
    size_t glyphCacheSize() const { return glyphs_.size(); }
    // The art texture for a name, loading it on first ask; null when there is none.
    SDL_Texture* Art(const std::string& name);
    // The texture of a picture that arrived while running (ui::RuntimePictures); made again when
    // the picture under the name changes, null when there is none.
    SDL_Texture* RuntimeArt(const std::string& name);

private:
    struct Glyphs {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
    };
    using GlyphKey = std::tuple<std::string, int, uint32_t, int>;  // text, pixel size, rgb, outline

    void DrawCommandNow(const DrawCommand& cmd);
    void DrawBox(const DrawCommand& cmd, bool rounded);
    // The name centred in the command's box; a placeholder's tag (yieldToText) is left out where it
    // would cross a label's text, so that the text stays readable.
    void DrawNameTag(const DrawCommand& cmd, const std::string& name, bool yieldToText = false);
    void DrawLabel(const DrawCommand& cmd);
    void DrawRing(const DrawCommand& cmd);
    // A line renderer: a band of its width along its points.
    void DrawPolyline(const DrawCommand& cmd);
    // A sprite whose material draws a vertical gradient of its stops.
    void DrawGradient(const DrawCommand& cmd);
    // A radial-filled sprite: its art cut to the filled share of a full turn, else the filled
    // share of a thick ring.
    void DrawRadialFill(const DrawCommand& cmd);
    bool DrawRadialArt(const DrawCommand& cmd, float share);
    // The art texture for a command: "<atlas>_<name>", a picture that arrived while running, then
    // "<name>"; null when there is none.
    SDL_Texture* ArtOf(const DrawCommand& cmd);
    // The art for the command's name; `tint` multiplies it by the command's colour (alpha always).
    bool DrawArt(const DrawCommand& cmd, bool tint = true);
    // A skeleton's art ("<skeleton>_<animation>.png", else "<skeleton>.png") moved as its
    // animation's name says: an idle bob, a happy jump, a sad droop, appearing and leaving.
    bool DrawSkeletonArt(const DrawCommand& cmd);
    void SetClip(const DrawCommand& cmd, const PixelRect* within);
    const Glyphs* Text(const std::string& text, int pixelSize, Color color, int outline);
    TTF_Font* Font(int pixelSize, int outline);

    SDL_Renderer* renderer_;
    Options options_;
    bool fontFailed_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<GlyphKey, Glyphs> glyphs_;
    std::map<std::string, SDL_Texture*, std::less<>> art_;
    struct Runtime {
        std::weak_ptr<const ui::Picture> picture;
        SDL_Texture* texture = nullptr;
    };
    std::map<std::string, Runtime, std::less<>> runtime_;
    // The boxes of the labels with text in the list being drawn (design-screen pixels).
    std::vector<PixelRect> textRects_;
};

// Writes a renderer's current picture as PNG: to a temporary file beside the target, renamed
// into place, so a failed write never leaves half a file. False (logged) on failure.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file);

}  // namespace engine::render
