/*
 * Paints a list of draw commands through an SDL renderer, scaling design-screen pixels to output
 * pixels by one factor. Each frame starts with a clear and a note of where labels will show, then
 * the commands are painted in list order, since later ones cover earlier ones. A command that can
 * have art looks it up first and falls back to a placeholder shape. Fonts, rendered text and
 * pictures are cached across frames; cached textures are shared between commands, so a draw sets
 * tint and opacity anew. Presenting the frame is left to the caller, and a separate function saves
 * the renderer's current picture as PNG.
 */
#include "engine/render/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"

namespace engine::render {

namespace {

// Glyph textures kept at most; the cache starts over beyond it (labels whose text changes every
// frame would otherwise grow it without end).
constexpr size_t kMaxGlyphEntries = 1024;
// Corner radius of placeholder boxes in screen pixels, and the name tag's type size.
constexpr float kCornerRadius = 10.0f;
// In design pixels: DrawNameTag multiplies it by the canvas scale and never goes below 8.
constexpr float kNameTagSize = 13.0f;
const SDL_Color kBackground{24, 26, 34, 255};
// One flag for the whole process, reached through the two static methods below. Drawing itself
// tests options_.showNames, not this flag.
bool gShowNames = false;
// Below this window scale the half-size art is drawn.
constexpr float kHalfSizeBelow = 0.75f;

// Clamps before rounding, because a colour multiplied past 1 would otherwise wrap in the narrowing
// cast. 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Design pixels in, output pixels out: x 100 and width 40 at scale 0.5 become 50 and 20. Drawing
// code must pass through here once and not scale the result again.
SDL_FRect Scaled(const PixelRect& r, float s) {
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

// Fills a rectangle with rounded corners by rows of the corner arcs and one middle block.
void FillRounded(SDL_Renderer* renderer, const SDL_FRect& r, float radius) {
    // Corners can't take more than half of either side: a 30 by 12 box asked for radius 10 gets 6,
    // so the top and bottom arcs meet without crossing.
    radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
    if (radius < 1.0f) {
        SDL_RenderFillRectF(renderer, &r);
        return;
    }
    // A fractional radius still needs its last partial row: 7.5 gives 8 rows, the last one 0.5
    // high. Rows and middle block don't overlap, so a translucent colour is blended only once per
    // spot.
    const int rows = static_cast<int>(std::ceil(radius));
    for (int i = 0; i < rows; ++i) {
        // Measured at the row's middle. With radius 10, row 0 has dy 9.5 and an inset of about
        // 6.9, while row 9 has dy 0.5 and an inset near 0, which traces the quarter circle.
        const float dy = radius - (static_cast<float>(i) + 0.5f);
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        const float h = std::min(1.0f, radius - static_cast<float>(i));
        const SDL_FRect top{r.x + inset, r.y + static_cast<float>(i), r.w - 2.0f * inset, h};
        const SDL_FRect bottom{r.x + inset, r.y + r.h - static_cast<float>(i) - h, r.w - 2.0f * inset, h};
        SDL_RenderFillRectF(renderer, &top);
        SDL_RenderFillRectF(renderer, &bottom);
    }
    const SDL_FRect middle{r.x, r.y + radius, r.w, r.h - 2.0f * radius};
    if (middle.h > 0.0f) SDL_RenderFillRectF(renderer, &middle);
}

// Black or white, whichever reads better on a colour.
SDL_Color ContrastTo(Color c) {
    // Weighted by how bright the eye finds each channel: pure yellow gives 0.886 and takes dark
    // ink, pure red gives 0.299 and takes light ink. Alpha plays no part.
    const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return luminance > 0.55f ? SDL_Color{20, 20, 24, 255} : SDL_Color{245, 245, 245, 255};
}

// A placeholder's own colour, from its name: a muted hue (so white text on it reads), the same
// for the same name in every run, then tinted by the widget's colour.
Color PlaceholderColor(const std::string& name, Color tint) {
    // An FNV-1a hash written out here, because std::hash promises no particular values across
    // library implementations. The cast to unsigned char keeps bytes above 127 the same whether or
    // not char is signed.
    uint32_t hash = 2166136261u;
    for (const char ch : name)
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    // HSV to RGB, with the hue as a sector number from 0 up to but not including 6. A hash
    // remainder of 90 gives hue 1.5, so chroma 0.279 and x 0.1395 land in case 1 and the colour
    // comes out near (0.48, 0.62, 0.34).
    const float hue = static_cast<float>(hash % 360u) / 60.0f;
    const float saturation = 0.45f;
    const float value = 0.62f;
    const float chroma = value * saturation;
    const float x = chroma * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    switch (static_cast<int>(hue)) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    // Lifts the three channels equally, so the strongest ends at 0.62 and the weakest at 0.341
    // before the tint.
    const float m = value - chroma;
    return Color{r + m, g + m, b + m, 1.0f} * tint;
}

}  // namespace

bool SdlCanvas::DefaultShowNames() {
    return gShowNames;
}

void SdlCanvas::SetDefaultShowNames(bool show) {
    gShowNames = show;
}

bool IsArtKey(std::string_view name) {
    // Art builds a file path from the name, so it asks this before it touches its cache or the
    // disk. A name that fails is treated as having no art.
    return io::IsAssetKey(name, /*allowSpaces=*/true);
}

// The renderer is borrowed: the destructor frees the textures made from it but not the renderer
// itself.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer, Options options)
    : renderer_(renderer), options_(std::move(options)) {
    // The scale is also a divisor in DrawNameTag, so zero or less is replaced before anything uses
    // it.
    if (options_.scale <= 0.0f) options_.scale = 1.0f;
    // A text library that is already running is reused. If it can't start, fontFailed_ makes Font
    // return null from then on: labels and name tags are left out while shapes and art still draw.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("render: the text library did not start: ", TTF_GetError());
        fontFailed_ = true;
    }
    IMG_Init(IMG_INIT_PNG);
}

// Must run while the renderer and the text library are still alive, since destroying an SDL
// renderer also frees its textures. Art and runtime entries may hold null for a picture that could
// not be made, hence the tests; Text stores an entry only once its texture exists.
SdlCanvas::~SdlCanvas() {
    for (auto& [key, g] : glyphs_)
        SDL_DestroyTexture(g.texture);
    for (auto& [name, texture] : art_)
        if (texture) SDL_DestroyTexture(texture);
    for (auto& [name, entry] : runtime_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
}

// Returns a font owned by the cache, or null. The outline is a setting of the font object itself,
// so each pair of size and outline gets its own instance; sharing one would change the plain text
// too.
TTF_Font* SdlCanvas::Font(int pixelSize, int outline) {
    if (fontFailed_) return nullptr;
    // Clamped before the key is made, so requests for 600 and 700 share the one entry at 512.
    pixelSize = std::clamp(pixelSize, 4, 512);
    const auto key = std::make_pair(pixelSize, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(options_.fontPath.c_str(), pixelSize);
    if (!font) {
        Log::Error("render: cannot open the font ", options_.fontPath, ": ", TTF_GetError(),
                   "; labels are not drawn");
        // The first failure is final for this canvas: later calls return at the top, so the error
        // is logged once and not for each label in each frame.
        fontFailed_ = true;
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

// Returns cached glyphs, or null when there is nothing to draw. The colour is part of the key
// because it is baked into the pixels, but alpha is not: callers set it on the texture, so a label
// that fades reuses one entry. The pointer is owned by the cache and holds until Draw empties it
// at the start of a later frame.
const SdlCanvas::Glyphs* SdlCanvas::Text(const std::string& text, int pixelSize, Color color, int outline) {
    if (text.empty()) return nullptr;
    const SDL_Color c = ToSdl(color);
    // Packs the colour as 0xRRGGBB: red 255, green 128, blue 0 becomes 0xFF8000.
    const uint32_t rgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    GlyphKey key{text, pixelSize, rgb, outline};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* font = Font(pixelSize, outline);
    if (!font) return nullptr;
    // A wrap width of 0 breaks lines only at newlines, so text of several lines still makes a
    // single texture. It is rendered opaque because opacity is applied when drawing.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {c.r, c.g, c.b, 255}, 0);
    if (!surface) return nullptr;
    Glyphs g;
    g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    g.w = surface->w;
    g.h = surface->h;
    SDL_FreeSurface(surface);
    // Failures are not cached, so the next draw of the same text tries again.
    if (!g.texture) return nullptr;
    SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
    return &glyphs_.emplace(std::move(key), g).first->second;
}

// Looks up a picture file by name and remembers the result, null included, so a missing file is
// not searched for on each frame. A file added later is therefore not picked up by this canvas
// once its name has been asked for.
SDL_Texture* SdlCanvas::Art(const std::string& name) {
    if (options_.artFolder.empty() || !IsArtKey(name)) return nullptr;
    if (auto it = art_.find(name); it != art_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    // A small window takes the half-size copy ("tex.sd") where there is one: a quarter of the
    // pixels to read for a picture shown at most at 0.75 of its full size.
    std::error_code ec;
    auto file = options_.artFolder / (name + ".png");
    // Exactly 0.75 still takes the full-size file. The cache is keyed by the name alone, so this
    // choice is made once per name. The error_code overloads report a missing folder as "no file"
    // where the others could throw.
    if (options_.scale < kHalfSizeBelow) {
        auto half = options_.artFolder / "tex.sd" / (name + ".png");
        if (std::filesystem::is_regular_file(half, ec)) file = std::move(half);
    }
    if (std::filesystem::is_regular_file(file, ec)) {
        texture = IMG_LoadTexture(renderer_, file.string().c_str());
        if (!texture)
            Log::Warning("render: art ", file.string(), " could not be read (", IMG_GetError(),
                         "); drawing its placeholder");
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // Stored even when null; without that a placeholder's name would go back to the disk each time
    // it is drawn.
    art_.emplace(name, texture);
    return texture;
}

// Textures for pictures held in memory, which can be replaced or withdrawn under the same name.
// The current picture is looked up on each call: a withdrawn one drops its texture, a replaced one
// gets a new texture, an unchanged one reuses what is cached.
SDL_Texture* SdlCanvas::RuntimeArt(const std::string& name) {
    const std::shared_ptr<const ui::Picture> picture = ui::RuntimePictures::Find(name);
    auto it = runtime_.find(name);
    if (!picture) {
        if (it != runtime_.end()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            runtime_.erase(it);
        }
        return nullptr;
    }
    // The cache holds a weak reference, so it doesn't keep the pixels alive. An expired reference
    // locks to null and can't equal the new picture, even if that one was allocated at the same
    // address.
    if (it != runtime_.end() && it->second.picture.lock() == picture) return it->second.texture;
    if (it != runtime_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             picture->width, picture->height);
    if (texture) {
        // The row length is width times 4: four bytes per pixel in the order R, G, B, A and no
        // padding between rows. The buffer must hold width * height * 4 bytes.
        SDL_UpdateTexture(texture, nullptr, picture->rgba.data(), picture->width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A null texture is stored with its picture too, so a failed creation is not repeated until
    // the picture changes.
    runtime_[name] = Runtime{picture, texture};
    return texture;
}

// Sets the renderer's clip to the command's clip, to "within", or to their overlap when both are
// given. The clip is renderer state that outlives the call, so with neither given it has to be
// cleared explicitly.
void SdlCanvas::SetClip(const DrawCommand& cmd, const PixelRect* within) {
    PixelRect clip;
    bool any = false;
    if (cmd.clipped) {
        clip = cmd.clip;
        any = true;
    }
    if (within) {
        clip = any ? clip.Intersect(*within) : *within;
        any = true;
    }
    if (!any) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float s = options_.scale;
    // Edges round outward so partly covered pixels are kept: x 10.5 and width 20 at scale 0.5 span
    // 5.25 to 15.25, which becomes 5 to 16. Rounding the width on its own could lose the last
    // column.
    const int x0 = static_cast<int>(std::floor(clip.x * s));
    const int y0 = static_cast<int>(std::floor(clip.y * s));
    const int x1 = static_cast<int>(std::ceil(clip.right() * s));
    const int y1 = static_cast<int>(std::ceil(clip.bottom() * s));
    // An empty clip rect would mean "no clipping" to SDL; keep one pixel off-screen instead.
    const SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::Draw(const std::vector<DrawCommand>& commands) {
    // Trimmed between frames only, so glyphs fetched during a frame stay valid for it.
    if (glyphs_.size() >= kMaxGlyphEntries) {
        // The textures are plain SDL handles, so clearing the map alone would leak them. The count
        // may pass the limit within a frame and is only checked here.
        for (auto& [key, g] : glyphs_)
            SDL_DestroyTexture(g.texture);
        glyphs_.clear();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderClear(renderer_);
    // Collected before anything is drawn, because a label can come after the box whose name tag
    // must yield to it. Invisible and empty labels don't count, and clipped ones count only for
    // the part that shows.
    textRects_.clear();
    for (const auto& cmd : commands)
        if (cmd.kind == DrawKind::Label && !cmd.text.empty() && cmd.color.a > 0.0f)
            textRects_.push_back(cmd.clipped ? cmd.rect.Intersect(cmd.clip) : cmd.rect);
    // A label may have an empty rect and still draw, since its size comes from the rendered text
    // and the rect only places it.
    for (const auto& cmd : commands)
        if (!cmd.rect.empty() || cmd.kind == DrawKind::Label) DrawCommandNow(cmd);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Paints one command under its own clip, so a clip left by the previous command can't leak into
// it. Where a kind has art, the art function returns false to ask for the placeholder.
void SdlCanvas::DrawCommandNow(const DrawCommand& cmd) {
    SetClip(cmd, nullptr);
    switch (cmd.kind) {
        case DrawKind::SpriteBox:
        case DrawKind::Texture: {
            // The gradient is tested first, so a command that has one ignores its radial flag and
            // its art.
            if (!cmd.gradient.empty()) {
                DrawGradient(cmd);
                return;
            }
            if (cmd.radial) {
                DrawRadialFill(cmd);
                return;
            }
            if (DrawArt(cmd)) return;
            // A copy, because the name tag picks its ink from the command's colour and must
            // contrast with the placeholder's colour, not with the tint.
            DrawCommand box = cmd;
            box.color = PlaceholderColor(cmd.name, cmd.color);
            DrawBox(box, cmd.kind == DrawKind::SpriteBox);
            if (options_.showNames) DrawNameTag(box, cmd.name, true);
            return;
        }
        case DrawKind::SkeletonBox: {
            if (DrawSkeletonArt(cmd)) return;
            // Only the box is made faint. The name tag below gets the original command, so its
            // text keeps the full alpha.
            DrawCommand faint = cmd;
            faint.color.a *= 0.45f;
            DrawBox(faint, true);
            if (options_.showNames) DrawNameTag(cmd, cmd.name, true);
            return;
        }
        case DrawKind::Ring:
            // An effect's art grows and fades as the ring would.
            if (!cmd.name.empty() && DrawArt(cmd, /*tint=*/false)) return;
            DrawRing(cmd);
            return;
        case DrawKind::Tile:
            // A tile's colour is its look without art: its art is drawn as it is, only faded.
            if (!cmd.name.empty() && DrawArt(cmd, /*tint=*/false)) return;
            DrawBox(cmd, true);
            if (options_.showNames) DrawNameTag(cmd, cmd.text);
            return;
        case DrawKind::Label:
            DrawLabel(cmd);
            return;
        case DrawKind::Polyline:
            DrawPolyline(cmd);
            return;
    }
}

// Goes from the most specific source to the least. Atlas "ui" with name "star" tries the file
// "ui_star.png", then a runtime picture "star", then the file "star.png". Null means none was
// found.
SDL_Texture* SdlCanvas::ArtOf(const DrawCommand& cmd) {
    SDL_Texture* texture = nullptr;
    if (cmd.kind == DrawKind::SpriteBox && !cmd.atlas.empty()) texture = Art(cmd.atlas + "_" + cmd.name);
    if (!texture) texture = RuntimeArt(cmd.name);
    if (!texture) texture = Art(cmd.name);
    return texture;
}

// Returns false only when there is no picture. Colour and alpha are set on both paths because they
// stay on the shared texture, and the last command to use it may have left others.
bool SdlCanvas::DrawArt(const DrawCommand& cmd, bool tint) {
    SDL_Texture* texture = ArtOf(cmd);
    if (!texture) return false;
    const SDL_Color c = ToSdl(cmd.color);
    if (tint)
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    else
        SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect dst = Scaled(cmd.rect, options_.scale);
    // The fill runs from the left edge: a picture 200 wide at 0.25 covers the first 50.
    dst.w *= std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

namespace {

// How a skeleton's art moves in its animation, by the animation's name.
enum class Motion { Bob, Jump, Droop, Appear, Leave };

// Matches parts of the name, case-sensitively, and the first hit wins, so the order matters.
// "disappear" contains "appear" and must be caught as Leave first; "start_loop" reaches the "loop"
// test before "start" and bobs. "in" has to match whole, since it also occurs inside words such as
// "spin".
Motion MotionOf(std::string_view animation) {
    const auto has = [animation](std::string_view word) {
        return animation.find(word) != std::string_view::npos;
    };
    if (has("out") || has("end") || has("leave") || has("close") || has("back") || has("disappear"))
        return Motion::Leave;
    if (has("fail") || has("sad") || has("uneasy") || has("droop") || has("angry") || has("defense"))
        return Motion::Droop;
    if (has("happy") || has("jump") || has("clear") || has("win") || has("eat") || has("star_full"))
        return Motion::Jump;
    if (has("idle") || has("stand") || has("loop")) return Motion::Bob;
    if (has("appear") || has("intro") || has("start") || has("open") || animation == "in")
        return Motion::Appear;
    return Motion::Bob;
}

}  // namespace

bool SdlCanvas::DrawSkeletonArt(const DrawCommand& cmd) {
    if (cmd.skeleton.empty()) return false;
    SDL_Texture* texture = nullptr;
    // A picture for this very animation comes before the general one: skeleton "cat" playing
    // "idle" tries "cat_idle", then "cat".
    if (!cmd.name.empty()) texture = Art(cmd.skeleton + "_" + cmd.name);
    if (!texture) texture = Art(cmd.skeleton);
    if (!texture) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return false;
    const SDL_FRect box = Scaled(cmd.rect, options_.scale);
    // The picture keeps its shape inside the skeleton's box, standing on its bottom edge.
    const float fit = std::min(box.w / static_cast<float>(tw), box.h / static_cast<float>(th));
    float w = static_cast<float>(tw) * fit, h = static_cast<float>(th) * fit;
    // Progress through the cycle, 0 to 1. A duration of 0 means nothing plays and would divide by
    // zero, so the pose stays at the start.
    const float p = cmd.animationDuration > 0.0f
                        ? std::clamp(cmd.animationTime / cmd.animationDuration, 0.0f, 1.0f)
                        : 0.0f;
    float dy = 0.0f, sx = 1.0f, sy = 1.0f, alpha = 1.0f, shade = 1.0f;
    switch (MotionOf(cmd.name)) {
        case Motion::Bob:
            // A full sine wave is zero at both ends of the cycle, so a loop repeats without a
            // jerk. At p 0.25 the picture is 4% of its height up (negative is up) and stretched by
            // 2%.
            dy = -std::sin(2.0f * kPi * p) * 0.04f * h;
            sy = 1.0f + 0.02f * std::sin(2.0f * kPi * p);
            break;
        case Motion::Jump: {
            // Half a sine wave: on the ground at p 0 and 1, highest at 0.5. The squash is
            // strongest on the ground (1.06 wide, 0.94 high) and gone at the top.
            const float up = std::sin(kPi * p);
            dy = -up * 0.18f * h;
            sx = 1.0f + 0.06f * (1.0f - up);
            sy = 1.0f - 0.06f * (1.0f - up);
            break;
        }
        // A fixed pose that doesn't depend on p: lower, flatter, a little wider and darker.
        case Motion::Droop:
            dy = 0.05f * h;
            sy = 0.9f;
            sx = 1.04f;
            shade = 0.75f;
            break;
        case Motion::Appear:
            // Full size is reached at p 0.625 and full opacity at 0.4, so the rest of the
            // animation shows the picture at rest.
            sx = sy = 0.3f + 0.7f * std::min(1.0f, p * 1.6f);
            alpha = std::min(1.0f, p * 2.0f + 0.2f);
            break;
        case Motion::Leave:
            // Ends at 40% of the size and fully transparent, so it is gone when the cycle ends.
            sx = sy = 1.0f - 0.6f * p;
            alpha = 1.0f - p;
            break;
    }
    w *= sx;
    h *= sy;
    // Placed from the box's bottom using the stretched height, so squashing lowers the top while
    // the feet stay put; dy then moves the whole picture.
    const SDL_FRect dst{box.x + (box.w - w) * 0.5f, box.y + box.h - h + dy, w, h};
    const SDL_Color c = ToSdl(cmd.color);
    // The modulation carries only the pose's darkening, 0.75 giving 191. Of the command's colour
    // just the alpha is used, so the art keeps its own hues.
    const auto shaded = static_cast<Uint8>(std::lround(255.0f * shade));
    SDL_SetTextureColorMod(texture, shaded, shaded, shaded);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::lround(c.a * alpha)));
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    return true;
}

void SdlCanvas::DrawBox(const DrawCommand& cmd, bool rounded) {
    SDL_FRect r = Scaled(cmd.rect, options_.scale);
    // Narrowed before the rim is worked out, so a partly filled box still has a rim on all four
    // sides.
    r.w *= std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float radius = rounded ? kCornerRadius * options_.scale : 0.0f;
    const SDL_Color c = ToSdl(cmd.color);
    // A darker rim, then the face inset by one and a half screen pixels.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 0.6f), static_cast<Uint8>(c.g * 0.6f),
                           static_cast<Uint8>(c.b * 0.6f), c.a);
    FillRounded(renderer_, r, radius);
    // At most a quarter of either side, so the face keeps at least half the box: at scale 1 a box
    // 4 pixels wide gets a rim of 1 and a face of 2.
    const float rim = std::min({1.5f * options_.scale, r.w * 0.25f, r.h * 0.25f});
    const SDL_FRect face{r.x + rim, r.y + rim, r.w - 2.0f * rim, r.h - 2.0f * rim};
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // The inner radius is smaller by the rim, 10 becoming 8.5 at scale 1, which keeps the rim
    // equally wide around the corners.
    FillRounded(renderer_, face, std::max(0.0f, radius - rim));
}

// Centres a name on a box, cut to the box. With yieldToText the tag is dropped entirely if it
// would overlap a label recorded for this frame, whichever of the two is drawn first.
void SdlCanvas::DrawNameTag(const DrawCommand& cmd, const std::string& name, bool yieldToText) {
    if (name.empty()) return;
    const int size = std::max(8, static_cast<int>(std::lround(kNameTagSize * options_.scale)));
    const SDL_Color ink = ContrastTo(cmd.color);
    const Glyphs* g = Text(name, size, {ink.r / 255.0f, ink.g / 255.0f, ink.b / 255.0f, 1.0f}, 0);
    if (!g) return;
    if (yieldToText && options_.scale > 0.0f) {
        // Glyph sizes are in output pixels and textRects_ in design pixels, so they are divided by
        // the scale first: 60 pixels at scale 0.5 cover 120. The cap at the box's size matches the
        // clip set below.
        const float w = std::min(cmd.rect.w, static_cast<float>(g->w) / options_.scale);
        const float h = std::min(cmd.rect.h, static_cast<float>(g->h) / options_.scale);
        const PixelRect tag{cmd.rect.x + (cmd.rect.w - w) * 0.5f, cmd.rect.y + (cmd.rect.h - h) * 0.5f, w, h};
        for (const PixelRect& text : textRects_)
            if (!tag.Intersect(text).empty()) return;
    }
    SetClip(cmd, &cmd.rect);
    const SDL_FRect box = Scaled(cmd.rect, options_.scale);
    const SDL_FRect dst{box.x + (box.w - static_cast<float>(g->w)) * 0.5f,
                        box.y + (box.h - static_cast<float>(g->h)) * 0.5f, static_cast<float>(g->w),
                        static_cast<float>(g->h)};
    SDL_SetTextureAlphaMod(g->texture, ToByte(cmd.color.a));
    SDL_RenderCopyF(renderer_, g->texture, nullptr, &dst);
    // Puts the command's own clip back after the narrower one used for the tag.
    SetClip(cmd, nullptr);
}

void SdlCanvas::DrawLabel(const DrawCommand& cmd) {
    // Text is rendered at its final size and copied unscaled, which keeps it sharp: size 30 at
    // scale 0.5 is rendered at 15. The floor of 4 also covers a font size of 0.
    const int size =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(cmd.fontSize) * options_.scale)));
    const Glyphs* g = Text(cmd.text, size, cmd.color, 0);
    if (!g) return;
    const SDL_FRect box = Scaled(cmd.rect, options_.scale);
    const SDL_FRect dst = cmd.upperLeft
                              ? SDL_FRect{box.x, box.y, static_cast<float>(g->w), static_cast<float>(g->h)}
                              : SDL_FRect{box.x + (box.w - static_cast<float>(g->w)) * 0.5f,
                                          box.y + (box.h - static_cast<float>(g->h)) * 0.5f,
                                          static_cast<float>(g->w), static_cast<float>(g->h)};
    if (cmd.outline) {
        const int outline = std::max(1, static_cast<int>(std::lround(options_.scale)));
        // Drawn first so the text lies on top. An outlined rendering is larger by the outline on
        // each side, so it starts that much further up and left to line up. The text's glyphs are
        // held across this second Text call, so the cache must not move its entries when one is
        // added.
        if (const Glyphs* o = Text(cmd.text, size, cmd.outlineColor, outline)) {
            const SDL_FRect around{dst.x - static_cast<float>(outline), dst.y - static_cast<float>(outline),
                                   static_cast<float>(o->w), static_cast<float>(o->h)};
            SDL_SetTextureAlphaMod(o->texture, ToByte(cmd.outlineColor.a));
            SDL_RenderCopyF(renderer_, o->texture, nullptr, &around);
        }
    }
    SDL_SetTextureAlphaMod(g->texture, ToByte(cmd.color.a));
    SDL_RenderCopyF(renderer_, g->texture, nullptr, &dst);
}

void SdlCanvas::DrawRing(const DrawCommand& cmd) {
    const SDL_FRect r = Scaled(cmd.rect, options_.scale);
    const float cx = r.x + r.w * 0.5f;
    const float cy = r.y + r.h * 0.5f;
    // Half the shorter side, so the ring stays a circle inside a rect that isn't square.
    const float radius = std::min(r.w, r.h) * 0.5f;
    const SDL_Color c = ToSdl(cmd.color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    constexpr int kSegments = 40;
    // One point more than there are segments: the last repeats the first and closes the ring.
    SDL_FPoint points[kSegments + 1];
    const float thickness = std::max(2.0f, 3.0f * options_.scale);
    // Thickness is built from circles one pixel apart: at scale 1 the insets are 0, 1 and 2. The
    // radius test stops a tiny ring before its circles would turn inside out.
    for (float inset = 0.0f; inset < thickness && inset < radius; inset += 1.0f) {
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
            points[i] = {cx + (radius - inset) * std::cos(a), cy + (radius - inset) * std::sin(a)};
        }
        SDL_RenderDrawLinesF(renderer_, points, kSegments + 1);
    }
}

void SdlCanvas::DrawPolyline(const DrawCommand& cmd) {
    if (cmd.points.size() < 2) return;
    const float s = options_.scale;
    // At least half a pixel to either side, so a very thin line still shows about one pixel wide.
    const float half = std::max(0.5f, cmd.width * s * 0.5f);
    const SDL_Color c = ToSdl(cmd.color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((cmd.points.size() - 1) * 6);
    // One quad per segment, two triangles, across the segment's normal.
    for (size_t i = 0; i + 1 < cmd.points.size(); ++i) {
        const float x0 = cmd.points[i].x * s, y0 = cmd.points[i].y * s;
        const float x1 = cmd.points[i + 1].x * s, y1 = cmd.points[i + 1].y * s;
        const float length = std::hypot(x1 - x0, y1 - y0);
        // Two equal points have no direction and would divide by zero below, so that segment is
        // skipped.
        if (length <= 0.0f) continue;
        // The direction turned by 90 degrees and stretched to half the width: from (0,0) to (10,0)
        // with half 2 it is (0,2), so the band runs from y -2 to y 2.
        const float nx = -(y1 - y0) / length * half, ny = (x1 - x0) / length * half;
        const SDL_FPoint quad[4] = {
            {x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices.push_back({quad[k], c, {0.0f, 0.0f}});
    }
    if (!vertices.empty())
        SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                           0);
}

void SdlCanvas::DrawGradient(const DrawCommand& cmd) {
    const SDL_FRect r = Scaled(cmd.rect, options_.scale);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Bands between evenly spread stops, each a quad whose corners take their stop's colour.
    const size_t stops = cmd.gradient.size();
    // A single colour has no band, and the divisions by stops - 1 below would be by zero. The list
    // must not be empty, which DrawCommandNow checks before calling.
    if (stops == 1) {
        const SDL_Color c = ToSdl(cmd.gradient.front());
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((stops - 1) * 6);
    for (size_t i = 0; i + 1 < stops; ++i) {
        // With 3 stops and a height of 100 the bands are 0 to 50 and 50 to 100. Neighbouring bands
        // share a stop's position and colour, so no seam shows.
        const float y0 = r.y + r.h * static_cast<float>(i) / static_cast<float>(stops - 1);
        const float y1 = r.y + r.h * static_cast<float>(i + 1) / static_cast<float>(stops - 1);
        const SDL_Color top = ToSdl(cmd.gradient[i]);
        const SDL_Color bottom = ToSdl(cmd.gradient[i + 1]);
        const SDL_Vertex quad[4] = {{{r.x, y0}, top, {0.0f, 0.0f}},
                                    {{r.x + r.w, y0}, top, {0.0f, 0.0f}},
                                    {{r.x + r.w, y1}, bottom, {0.0f, 0.0f}},
                                    {{r.x, y1}, bottom, {0.0f, 0.0f}}};
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices.push_back(quad[k]);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

namespace {

// Where a ray from the box's centre at angle a leaves the box, as a share of the box (0..1 each).
SDL_FPoint EdgeOfBox(float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    // The longer component is stretched to half the box. At 45 degrees both are 0.707, so reach is
    // 0.707 and the point is the corner (1, 1). Cosine and sine are never both zero, so the
    // division holds.
    const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

// Returns false only when there is no picture, which makes DrawRadialFill draw its arc. The share
// must already be within 0 to 1.
bool SdlCanvas::DrawRadialArt(const DrawCommand& cmd, float share) {
    SDL_Texture* texture = ArtOf(cmd);
    if (!texture) return false;
    const SDL_FRect r = Scaled(cmd.rect, options_.scale);
    // The picture cut to the filled sector: a fan from the centre to the box's edge, starting at
    // the top (12 o'clock) and turning clockwise (counter-clockwise when inverted). The box's
    // corners the sector passes are points of the fan, so its edge follows the box exactly.
    const float direction = cmd.invert ? -1.0f : 1.0f;
    const float start = -0.5f * kPi;
    const float sweep = 2.0f * kPi * share;
    std::vector<float> turns;  // angles past the start, 0..sweep
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i)
        turns.push_back(sweep * static_cast<float>(i) / kSteps);
    for (int corner = 0; corner < 4; ++corner) {
        // The corners lie at 45 degrees past each quarter turn from the top, either way round.
        const float turn = 0.25f * kPi + 0.5f * kPi * static_cast<float>(corner);
        // A share of 0.25 sweeps 90 degrees and passes only the corner at 45. Without that point
        // the fan would cut straight across the corner.
        if (turn < sweep) turns.push_back(turn);
    }
    // The corners were added after the even steps, and the triangles below join neighbours, so the
    // angles must be in order.
    std::sort(turns.begin(), turns.end());
    // The tint and alpha travel in the vertices.
    const SDL_Color c = ToSdl(cmd.color);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // One position serves both as the place in the box and as the place in the picture, so the
    // part shown is not shifted or stretched as the share grows.
    const auto vertex = [&](SDL_FPoint at) {
        return SDL_Vertex{{r.x + at.x * r.w, r.y + at.y * r.h}, c, at};
    };
    const SDL_Vertex centre = vertex({0.5f, 0.5f});
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(turns.size() * 3);
    for (size_t i = 0; i + 1 < turns.size(); ++i) {
        // A corner can coincide with an even step, as 45 degrees does with step 6 of 48 at a full
        // turn; the empty triangle between them is skipped.
        if (turns[i + 1] - turns[i] <= 0.0f) continue;
        vertices.push_back(centre);
        vertices.push_back(vertex(EdgeOfBox(start + direction * turns[i])));
        vertices.push_back(vertex(EdgeOfBox(start + direction * turns[i + 1])));
    }
    if (!vertices.empty())
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                           0);
    return true;
}

void SdlCanvas::DrawRadialFill(const DrawCommand& cmd) {
    const float share = std::clamp(cmd.fillAmount, 0.0f, 1.0f);
    // Stops here because the arc below draws at least one segment.
    if (share <= 0.0f) return;
    if (DrawRadialArt(cmd, share)) return;
    const SDL_FRect r = Scaled(cmd.rect, options_.scale);
    const float cx = r.x + r.w * 0.5f;
    const float cy = r.y + r.h * 0.5f;
    const float radius = std::min(r.w, r.h) * 0.5f;
    const SDL_Color c = ToSdl(PlaceholderColor(cmd.name, cmd.color));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    constexpr int kSegments = 96;
    // Fewer segments for a shorter arc: a share of 0.25 uses 24. The share is at most 1, so the
    // points fit the array.
    const int segments = std::max(1, static_cast<int>(std::lround(kSegments * share)));
    // From the top (12 o'clock); screen y grows downward, so clockwise is a growing angle.
    const float direction = cmd.invert ? -1.0f : 1.0f;
    SDL_FPoint points[kSegments + 1];
    const float thickness = std::max(3.0f, radius * 0.22f);
    // Passes are 0.75 pixels apart, closer than a pixel, so the band fills in. At radius 100 it is
    // 22 thick.
    for (float inset = 0.0f; inset < thickness && inset < radius; inset += 0.75f) {
        for (int i = 0; i <= segments; ++i) {
            // Steps are a fraction of the share, so the arc ends exactly at it even though the
            // segment count was rounded.
            const float a = -0.5f * kPi + direction * 2.0f * kPi * share * static_cast<float>(i) / segments;
            points[i] = {cx + (radius - inset) * std::cos(a), cy + (radius - inset) * std::sin(a)};
        }
        SDL_RenderDrawLinesF(renderer_, points, segments + 1);
    }
}

// Saves what the renderer currently holds, at its output size, and returns whether the file is in
// place. Call it after drawing and before presenting, since SDL doesn't keep the back buffer's
// content valid after a present.
bool SaveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("screenshot: no picture to write to ", file.string());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("screenshot: ", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                   surface->pitch) == 0;
    if (!ok) Log::Error("screenshot: cannot read the picture: ", SDL_GetError());
    std::filesystem::path temp = file;
    // The PNG is written beside the target, "shot.png" as "shot.png.part", and renamed when
    // complete, so a failed write doesn't leave half a picture under the final name. Being in the
    // same folder keeps the rename within one file system.
    temp += ".part";
    if (ok) {
        IMG_Init(IMG_INIT_PNG);
        ok = IMG_SavePNG(surface, temp.string().c_str()) == 0;
        if (!ok) Log::Error("screenshot: cannot write ", file.string(), ": ", IMG_GetError());
    }
    // Freed whether or not reading and writing worked, before the file is moved.
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            Log::Error("screenshot: cannot move the picture into ", file.string(), ": ", ec.message());
            ok = false;
        }
    }
    // Any failure after the surface was made ends here and clears away the partial file. Removing
    // one that was never created is not an error, and the result is already false.
    if (!ok)
        std::filesystem::remove(temp, ec);
    else
        Log::Info("screenshot: ", w, "x", h, " written to ", file.string());
    return ok;
}

}  // namespace engine::render
