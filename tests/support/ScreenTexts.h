#pragma once
// The texts on screen as the player sees them, and what can be wrong with them: a text
// that leaves no ink inside its own rectangle, does not fit it whole, loses characters,
// or shows Korean, Japanese or Chinese characters in another region's face.

#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace Nabtopia::Platform {
class Engine;
class Text;
}  // namespace Nabtopia::Platform

namespace Nabtopia::Game::Testing {

struct ShownText {
    Platform::Text* text = nullptr;
    Platform::Vector2 min, max;  // screen rectangle, logical pixels
    std::string Describe() const;  // its path and what it reads
};

// Every text drawn now with some alpha and something to say, under objects whose path
// holds `under` (all when empty). A text scrolled out of its list's window is left out;
// with `uncoveredOnly`, so is one whose centre lies under an element that is not its own
// (a page over the HUD): what catches a touch there belongs to another branch.
std::vector<ShownText> ShownTexts(Platform::Engine& engine, const std::string& under = {}, bool uncoveredOnly = false);

// Pixels of a logical rectangle where two pictures of the screen differ clearly.
int DifferingPixels(const Platform::Texture& a, const Platform::Texture& b, Platform::Vector2 lo, Platform::Vector2 hi);

// What is wrong with the layout of one text: characters that no font shows, a block
// wider or taller than its rectangle, characters not laid out, a CJK character drawn by
// the face of another region than the text's language. Empty when nothing is.
std::vector<std::string> TextLayoutFaults(const Platform::Text& text);

// The faults of every text in `texts`; with `draw` (a picture of the screen as it is now),
// also each text without ink inside its rectangle: the screen is drawn with the texts and
// again with them made clear. `picture` receives the first drawing when given.
std::vector<std::string> ShownTextFaults(const std::vector<ShownText>& texts,
                                         const std::function<Platform::TexturePtr()>& draw = {},
                                         Platform::TexturePtr* picture = nullptr);

}  // namespace Nabtopia::Game::Testing
