// extract_icons: writes one standalone SVG file per picture that the screens use, taken from an
// icon set in the iconify JSON layout (icons.json of an @iconify-json package).
//
//   extract_icons ICONS_JSON LIST_FILE OUT_DIR
//
// LIST_FILE names one picture a line; blank lines and everything after '#' are ignored. A line is
//   NAME                          the set's icon NAME
//   NAME: BASE RRGGBB>RRGGBB ...  the set's icon BASE with each colour replaced by the other
//   NAME: drawn                   drawn by the app itself; nothing is written
// Each picture is written as OUT_DIR/<NAME>.svg. Every written picture is loaded and drawn once
// with librsvg, so a name missing from the set, a colour the icon does not use, or a body that
// does not load or draws nothing, fails the build with a message that names the picture.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Recolouring {
  std::string from;  // lower-case RRGGBB
  std::string to;
};

struct ListedIcon {
  std::string name;
  std::string base;  // the set's icon it is made from
  std::vector<Recolouring> recolourings;
  bool drawn = false;
  int line;
};

// An icon resolved to what its SVG needs: the body and its box, with any flips and quarter turns
// that an alias asks for.
struct ResolvedIcon {
  std::string body;
  double left = 0;
  double top = 0;
  double width = 32;
  double height = 32;
  bool hFlip = false;
  bool vFlip = false;
  int quarterTurns = 0;
};

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string readFile(const fs::path& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + std::string(what) + " " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isIconName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool isColour(const std::string& text) {
  return text.size() == 6 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One line of the list: a name, and after a colon where it comes from.
ListedIcon readLine(const std::string& line, int number, const std::string& where) {
  auto colon = line.find(':');
  std::vector<std::string> names = wordsOf(line.substr(0, colon));
  if (names.size() != 1 || !isIconName(names[0])) {
    throw Failure(where + ": '" + line + "' does not start with an icon name (lower-case letters, digits and '-' only)");
  }
  ListedIcon icon{names[0], names[0], {}, false, number};
  if (colon == std::string::npos) return icon;
  std::vector<std::string> source = wordsOf(line.substr(colon + 1));
  if (source.size() == 1 && source[0] == "drawn") {
    icon.drawn = true;
    return icon;
  }
  if (source.size() < 2 || !isIconName(source[0])) {
    throw Failure(where + ": after '" + icon.name + ":' comes 'drawn' or an icon of the set and its recolourings");
  }
  icon.base = source[0];
  for (size_t k = 1; k < source.size(); ++k) {
    std::string pair = source[k];
    for (char& c : pair) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto arrow = pair.find('>');
    Recolouring r{pair.substr(0, arrow), arrow == std::string::npos ? "" : pair.substr(arrow + 1)};
    if (!isColour(r.from) || !isColour(r.to)) {
      throw Failure(where + ": '" + source[k] + "' is not a recolouring RRGGBB>RRGGBB");
    }
    icon.recolourings.push_back(r);
  }
  return icon;
}

std::vector<ListedIcon> readList(const fs::path& path) {
  std::istringstream in(readFile(path, "picture list"));
  std::vector<ListedIcon> icons;
  std::set<std::string> seen;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string where = path.string() + ":" + std::to_string(number);
    ListedIcon icon = readLine(line, number, where);
    if (!seen.insert(icon.name).second) throw Failure(where + ": '" + icon.name + "' is listed twice");
    icons.push_back(std::move(icon));
  }
  if (icons.empty()) throw Failure(path.string() + ": names no icon");
  return icons;
}

// The body with each colour of the recolourings replaced, whatever its case; a colour the body
// does not use is a fault, so that a change of the set never leaves a picture in its old colours.
std::string recoloured(std::string body, const ListedIcon& icon) {
  std::string lower = body;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const Recolouring& r : icon.recolourings) {
    std::string from = "#" + r.from;
    size_t at = lower.find(from);
    if (at == std::string::npos) throw Failure("icon '" + icon.base + "' has no colour " + from + " to replace");
    for (; at != std::string::npos; at = lower.find(from, at + 1)) body.replace(at + 1, 6, r.to);
  }
  return body;
}

// Names in the set that contain the missing name or that it contains, to point at a likely fix.
std::string similarNames(const json& set, const std::string& name) {
  std::string found;
  int count = 0;
  for (const char* group : {"icons", "aliases"}) {
    if (!set.contains(group)) continue;
    for (const auto& [key, value] : set[group].items()) {
      if (key.find(name) == std::string::npos && name.find(key) == std::string::npos) continue;
      if (key.size() < 3) continue;
      found += (count ? ", " : "") + key;
      if (++count == 6) return found;
    }
  }
  return found;
}

double numberOr(const json& object, const char* key, double fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw Failure(std::string("'") + key + "' is not a number");
  return it->get<double>();
}

ResolvedIcon resolve(const json& set, const std::string& name) {
  const json& icons = set.at("icons");
  const json* aliases = set.contains("aliases") ? &set["aliases"] : nullptr;

  // Follow aliases down to an icon; an alias's own box and transformations win over its parent's.
  std::vector<const json*> chain;
  std::string current = name;
  while (!icons.contains(current)) {
    if (!aliases || !aliases->contains(current)) {
      std::string message = "icon '" + name + "' is not in the set";
      if (current != name) message += " (its alias points at missing '" + current + "')";
      std::string similar = similarNames(set, name);
      if (!similar.empty()) message += "; similar names: " + similar;
      throw Failure(message);
    }
    const json& alias = (*aliases)[current];
    chain.push_back(&alias);
    if (chain.size() > 16) throw Failure("icon '" + name + "': aliases form a loop");
    current = alias.value("parent", std::string());
  }
  const json& icon = icons[current];
  if (!icon.contains("body") || !icon["body"].is_string()) {
    throw Failure("icon '" + name + "' has no body");
  }

  ResolvedIcon out;
  out.body = icon["body"].get<std::string>();
  out.left = numberOr(set, "left", 0);
  out.top = numberOr(set, "top", 0);
  out.width = numberOr(set, "width", 32);
  out.height = numberOr(set, "height", 32);
  std::vector<const json*> layers{&icon};
  layers.insert(layers.end(), chain.rbegin(), chain.rend());
  for (const json* layer : layers) {
    out.left = numberOr(*layer, "left", out.left);
    out.top = numberOr(*layer, "top", out.top);
    out.width = numberOr(*layer, "width", out.width);
    out.height = numberOr(*layer, "height", out.height);
    if (layer->value("hFlip", false)) out.hFlip = !out.hFlip;
    if (layer->value("vFlip", false)) out.vFlip = !out.vFlip;
    out.quarterTurns += layer->value("rotate", 0);
  }
  out.quarterTurns = ((out.quarterTurns % 4) + 4) % 4;
  if (out.width <= 0 || out.height <= 0) throw Failure("icon '" + name + "' has an empty box");
  return out;
}

std::string num(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string toSvg(const ResolvedIcon& icon) {
  double left = icon.left, top = icon.top, width = icon.width, height = icon.height;
  std::string body = icon.body;
  if (icon.hFlip || icon.vFlip || icon.quarterTurns) {
    // Flip, then turn, about the centre of the box; a quarter turn swaps the box's sides.
    double cx = left + width / 2, cy = top + height / 2;
    std::string transform = "translate(" + num(cx) + " " + num(cy) + ")";
    if (icon.quarterTurns) transform += " rotate(" + num(90 * icon.quarterTurns) + ")";
    if (icon.hFlip || icon.vFlip) {
      transform += " scale(" + num(icon.hFlip ? -1 : 1) + " " + num(icon.vFlip ? -1 : 1) + ")";
    }
    transform += " translate(" + num(-cx) + " " + num(-cy) + ")";
    body = "<g transform=\"" + transform + "\">" + body + "</g>";
    if (icon.quarterTurns % 2) {
      std::swap(width, height);
      left = cx - width / 2;
      top = cy - height / 2;
    }
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
         " width=\"" + num(width) + "\" height=\"" + num(height) + "\" viewBox=\"" + num(left) +
         " " + num(top) + " " + num(width) + " " + num(height) + "\">" + body + "</svg>\n";
}

// Loads the picture with librsvg and draws it at 64 x 64; it must load and cover some pixels.
void validate(const std::string& name, const std::string& svg) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                 svg.size(), &error);
  if (!handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw Failure("icon '" + name + "' does not load as SVG: " + why);
  }
  const int size = 64;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, size, size};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::string why;
  if (!drawn) {
    why = "does not draw: " + std::string(error ? error->message : "unknown error");
    if (error) g_error_free(error);
  } else {
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int covered = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Alpha is the high byte of each native-endian 32-bit ARGB pixel.
        uint32_t pixel;
        std::memcpy(&pixel, pixels + y * stride + x * 4, 4);
        if ((pixel >> 24) != 0) ++covered;
      }
    }
    if (covered == 0) why = "draws nothing";
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  if (!why.empty()) throw Failure("icon '" + name + "' " + why);
}

void writeFile(const fs::path& path, const std::string& text) {
  // Written every run, so that each file is newer than the list it came from; renamed into place
  // so that a failed run never leaves half a picture.
  fs::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw Failure("cannot write " + temp.string());
    out << text;
    if (!out.flush()) throw Failure("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

int run(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: extract_icons ICONS_JSON LIST_FILE OUT_DIR\n";
    return 2;
  }
  fs::path iconsPath = argv[1], listPath = argv[2], outDir = argv[3];

  std::vector<ListedIcon> listed = readList(listPath);
  json set;
  try {
    set = json::parse(readFile(iconsPath, "icon set"));
  } catch (const json::parse_error& e) {
    throw Failure(iconsPath.string() + " is not valid JSON: " + e.what());
  }
  if (!set.is_object() || !set.contains("icons") || !set["icons"].is_object()) {
    throw Failure(iconsPath.string() + " is not an icon set (no \"icons\" object)");
  }

  fs::create_directories(outDir);
  std::vector<std::string> failures;
  for (const ListedIcon& item : listed) {
    if (item.drawn) continue;
    try {
      ResolvedIcon icon = resolve(set, item.base);
      icon.body = recoloured(icon.body, item);
      std::string svg = toSvg(icon);
      validate(item.name, svg);
      writeFile(outDir / (item.name + ".svg"), svg);
    } catch (const Failure& e) {
      failures.push_back(listPath.string() + ":" + std::to_string(item.line) + ": " + e.what());
    } catch (const json::exception& e) {
      failures.push_back(listPath.string() + ":" + std::to_string(item.line) + ": icon '" +
                         item.name + "' is malformed in the set: " + e.what());
    }
  }
  for (const std::string& failure : failures) std::cerr << "extract_icons: " << failure << "\n";
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "extract_icons: " << e.what() << "\n";
    return 1;
  }
}
