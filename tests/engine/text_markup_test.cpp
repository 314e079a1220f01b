/*
 * Runs parseTextMarkup over two tables, one of sources it accepts and one of sources it refuses.
 * An accepted source must give no error and the plain text and Pango markup of its row; a refused
 * one must give the exact reason and come back whole as plain text. Either way the markup then
 * goes through Pango's own parser, and the text it yields must equal the plain text, so the two
 * results cannot drift apart.
 */
#include <gtest/gtest.h>

#include <pango/pango.h>

#include <string>
#include <vector>

#include "engine/text_markup.h"

namespace engine {
namespace {

struct WellFormed {
  std::string source;
  std::string plain;
  std::string pango;
};

// Sizes go to Pango in 1024ths of a point, so size 30 becomes 30 * 1024 = 30720. A paragraph
// breaks the line only against neighbouring text: two in a row give one newline between them and
// none at either end.
const std::vector<WellFormed> kWellFormed = {
    {"hello", "hello", "hello"},
    {"", "", ""},
    {"<b>big</b> cat", "big cat", "<b>big</b> cat"},
    {"<I>tall</I> <U>dog</U>", "tall dog", "<i>tall</i> <u>dog</u>"},
    {"<u><b>both</b></u>", "both", "<u><b>both</b></u>"},
    {"a<br>b<br/>c<BR />d", "a\nb\nc\nd", "a\nb\nc\nd"},
    {"<p>one</p><p>two</p>", "one\ntwo", "one\ntwo"},
    {"x<p>y</p>z", "x\ny\nz", "x\ny\nz"},
    {"<font color=\"#ff0000\" size='30'>red</font>", "red",
     "<span foreground=\"#ff0000\" size=\"30720\">red</span>"},
    {"<a href=\"https://example.org/?a=1&b=2\">go</a>", "go", "go"},
    {"Tom &amp; Jerry &lt;3 &gt; &quot;hi&quot; &apos;&#65;&#x42;", "Tom & Jerry <3 > \"hi\" 'AB",
     "Tom &amp; Jerry &lt;3 &gt; &quot;hi&quot; &apos;AB"},
    {"fish & chips > peas", "fish & chips > peas", "fish &amp; chips &gt; peas"},
    {"&nosuch; &#0; &#xD800; &#1114112;", "&nosuch; &#0; &#xD800; &#1114112;",
     "&amp;nosuch; &amp;#0; &amp;#xD800; &amp;#1114112;"},
    {"&#233;t&#xe9;", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    {std::string("a\0b", 3), "a\xef\xbf\xbd" "b", "a\xef\xbf\xbd" "b"},  // nothing vanishes from between words
    {"a\r\nb\rc&#13;d", "a\nb\nc\nd", "a\nb\nc\nd"},
    {"\xff<b>x</b>", "\xef\xbf\xbdx", "\xef\xbf\xbd<b>x</b>"},
};

TEST(TextMarkup, WellFormedMarkupIsFormattedAndGivesItsPlainTextBack) {
  for (const auto& c : kWellFormed) {
    TextMarkup m = parseTextMarkup(c.source);
    EXPECT_EQ(m.error, "") << c.source;
    EXPECT_EQ(m.plain, c.plain) << c.source;
    EXPECT_EQ(m.pango, c.pango) << c.source;
    char* pangoText = nullptr;
    GError* refused = nullptr;
    // The message is read only when parsing fails, which is when Pango sets the error; on success
    // it stays null.
    ASSERT_TRUE(pango_parse_markup(m.pango.c_str(), -1, 0, nullptr, &pangoText, nullptr, &refused))
        << c.source << ": " << refused->message;
    EXPECT_EQ(std::string(pangoText), c.plain) << c.source;
    g_free(pangoText);
  }
}

struct Malformed {
  std::string source;
  std::string why;
};

// Tags must close innermost first: in the second row </b> arrives while <i> is the open one, so it
// counts as closing nothing. A number can be refused as well as a word, as size 5000 is.
const std::vector<Malformed> kMalformed = {
    {"<b>open", "<b> left open"},
    {"<b><i>x</b></i>", "</b> closes nothing open"},
    {"</b>x", "</b> closes nothing open"},
    {"<blink>x</blink>", "an unknown tag <blink>"},
    {"3 < 5 and 6 > 4", "a '<' that starts no tag"},
    {"a <b", "a stray '<'"},
    {"<b<i>>x", "a stray '<'"},
    {"<>", "a '<' that starts no tag"},
    {"< b>x</b>", "a '<' that starts no tag"},
    {"<font colour=\"#ff0000\">x</font>", "a bad colour on <font>"},
    {"<font color=red>x</font>", "an unquoted attribute in <font>"},
    {"<font color=\"#ff0000>x</font>", "an unclosed attribute in <font>"},
    {"<font size=\"huge\">x</font>", "a bad size on <font>"},
    {"<FONT COLOR=\"#00ff00\" color=\"#00ff00\">x</FONT>", "a repeated color in <font>"},
    {"<font size=\"5000\">x</font>", "a bad size on <font>"},
    {"<p align=\"center\">x</p>", "attributes on <p>"},
    {"<a>x</a>", "<a> without one href"},
    {"x</br>", "a closing </br>"},
    {"<b>x</b id=\"1\">", "a bad closing tag </b>"},
};

TEST(TextMarkup, MalformedMarkupIsShownAsItStands) {
  for (const auto& c : kMalformed) {
    TextMarkup m = parseTextMarkup(c.source);
    EXPECT_EQ(m.error, c.why) << c.source;
    EXPECT_EQ(m.plain, c.source);
    char* pangoText = nullptr;
    ASSERT_TRUE(pango_parse_markup(m.pango.c_str(), -1, 0, nullptr, &pangoText, nullptr, nullptr)) << c.source;
    // Getting the source back from Pango shows that its angle brackets and ampersands were escaped
    // in the markup.
    EXPECT_EQ(std::string(pangoText), c.source);
    g_free(pangoText);
  }
}

}  // namespace
}  // namespace engine
