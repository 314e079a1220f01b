// Draws the sample promotion pictures, /drive/4.jpg to /drive/6.jpg: one of the app's own
// emoji pictures on a coloured card with a made-up app name, as a JPEG.
//   make_promo_pictures PICTURE_DIR OUT_DIR
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int kWidth = 480, kHeight = 360;

// One card: the JPEG to write, the SVG's name without its extension, and the text below it. Colour
// parts run from 0 to 1, as cairo takes them.
struct SampleApp {
  const char* file;
  const char* picture;
  const char* name;
  double red, green, blue;  // the card's colour
};

constexpr SampleApp kSamples[] = {
    {"4.jpg", "artist-palette", "Colour Fun", 0.99, 0.80, 0.42},
    {"5.jpg", "puzzle-piece", "Puzzle Pals", 0.56, 0.82, 0.96},
    {"6.jpg", "input-numbers", "Count with Me", 0.66, 0.88, 0.58},
};

// Scales the SVG to fit a square of the given size whose top left corner is at x, y. False when it
// cannot be loaded or rendered.
bool drawPicture(cairo_t* cr, const std::string& svg, double x, double y, double size) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
  if (!handle) {
    std::cerr << "make_promo_pictures: " << svg << ": " << (error ? error->message : "unreadable") << '\n';
    if (error) g_error_free(error);
    return false;
  }
  RsvgRectangle box{x, y, size, size};
  bool drawn = rsvg_handle_render_document(handle, cr, &box, &error);
  if (error) g_error_free(error);
  g_object_unref(handle);
  return drawn;
}

// Centres the name by its measured size and keeps its lower edge 22 pixels above the card's. A
// text 200 wide and 50 high starts at x = (480 - 200) / 2 = 140 and y = 360 - 22 - 50 = 288.
void drawName(cairo_t* cr, const char* name) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Andika Bold 40px");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, name, -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  cairo_move_to(cr, (kWidth - width) / 2.0, kHeight - 22 - height);
  cairo_set_source_rgb(cr, 0.17, 0.2, 0.33);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(font);
  g_object_unref(layout);
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path) {
  // Pending drawing must reach the memory before the pixels are read directly.
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kWidth, kHeight);
  const unsigned char* in = cairo_image_surface_get_data(surface);
  int inStride = cairo_image_surface_get_stride(surface), outStride = gdk_pixbuf_get_rowstride(pixbuf);
  guchar* out = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < kHeight; ++y) {
    // Rows are found by stride, in bytes, since either image may pad its rows beyond the pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(in + y * inStride);
    for (int x = 0; x < kWidth; ++x) {
      guchar* p = out + y * outStride + x * 3;
      // Cairo keeps a pixel as one native 32-bit number with red in bits 16 to 23, so shifts work
      // in either byte order: 0x00FCCC6B becomes FC, CC, 6B.
      p[0] = guchar(row[x] >> 16), p[1] = guchar(row[x] >> 8), p[2] = guchar(row[x]);
    }
  }
  GError* error = nullptr;
  bool saved = pixbuf && gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", &error, "quality", "88", nullptr);
  if (!saved) std::cerr << "make_promo_pictures: " << path << ": " << (error ? error->message : "not saved") << '\n';
  if (error) g_error_free(error);
  if (pixbuf) g_object_unref(pixbuf);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_promo_pictures PICTURE_DIR OUT_DIR\n";
    return 2;
  }
  std::filesystem::create_directories(argv[2]);
  for (const SampleApp& app : kSamples) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, app.red, app.green, app.blue);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    // The pale disc is centred at 240, 140. The picture below starts at 145, 45 and is 190 wide,
    // so it shares that centre.
    cairo_arc(cr, kWidth / 2.0, 140, 118, 0, 2 * G_PI);
    cairo_fill(cr);
    bool drawn = drawPicture(cr, std::string(argv[1]) + "/" + app.picture + ".svg", kWidth / 2.0 - 95, 45, 190);
    drawName(cr, app.name);
    cairo_destroy(cr);
    // A failed picture skips the JPEG, and the surface is still freed before the return. Cards
    // written earlier stay in place.
    bool written = drawn && writeJpeg(surface, std::string(argv[2]) + "/" + app.file);
    cairo_surface_destroy(surface);
    if (!written) return 1;
  }
  return 0;
}
