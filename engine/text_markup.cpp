/*
 * Turns a small HTML-like markup into two parallel results, Pango markup and plain text, in one
 * pass from left to right. validText() first settles line ends and encoding; MarkupReader then
 * sends each tag through readTag() and apply(), and all other characters through text(). Errors
 * travel as strings, where "" means success, and the first one ends the reading. parseTextMarkup()
 * then replaces whatever was half built with the whole source, escaped, so a caller gets something
 * to show either way.
 */
#include "engine/text_markup.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxFontSize = 1000;
constexpr size_t kMaxEntityLength = 10;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// Expects a code that decodeEntity() has checked: no surrogates and nothing above 0x10ffff. For
// example, 0xe9 becomes the bytes c3 a9.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xc0 | (code >> 6));
    out += char(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += char(0xe0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  } else {
    out += char(0xf0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3f));
    out += char(0x80 | ((code >> 6) & 0x3f));
    out += char(0x80 | (code & 0x3f));
  }
}

// The character an entity body (between & and ;) stands for, or "" when it is none.
std::string decodeEntity(std::string_view body) {
  static const std::pair<std::string_view, std::string_view> named[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
  for (const auto& [name, text] : named) {
    if (body == name) return std::string(text);
  }
  if (body.size() < 2 || body[0] != '#') return "";
  bool hex = body[1] == 'x' || body[1] == 'X';
  std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return "";
  uint32_t code = 0;
  for (char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && std::isxdigit(static_cast<unsigned char>(c))) {
      // Digits were taken above, so only a to f arrive here: 'B' gives 1 + 10 = 11.
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    } else {
      return "";
    }
    code = code * (hex ? 16 : 10) + uint32_t(digit);
    // Checked after every digit, which also rules out overflow: the largest code let through,
    // times 16 plus 15, is 0x10fffff.
    if (code > 0x10ffff) return "";
  }
  // A zero would end the C string given to Pango, and surrogates have no valid UTF-8 form.
  if (code == 0 || (code >= 0xd800 && code <= 0xdfff)) return "";
  // validText() ran before entities were decoded, so a carriage return written as one is turned
  // into a line break here.
  if (code == '\r') return "\n";
  std::string out;
  appendUtf8(out, code);
  return out;
}

struct Tag {
  std::string name;
  bool closing = false;
  bool selfClosing = false;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Reads the inside of <...>; "" on success, else why it is not a tag.
std::string readTag(std::string_view inside, Tag& tag) {
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  // The slash is taken off before the attributes are read, or <br/> would fail on it as a bad
  // attribute.
  if (!inside.empty() && inside.back() == '/') {
    tag.selfClosing = true;
    inside.remove_suffix(1);
  }
  size_t i = 0;
  while (i < inside.size() && isNameChar(inside[i])) ++i;
  tag.name = lower(inside.substr(0, i));
  if (tag.name.empty()) return "a '<' that starts no tag";
  while (true) {
    while (i < inside.size() && isSpace(inside[i])) ++i;
    if (i == inside.size()) break;
    size_t nameStart = i;
    while (i < inside.size() && isNameChar(inside[i])) ++i;
    std::string name = lower(inside.substr(nameStart, i - nameStart));
    while (i < inside.size() && isSpace(inside[i])) ++i;
    // An empty name means a character that cannot start one. An attribute without a value is
    // refused too.
    if (name.empty() || i == inside.size() || inside[i] != '=') return "a bad attribute in <" + tag.name + ">";
    ++i;
    while (i < inside.size() && isSpace(inside[i])) ++i;
    if (i == inside.size() || (inside[i] != '"' && inside[i] != '\'')) {
      return "an unquoted attribute in <" + tag.name + ">";
    }
    // The value runs to the same kind of quote, so it may contain the other kind. It is kept as
    // written, with entities not decoded.
    char quote = inside[i++];
    size_t end = inside.find(quote, i);
    if (end == std::string_view::npos) return "an unclosed attribute in <" + tag.name + ">";
    // Pango refuses a span that names an attribute twice.
    for (const auto& [seen, value] : tag.attributes) {
      if (seen == name) return "a repeated " + name + " in <" + tag.name + ">";
    }
    tag.attributes.emplace_back(name, std::string(inside.substr(i, end - i)));
    i = end + 1;
  }
  if (tag.closing && (tag.selfClosing || !tag.attributes.empty())) return "a bad closing tag </" + tag.name + ">";
  return "";
}

bool isColor(std::string_view v) {
  return v.size() == 7 && v[0] == '#' &&
         std::all_of(v.begin() + 1, v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// 0 stands for a bad size, so "0", "+5" and "1001" are all refused while "1000" passes. The limit
// of four characters keeps n from overflowing.
int parseSize(std::string_view v) {
  if (v.empty() || v.size() > 4) return 0;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= kMaxFontSize ? n : 0;
}

// Reads one source once. open_ is the stack of tags awaiting their close, and paragraphEnded_
// remembers a line break that is owed but not yet written. The source is only viewed, so it must
// outlive the reader.
class MarkupReader {
 public:
  explicit MarkupReader(std::string_view source) : source_(source) {}

  // "" when the source is well formed, else why not.
  std::string read(TextMarkup& out) {
    out_ = &out;
    size_t i = 0;
    while (i < source_.size()) {
      char c = source_[i];
      if (c == '<') {
        // Whichever bracket comes first decides: another '<' makes this one stray, and a '>' ends
        // the tag even inside a quoted value.
        size_t end = source_.find_first_of("<>", i + 1);
        if (end == std::string_view::npos || source_[end] == '<') return "a stray '<'";
        Tag tag;
        std::string why = readTag(source_.substr(i + 1, end - i - 1), tag);
        if (why.empty()) why = apply(tag);
        if (!why.empty()) return why;
        i = end + 1;
      } else if (c == '&') {
        size_t end = source_.find(';', i + 1);
        std::string decoded;
        // The limit keeps a bare ampersand from pairing with a distant semicolon. In "Tom & Jerry
        // went; home" the body is 11 bytes long, so the '&' is shown as it stands.
        if (end != std::string_view::npos && end - i - 1 <= kMaxEntityLength) {
          decoded = decodeEntity(source_.substr(i + 1, end - i - 1));
        }
        if (decoded.empty()) {
          text("&");
          // Steps over the ampersand alone, so that what follows is read as usual, tags included.
          ++i;
        } else {
          text(decoded);
          i = end + 1;
        }
      } else if (c == '>') {
        text(">");
        ++i;
      } else {
        size_t end = source_.find_first_of("<>&", i);
        if (end == std::string_view::npos) end = source_.size();
        text(source_.substr(i, end - i));
        i = end;
      }
    }
    if (!open_.empty()) return "<" + open_.back() + "> left open";
    return "";
  }

 private:
  std::string apply(const Tag& tag) {
    const std::string& name = tag.name;
    if (name != "b" && name != "i" && name != "u" && name != "br" && name != "p" && name != "font" && name != "a") {
      return "an unknown tag <" + name + ">";
    }
    if (tag.closing) {
      if (name == "br") return "a closing </br>";
      // Tags must close in the reverse order of opening: <b><i></b> is refused, because i is on
      // top of the stack.
      if (open_.empty() || open_.back() != name) return "</" + name + "> closes nothing open";
      open_.pop_back();
      // Closes only what the opening wrote: <a> and <p> put no tag into the Pango markup, and
      // <font> became a span.
      if (name != "a" && name != "p") out_->pango += name == "font" ? "</span>" : "</" + name + ">";
      // The break waits until more text or another paragraph comes, so the last paragraph leaves
      // no empty line behind it.
      if (name == "p") paragraphEnded_ = true;
      return "";
    }
    if (name == "br") {
      if (!tag.attributes.empty()) return "attributes on <br>";
      // Going through text() settles an owed paragraph break first: <p>a</p><br>b gives "a", two
      // line breaks, then "b".
      text("\n");
      return "";
    }
    std::string opening;
    if (name == "font") {
      opening = "<span";
      for (const auto& [key, value] : tag.attributes) {
        if (key == "color" && isColor(value)) {
          // Needs no escaping, as isColor() admits only '#' and six hex digits.
          opening += " foreground=\"" + value + "\"";
        } else if (key == "size" && parseSize(value) > 0) {
          // Pango takes the size in 1024ths of a point, so 20 is written as 20480.
          opening += " size=\"" + std::to_string(parseSize(value) * 1024) + "\"";
        } else {
          return "a bad " + key + " on <font>";
        }
      }
      opening += ">";
    } else if (name == "a") {
      // The href is required but goes into neither result; the link's words show as ordinary text.
      if (tag.attributes.size() != 1 || tag.attributes[0].first != "href") return "<a> without one href";
    } else {
      if (!tag.attributes.empty()) return "attributes on <" + name + ">";
      if (name == "p") {
        // Starts a new line only when one is owed or text stands on the current line, so
        // a<p>b</p>c comes out as three lines and a leading <p> adds none.
        if (paragraphEnded_ || (!out_->plain.empty() && out_->plain.back() != '\n')) newline();
        paragraphEnded_ = false;
      } else {
        opening = "<" + name + ">";
      }
    }
    // A self-closed tag opens nothing, so <b/> leaves no trace, though <p/> has already made its
    // line break above.
    if (tag.selfClosing) return "";
    out_->pango += opening;
    open_.push_back(name);
    return "";
  }

  void text(std::string_view t) {
    if (t.empty()) return;
    if (paragraphEnded_) {
      paragraphEnded_ = false;
      newline();
    }
    // Takes decoded text and escapes it again for Pango: "&lt;" in the source is "<" in plain but
    // "&lt;" in pango.
    out_->pango += escapeMarkup(t);
    out_->plain += t;
  }

  void newline() {
    out_->pango += "\n";
    out_->plain += "\n";
  }

  std::string_view source_;
  TextMarkup* out_ = nullptr;
  std::vector<std::string> open_;
  bool paragraphEnded_ = false;
};

}  // namespace

// Every line end becomes a single "\n", so "\r\n" counts as one break and not two.
std::string validText(std::string_view text) {
  constexpr std::string_view kReplacement = "\xef\xbf\xbd";
  std::string noNul;
  noNul.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      noNul += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\0') {
      // Pango is handed C strings, which a zero byte would cut short.
      noNul += kReplacement;
    } else {
      noNul += text[i];
    }
  }
  if (g_utf8_validate(noNul.data(), gssize(noNul.size()), nullptr)) return noNul;
  // GLib puts the replacement character in place of invalid bytes and returns a new string, which
  // must be freed with g_free.
  gchar* valid = g_utf8_make_valid(noNul.data(), gssize(noNul.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

// The limit counts bytes of the source, before escaping: with most at 2, the bytes a, newline, b
// give 'a\x0a'... as the result.
std::string quotedExcerpt(std::string_view text, size_t most, bool asciiOnly) {
  std::string shown = "'";
  for (char c : text.substr(0, most)) {
    // Where char is signed, bytes above 0x7f would be negative and fail the comparison with 0x20.
    auto byte = static_cast<unsigned char>(c);
    // A backslash is escaped too, so that one in the source cannot be mistaken for the start of an
    // escape.
    if (byte >= 0x20 && byte != 0x7f && c != '\\' && !(asciiOnly && byte > 0x7f)) {
      shown += c;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
  }
  shown += text.size() > most ? "'..." : "'";
  return shown;
}

// Each source character is handled once, so the ampersands it writes are not escaped again. Bytes
// of multi-byte characters pass through unchanged.
std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

TextMarkup parseTextMarkup(std::string_view source) {
  // Kept in a local because the reader only views it, and because it becomes the text shown when
  // the markup is refused.
  std::string valid = validText(source);
  TextMarkup out;
  out.error = MarkupReader(valid).read(out);
  if (!out.error.empty()) {
    // The escaped copy must be made before the move below empties valid.
    out.pango = escapeMarkup(valid);
    out.plain = std::move(valid);
  }
  return out;
}

}  // namespace engine
