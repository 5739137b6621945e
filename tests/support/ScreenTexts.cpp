/*
 * Collects the texts a player can see, with their screen rectangles, and checks each for faults.
 * ShownTexts walks the UI items and returns raw Text pointers, so the records hold only while
 * those objects live. TextLayoutFaults judges one text from its computed layout alone;
 * ShownTextFaults adds a picture test, drawing the screen once as it is and once with the listed
 * texts at alpha 0. Rectangles are in logical pixels and pictures may have another size, so both
 * DifferingPixels and the ink threshold scale by picture size over Screen size.
 */
#include "support/ScreenTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Nabtopia::Game::Testing {

using namespace Platform;

namespace {

// Indexed by the TextLanguage value, so the order must follow that numbering. Unset has no name
// here: TextLayoutFaults looks up only CJK languages and regions other than Unset.
constexpr const char* kLanguageNames[] = {"Korean", "English", "Japanese", "Simplified Chinese", "Traditional Chinese"};

bool IsCjkLanguage(int language) {
    return language == TextLanguage::Korean || language == TextLanguage::Japanese ||
           language == TextLanguage::SimplifiedChinese || language == TextLanguage::TraditionalChinese;
}

// The region whose Noto Sans CJK family a face belongs to, else Unset.
int RegionOfFace(const FontFace& face) {
    for (int language : {TextLanguage::Korean, TextLanguage::Japanese, TextLanguage::SimplifiedChinese,
                         TextLanguage::TraditionalChinese}) {
        const FontFace* regional = CjkFace(language, 400);
        // Compares family names, not face objects, so another face of the same family still counts
        // for the region. A region without a face is passed over.
        if (regional && regional->family() == face.family()) return language;
    }
    return TextLanguage::Unset;
}

std::string Hex(char32_t c) {
    char buf[16];
    // Pads to at least four digits: U+0041, but U+1F600 with five. Eight digits, the prefix and
    // the terminator need 11 of the 16 bytes.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

std::string ShownText::Describe() const { return text->gameObject().Path() + " \"" + text->text + "\""; }

std::vector<ShownText> ShownTexts(Engine& engine, const std::string& under, bool uncoveredOnly) {
    UiSystem& uis = UiSystem::Of(engine);
    uis.Refresh();
    std::vector<ShownText> out;
    for (const UiItem& item : uis.items()) {
        auto* t = dynamic_cast<Text*>(item.graphic);
        // The two alphas multiply: 0.6 by 0.8 gives 0.48, so the text is left out although each
        // alone is above one half.
        if (!t || !item.visible || item.alpha * t->color().a < 0.5f || t->text.empty()) continue;
        // A plain substring match: "Panel" also takes in a path through "Panel2".
        if (!under.empty() && t->gameObject().Path().find(under) == std::string::npos) continue;
        // The box around all four corners, so a turned or mirrored text still gets lo below hi.
        Vector2 lo = item.corners[0], hi = item.corners[0];
        for (const Vector2& c : item.corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        if (item.clipped) {
            lo = {std::max(lo.x, item.clip.x), std::max(lo.y, item.clip.y)};
            hi = {std::min(hi.x, item.clip.xMax()), std::min(hi.y, item.clip.yMax())};
            // A clipped text needs nine tenths of its height left but only some of its width: of
            // 40 units, 35 are too few (below 36). Corners 0 and 1 are taken as the ends of one
            // upright side.
            if (hi.y - lo.y < (item.corners[1].y - item.corners[0].y) * 0.9f || hi.x <= lo.x) continue;
        }
        // Folded flat (a card turned edge-on to show its back): not shown.
        if (hi.x - lo.x < 1 || hi.y - lo.y < 1) continue;
        // Slid out of view (the main menu inside a machine): not on the screen.
        if (hi.x <= 0 || hi.y <= 0 || lo.x >= static_cast<float>(Screen::width()) || lo.y >= static_cast<float>(Screen::height())) continue;
        if (uncoveredOnly) {
            // Probes the centre of what clipping left, not of the whole text. Where the ray hits
            // nothing, the text counts as uncovered.
            const UiItem* top = uis.Raycast((lo + hi) * 0.5f);
            GameObject* self = &t->gameObject();
            if (top) {
                GameObject& hit = top->graphic->gameObject();
                // Its own element, one of its ancestors (a button's face) or a child is its own.
                if (!self->IsChildOf(hit) && !hit.IsChildOf(*self)) continue;
            }
        }
        out.push_back({t, lo, hi});
    }
    return out;
}

int DifferingPixels(const Texture& a, const Texture& b, Vector2 lo, Vector2 hi) {
    // The scale comes from `a`, and `b` is read at the same coordinates, so the pictures should
    // match in size. For a picture 720 wide and a screen 360 wide, sx is 2 and logical x 10 to 20
    // covers columns 20 to 40.
    const float sx = static_cast<float>(a.width()) / static_cast<float>(Screen::width());
    const float sy = static_cast<float>(a.height()) / static_cast<float>(Screen::height());
    int n = 0;
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    for (int y = std::max(0, static_cast<int>(lo.y * sy)); y < std::min(h, static_cast<int>(hi.y * sy) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(lo.x * sx)); x < std::min(w, static_cast<int>(hi.x * sx) + 1); ++x) {
            const Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            // Sums the three colour channels and ignores alpha: 30 in each makes 90 and is not
            // counted, 31 in each makes 93 and is.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 90) ++n;
        }
    return n;
}

std::vector<std::string> TextLayoutFaults(const Text& text) {
    std::vector<std::string> faults;
    const TextLayout& layout = text.layout();
    const Rect r = text.rectTransform().rect();
    if (layout.missing > 0) faults.push_back(std::to_string(layout.missing) + " characters that no font shows");
    // Half a unit of slack: in a rectangle 100 wide, 100.4 passes and 100.6 is reported as 101 >
    // 100.
    if (layout.width > r.width + 0.5f)
        faults.push_back("wider than its rectangle (" + std::to_string(static_cast<int>(std::ceil(layout.width))) + " > " +
                         std::to_string(static_cast<int>(r.width)) + ")");
    if (layout.height > r.height + 0.5f)
        faults.push_back("taller than its rectangle (" + std::to_string(static_cast<int>(std::ceil(layout.height))) +
                         " > " + std::to_string(static_cast<int>(r.height)) + ")");
    // Expects one glyph for each code point that is not blank: "A B" needs two.
    size_t shown = 0;
    for (char32_t c : DecodeUtf8(text.text))
        if (!IsBlank(c)) ++shown;
    if (layout.glyphs.size() != shown)
        faults.push_back("lost characters (" + std::to_string(layout.glyphs.size()) + " of " + std::to_string(shown) +
                         " laid out)");
    const int language = text.effectiveLanguage();
    if (IsCjkLanguage(language)) {
        for (const LaidGlyph& g : layout.glyphs) {
            if (!IsCjk(g.codepoint) || !g.glyph.face) continue;
            const int region = RegionOfFace(*g.glyph.face);
            // A face outside the regional families gives Unset and is not judged.
            if (region != TextLanguage::Unset && region != language) {
                faults.push_back(std::string("a ") + kLanguageNames[language] + " text draws " + Hex(g.codepoint) +
                                 " with the " + kLanguageNames[region] + " face");
                // Stops at the first wrong glyph, so a text adds at most one fault of this kind.
                break;
            }
        }
    }
    return faults;
}

std::vector<std::string> ShownTextFaults(const std::vector<ShownText>& texts, const std::function<TexturePtr()>& draw,
                                         TexturePtr* picture) {
    std::vector<std::string> faults;
    for (const ShownText& s : texts)
        for (const std::string& f : TextLayoutFaults(*s.text)) faults.push_back(s.Describe() + ": " + f);
    if (!draw) return faults;
    TexturePtr with = draw();
    if (picture) *picture = with;
    std::vector<Color> colours;
    // Colours are kept by index for the restore below. Each text may be listed only once: a second
    // entry would save the cleared colour and, restored last, leave the text clear.
    for (const ShownText& s : texts) {
        colours.push_back(s.text->color());
        Color c = s.text->color();
        c.a = 0;
        s.text->SetColor(c);
    }
    TexturePtr without = draw();
    // Restored before the check for failed drawings, so the early return also leaves the texts in
    // their own colours.
    for (size_t i = 0; i < texts.size(); ++i) texts[i].text->SetColor(colours[i]);
    if (!with || !without) {
        faults.push_back("the screen could not be drawn");
        return faults;
    }
    for (const ShownText& s : texts) {
        const float area = (s.max.x - s.min.x) * (s.max.y - s.min.y) *
                           (static_cast<float>(with->width()) / static_cast<float>(Screen::width())) *
                           (static_cast<float>(with->height()) / static_cast<float>(Screen::height()));
        const int ink = DifferingPixels(*with, *without, s.min, s.max);
        // Needs more than one hundredth of the rectangle in picture pixels, and more than 8 in any
        // case: 100 x 20 pixels need over 20, 10 x 10 need over 8.
        if (static_cast<float>(ink) <= std::max(8.0f, area * 0.01f))
            faults.push_back(s.Describe() + ": no ink inside its rectangle");
    }
    return faults;
}

}  // namespace Nabtopia::Game::Testing
