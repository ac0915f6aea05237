/*
 * Cairo drawing helpers and direct pixel work on image surfaces. Colour helpers mix and shade Rgb
 * values, while the path and gradient helpers leave a path or source set for the caller's next
 * fill or stroke. SoftShadow draws the caller's path into an A8 mask with the caller's transform
 * and blurs it with a separable box blur. It then paints black through the mask, so the caller
 * draws the shape itself afterwards. A deterministic xorshift generator and smoothed lattice noise
 * supply repeatable randomness. Canvas owns a surface and its context, and WritePng
 * un-premultiplies pixels, dropping alpha when every pixel is opaque.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace datagen
{

Rgb Mix(Rgb a, Rgb b, double t)
{
    // t of 0 gives a and 1 gives b; t is not clamped.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(Rgb colour, double amount)
{
    // Positive amounts move toward white and negative toward black; -0.45 keeps 55% of the colour.
    return amount >= 0 ? Mix(colour, {1, 1, 1}, amount) : Mix(colour, {0, 0, 0}, -amount);
}

Rgb Greyed(Rgb colour)
{
    const double grey = 0.3 * colour.r + 0.59 * colour.g + 0.11 * colour.b;
    // The result is 65% kDisabled and 35% the luma-weighted grey of the colour.
    return Mix(Palette::kDisabled, {grey, grey, grey}, 0.35);
}

void SetColour(cairo_t* cr, Rgb colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The clamp keeps opposite corners from overlapping: a height of 14 caps the radius at 7.
    radius = std::min(radius, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from joining a line from any previous point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Outline(cairo_t* cr, Rgb fill, double width)
{
    // The outline is the fill darkened by 45%. stroke_preserve leaves the path for the caller to
    // fill or clear.
    SetColour(cr, Shade(fill, -0.45));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, pattern);
    // The context keeps its own reference to the pattern, so it can be released here.
    cairo_pattern_destroy(pattern);
}

void FadingGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour,
                    double alpha)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// Paints the whole current clip, from white at alpha light at (x0, y0) to black at alpha shade at
// (x1, y1). A caller wanting it on one shape must clip first.
void ClothLight(cairo_t* cr, double x0, double y0, double x1, double y1, double light, double shade)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, light);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 0, 0, 0, shade);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

void Glint(cairo_t* cr, double cx, double cy, double radius, double strength)
{
    cairo_save(cr);
    // The current path becomes the clip and is still kept as the path. The highlight's centre sits
    // up and left of (cx, cy) by 0.35 and 0.4 of the radius.
    cairo_clip_preserve(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(
        cx - radius * 0.35, cy - radius * 0.4, 0, cx - radius * 0.35, cy - radius * 0.4, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(pattern, 1, 1, 1, 1, 0);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

namespace
{

// One box pass along rows (horizontal) or columns over one byte channel.
void BoxPass(uint8_t* data, int width, int height, int stride, int step, int radius,
             bool horizontal, std::vector<uint32_t>& line)
{
    // Horizontal passes walk height rows of width samples each. step is the distance in bytes
    // between samples of the same channel.
    const int count = horizontal ? height : width;
    const int length = horizontal ? width : height;
    line.resize(size_t(length));
    for (int i = 0; i < count; ++i)
    {
        auto at = [&](int k) -> uint8_t&
        { return horizontal ? data[i * stride + k * step] : data[k * stride + i * step]; };
        // The row or column is copied first, because writing results in place would corrupt the
        // window sums still to come.
        for (int k = 0; k < length; ++k)
            line[size_t(k)] = at(k);
        uint32_t sum = 0;
        const int window = 2 * radius + 1;
        // Edge samples repeat past the ends. The first window covers -radius to radius around
        // sample 0.
        for (int k = -radius; k <= radius; ++k)
            sum += line[size_t(std::clamp(k, 0, length - 1))];
        for (int k = 0; k < length; ++k)
        {
            // Writes the rounded average, then slides the window by adding sample k+radius+1 and
            // dropping sample k-radius. With radius 1, {0, 0, 90} becomes {0, 30, 60}.
            at(k) = uint8_t((sum + uint32_t(window / 2)) / uint32_t(window));
            sum += line[size_t(std::min(k + radius + 1, length - 1))];
            sum -= line[size_t(std::max(k - radius, 0))];
        }
    }
}

} // namespace

void BlurSurface(cairo_surface_t* surface, int radius)
{
    if (radius <= 0)
        return;
    // Flushing before reading and marking dirty after writing keep Cairo in step with the raw
    // bytes.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool argb = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    // ARGB32 surfaces blur all four premultiplied bytes; any other format is treated as one byte
    // per pixel.
    const int channels = argb ? 4 : 1;
    // Three box passes approximate a Gaussian; each pass uses half the requested radius, with a
    // minimum of 1.
    const int passRadius = std::max(1, radius / 2);
    std::vector<uint32_t> line;
    for (int channel = 0; channel < channels; ++channel)
        for (int pass = 0; pass < 3; ++pass)
        {
            BoxPass(data + channel, width, height, stride, channels, passRadius, true, line);
            BoxPass(data + channel, width, height, stride, channels, passRadius, false, line);
        }
    cairo_surface_mark_dirty(surface);
}

void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double offset, int blur,
                double alpha)
{
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    // The mask matches the target's size so it can be painted at 0,0 under the identity matrix.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The offset is applied before the caller's matrix, so the shadow shifts by the same number of
    // pixels at any scale.
    cairo_translate(m, offset, offset);
    cairo_transform(m, &matrix);
    path(m);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    BlurSurface(mask, blur);
    cairo_save(cr);
    // The identity matrix lines the mask up with device pixels.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// A zero state stays zero forever, so the seed must not be zero.
uint32_t Random::Next()
{
    // xorshift32: plain integer steps, the same everywhere.
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return mState;
}

double Random::Uniform(double low, double high)
{
    // The top 24 bits divided by 2^24 lie in [0, 1), so the result is at least low and below high.
    return low + (high - low) * (double(Next() >> 8) / double(1u << 24));
}

namespace
{

double Lattice(int x, int y, uint32_t seed)
{
    // Hashes the lattice point and seed into a value from 0 to 1. Using the low 16 bits over 65535
    // lets both ends be reached.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFF) / 65535.0;
}

} // namespace

double ValueNoise(double x, double y, uint32_t seed)
{
    // floor rather than truncation sends negative coordinates to the cell below: -0.5 gives x0 =
    // -1 and fx = 0.5.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    double fx = x - x0;
    double fy = y - y0;
    // Smoothstep flattens the slope at lattice points; fx of 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Bilinear blending of the four corner values keeps the result within 0 to 1.
    const double top =
        Lattice(x0, y0, seed) + (Lattice(x0 + 1, y0, seed) - Lattice(x0, y0, seed)) * fx;
    const double bottom = Lattice(x0, y0 + 1, seed) +
                          (Lattice(x0 + 1, y0 + 1, seed) - Lattice(x0, y0 + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      mCr(cairo_create(mSurface))
{
}

Canvas::~Canvas()
{
    // The context is released before the surface it draws on.
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

namespace
{

// Kept free of C++ objects: libpng reports an error by a longjmp out of this frame.
bool EncodePng(FILE* file, const uint8_t* rows, int width, int height, bool opaque)
{
    // Rows are packed tightly, with no stride padding, matching the buffer WritePng builds.
    const size_t rowBytes = size_t(width) * size_t(opaque ? 3 : 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero when libpng jumps back on an error, and this branch frees the
    // structures.
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows + size_t(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& error)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);

    bool opaque = true;
    // The scan stops at the first pixel whose alpha is below 255.
    for (int y = 0; y < height && opaque; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xFF)
            {
                opaque = false;
                break;
            }
    }
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * size_t(channels));
    for (int y = 0; y < height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* out = rows.data() + size_t(y) * size_t(width) * size_t(channels);
        for (int x = 0; x < width; ++x)
        {
            const uint32_t pixel = row[x];
            const uint32_t a = pixel >> 24;
            uint32_t rgb[3] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
            // Cairo keeps colours multiplied by alpha; the file holds them straight.
            for (auto& c : rgb)
                c = a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a);
            *out++ = uint8_t(rgb[0]);
            *out++ = uint8_t(rgb[1]);
            *out++ = uint8_t(rgb[2]);
            if (!opaque)
                *out++ = uint8_t(a);
        }
    }

    // The file closes on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        error = "cannot create " + path;
        return false;
    }
    if (!EncodePng(file.get(), rows.data(), width, height, opaque))
    {
        error = "cannot encode " + path;
        return false;
    }
    // The flush checks that libpng's buffered bytes reached the file.
    if (std::fflush(file.get()) != 0)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace datagen
