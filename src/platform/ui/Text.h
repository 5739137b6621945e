#pragma once
// A text element: a string drawn in a font at a size, aligned in its rectangle,
// wrapped and truncated as set. Angle brackets and every other character show as
// written. The text's language picks the regional CJK face (Korean, Japanese,
// Simplified or Traditional Chinese); a text without its own language follows the
// interface's language (Text::SetInterfaceLanguage), else its font's.

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace Nabtopia::Platform {

class Text : public Graphic {
    NAB_COMPONENT(Text)
public:
    std::string text;
    FontPtr font;  // null: Font::Default()
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    int language = TextLanguage::Unset;

    static void Describe(Fields<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
    // The language the text is laid out in.
    int effectiveLanguage() const;
    static void SetInterfaceLanguage(int language);
    static int interfaceLanguage();

    // The layout for the current rectangle and settings (cached until they change).
    const TextLayout& layout() const;
    // The same in a rectangle already known.
    const TextLayout& LayoutIn(const Rect& rect) const;
    // Size the text takes on one line per paragraph, and its height at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateMesh(UiMeshContext& mesh) const override;
    uint64_t ContentHash() const override;

private:
    TextSettings Settings(const Rect& rect) const;
    struct Cache {
        std::string text;
        TextSettings settings;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        TextLayout layout;
        bool valid = false;
    };
    mutable Cache cache_;
};

}  // namespace Nabtopia::Platform
