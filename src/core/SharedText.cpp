/*
 * Builds, reads and compares shared strings, with one static empty string behind both empty texts
 * and the reading of null.
 */
#include "core/SharedText.h"

namespace Nabtopia::Game {

namespace {
const std::shared_ptr<const std::string>& EmptyLiteral() {
    // Created on first use, so a SharedText built during static initialisation already finds it.
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}
}  // namespace

SharedText::SharedText(std::string text)
    : text_(text.empty() ? EmptyLiteral() : std::make_shared<const std::string>(std::move(text))) {}

const std::string& SharedText::str() const { return text_ ? *text_ : *EmptyLiteral(); }

bool SharedText::operator==(const SharedText& other) const {
    if (!text_ || !other.text_) return !text_ && !other.text_;
    return text_ == other.text_ || *text_ == *other.text_;
}

}  // namespace Nabtopia::Game
