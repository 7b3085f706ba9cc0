/*
 * Turns SVG templates into RGBA images with straight alpha, and such images back into cairo
 * surfaces and PNG files. A sprite's text comes from a file cache, has its colours substituted, is
 * parsed by librsvg, drawn at the asked size and then converted pixel by pixel. RasterizeAll
 * spreads this over threads: each job writes to its own slots, and the cache, which has a lock, is
 * what the jobs share here.
 */
#include "platform/art/SpriteRaster.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <librsvg/rsvg.h>

#include "platform/art/CairoImage.h"

namespace Velbo::Art {
namespace {

// Template files are read once: many variants come from one file. A file changed on disk since
// (an artist saving while the game runs) is read again.
class SvgFiles {
  public:
    // Gives the caller its own copy of the text. The time stamp is checked on each call, so a file
    // that has been deleted fails even if its text is still cached.
    bool Read(const std::string& path, std::string& text) {
        std::error_code ec;
        // Taken before the file is read: if the file is saved in between, the new text is stored
        // under the old stamp and the next call reads it again.
        const auto stamp = std::filesystem::last_write_time(path, ec);
        if (ec) return false;
        {
            // The lock covers the lookup and the copy, not the disk read, so threads do not wait
            // for each other's files. Two threads may read the same file at once; the later one
            // replaces the entry.
            std::lock_guard lock(_mutex);
            if (auto it = _texts.find(path); it != _texts.end() && it->second.stamp == stamp) {
                text = it->second.text;
                return true;
            }
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
        std::lock_guard lock(_mutex);
        _texts[path] = {stamp, text};
        return true;
    }

  private:
    struct Entry {
        std::filesystem::file_time_type stamp;
        std::string text;
    };
    // Guards _texts, which worker threads read and fill at the same time.
    std::mutex _mutex;
    std::map<std::string, Entry> _texts;
};

// One cache for the whole process. The language makes sure it is built once, even when several
// threads arrive together.
SvgFiles& Files() {
    static SvgFiles files;
    return files;
}

// The casts to unsigned char matter: tolower is undefined for the negative values that bytes above
// 127 can have as plain char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Replaces every whole "#rrggbb" that a substitution names; "#rrggbbaa" and longer runs of hex
// digits are left alone, and case does not matter (hand-edited files mix it).
std::string Substitute(const std::string& svg, const std::vector<std::pair<std::string, std::string>>& subs) {
    if (subs.empty()) return svg;
    std::string out;
    out.reserve(svg.size());
    size_t i = 0;
    while (i < svg.size()) {
        if (svg[i] == '#') {
            // Takes the longest run of hex digits and compares it whole, so "#ff0000ff" does not
            // match a substitution for "#ff0000". In "url(#glow)" the run is empty and the bare
            // "#" is copied.
            size_t end = i + 1;
            while (end < svg.size() && std::isxdigit(static_cast<unsigned char>(svg[end])))
                ++end;
            const std::string_view word(svg.data() + i, end - i);
            bool replaced = false;
            // The first matching pair wins. Replaced text is not scanned again, so two pairs can
            // swap a pair of colours.
            for (const auto& [from, to] : subs) {
                if (SameIgnoringCase(word, from)) {
                    out += to;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) out += word;
            i = end;
        } else {
            out += svg[i++];
        }
    }
    return out;
}

// An RsvgHandle is a GObject, released by dropping its reference.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

std::string Where(const Core::SpriteLook& look) {
    return "sprite \"" + look.name + "\" (" + look.svgPath + ")";
}

} // namespace

// The template text with the look's colours put in, the same text that SvgSize measures and
// RasterizeSprite draws.
bool SubstitutedSvg(const Core::SpriteLook& look, std::string& svg, std::string& error) {
    std::string text;
    if (!Files().Read(look.svgPath, text)) {
        error = Where(look) + ": cannot be read";
        return false;
    }
    svg = Substitute(text, look.substitutions);
    return true;
}

namespace {
// Answers a null handle with the error filled in when the text cannot be parsed.
std::unique_ptr<RsvgHandle, HandleDeleter> Parse(const Core::SpriteLook& look, const std::string& svg,
                                                 std::string& error) {
    GError* gerr = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerr));
    if (!handle) {
        // The message is copied into the string before the GError that owns it is freed.
        error = Where(look) + ": " + (gerr ? gerr->message : "not a valid SVG");
        if (gerr) g_error_free(gerr);
    }
    return handle;
}
} // namespace

// Reports the document's own size in pixels without drawing it. The two numbers count only when
// the answer is true.
bool SvgSize(const Core::SpriteLook& look, double& width, double& height, std::string& error) {
    std::string svg;
    if (!SubstitutedSvg(look, svg, error)) return false;
    const auto handle = Parse(look, svg, error);
    if (!handle) return false;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        error = Where(look) + ": has no width and height of its own";
        return false;
    }
    return true;
}

bool RasterizeSprite(const Core::SpriteLook& look, int pixelWidth, int pixelHeight, RgbaImage& out,
                     std::string& error) {
    // Cleared first, so every failure leaves a width of 0, which WriteContactSheet takes as the
    // sign of one.
    out = {};
    // Bounds the memory for one image: 8192 x 8192 at 4 bytes a pixel is 256 MiB.
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 8192 || pixelHeight > 8192) {
        error = Where(look) + ": pixel size " + std::to_string(pixelWidth) + "x" +
                std::to_string(pixelHeight) + " is out of range";
        return false;
    }
    std::string svg;
    if (!SubstitutedSvg(look, svg, error)) return false;

    const auto handle = Parse(look, svg, error);
    if (!handle) return false;
    GError* gerr = nullptr;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = Where(look) + ": cannot make a " + std::to_string(pixelWidth) + "x" +
                std::to_string(pixelHeight) + " surface";
        return false;
    }
    Context cr(cairo_create(surface.get()));

    // Stretch the whole document onto the requested size, whatever its own aspect.
    double iw = 0, ih = 0;
    // Used as it stands when the document has no size of its own.
    RsvgRectangle viewport{0, 0, static_cast<double>(pixelWidth), static_cast<double>(pixelHeight)};
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &iw, &ih) && iw > 0 && ih > 0) {
        // The axes scale separately: a 100 x 50 document on 200 x 200 pixels gets 2 and 4. The
        // viewport then has to be in document units, with the document's own aspect, so librsvg
        // adds no empty bands.
        cairo_scale(cr.get(), pixelWidth / iw, pixelHeight / ih);
        viewport = {0, 0, iw, ih};
    }
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerr)) {
        error = Where(look) + ": " + (gerr ? gerr->message : "cannot be drawn");
        if (gerr) g_error_free(gerr);
        return false;
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());

    // cairo keeps premultiplied 0xAARRGGBB words; the textures want straight R, G, B, A bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.width = pixelWidth;
    out.height = pixelHeight;
    out.pixels.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
    std::uint8_t* dst = out.pixels.data();
    for (int y = 0; y < pixelHeight; ++y) {
        // Rows are stepped by cairo's stride, not by the width. Reading whole words keeps the
        // shifts below right for either byte order.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < pixelWidth; ++x, dst += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Handled apart because the division below would be by zero.
            if (a == 0) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a == 255) {
                dst[0] = static_cast<std::uint8_t>(r);
                dst[1] = static_cast<std::uint8_t>(g);
                dst[2] = static_cast<std::uint8_t>(b);
            } else {
                // Divides alpha out again, rounding to nearest: red 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. A premultiplied channel is no larger than its alpha, so the
                // result stays within 255.
                dst[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
                dst[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
                dst[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
            }
            dst[3] = static_cast<std::uint8_t>(a);
        }
    }
    return true;
}

// Images and errors come back in the order of the jobs, whatever order they ran in. A failed job
// leaves an empty image and its message, and the rest go on.
std::vector<RgbaImage> RasterizeAll(const std::vector<RasterJob>& jobs, int threads,
                                    std::vector<std::string>* errors) {
    std::vector<RgbaImage> images(jobs.size());
    std::vector<std::string> errs(jobs.size());
    // hardware_concurrency may answer 0 when it does not know, hence the lower bound of 1.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than jobs. With no jobs this gives 1, and the loop below ends at once.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
    // Largest first: a full-screen picture started last would keep every other thread waiting.
    std::vector<size_t> order(jobs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Widened before multiplying, because the sizes are not checked until RasterizeSprite gets
        // them.
        return static_cast<long long>(jobs[a].pixelWidth) * jobs[a].pixelHeight >
               static_cast<long long>(jobs[b].pixelWidth) * jobs[b].pixelHeight;
    });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each position to one thread only, so no two threads write the
        // same image or error. Both vectors have their full size already and do not move.
        for (size_t n = next++; n < order.size(); n = next++) {
            const size_t i = order[n];
            RasterizeSprite(jobs[i].look, jobs[i].pixelWidth, jobs[i].pixelHeight, images[i], errs[i]);
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does its share of the work too.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // All threads must be done before the errors are moved out and the images returned.
    for (auto& t : pool)
        t.join();
    if (errors) *errors = std::move(errs);
    return images;
}

// Expects width * height * 4 bytes of straight R, G, B, A with no padding between rows.
Surface ToSurface(const RgbaImage& image) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* src = image.pixels.data();
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x, src += 4) {
            const std::uint32_t a = src[3];
            // Multiplies by alpha with rounding: 128 at alpha 128 becomes (16384 + 127) / 255 =
            // 64, which RasterizeSprite's division turns back into 128. At alpha 255 the value is
            // unchanged.
            const std::uint32_t r = (src[0] * a + 127) / 255, g = (src[1] * a + 127) / 255,
                                b = (src[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the memory was written directly, before the surface is used as a source or
    // saved.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

bool WriteSurfacePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot be written (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

bool WritePng(const RgbaImage& image, const std::string& path, std::string& error) {
    // Refused here with a clear message, before a surface without pixels is made.
    if (image.width <= 0 || image.height <= 0) {
        error = path + ": empty image";
        return false;
    }
    // The temporary surface lives until the whole expression ends, so the pointer holds for the
    // length of the write.
    return WriteSurfacePng(ToSurface(image).get(), path, error);
}

} // namespace Velbo::Art
