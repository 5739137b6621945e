#pragma once
// A text field of the player state as the save's runtime holds one: null, or a reference
// to an immutable string. Copying shares the string, as assigning one field from another
// does there, and every empty text is the one empty literal. The file keeps both apart:
// null is written as null, and a string held by two fields is written once.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace Nabtopia::Game {

class SharedText {
public:
    SharedText() = default;  // null
    SharedText(std::nullptr_t) {}
    SharedText(std::string text);
    SharedText(std::string_view text) : SharedText(std::string(text)) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    bool IsNull() const { return !text_; }
    // Null and "" both mean "not set" to the game.
    bool empty() const { return !text_ || text_->empty(); }
    // "" for null.
    const std::string& str() const;
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    // Which string object this is: the same for fields that share one, null for null.
    const std::string* Identity() const { return text_.get(); }

    // Compares the texts, and null only with null.
    bool operator==(const SharedText& other) const;
    bool operator==(const char* other) const { return text_ && *text_ == other; }
    bool operator==(const std::string& other) const { return text_ && *text_ == other; }

    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) {
        return t.IsNull() ? out << "null" : out << '"' << *t.text_ << '"';
    }

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace Nabtopia::Game
