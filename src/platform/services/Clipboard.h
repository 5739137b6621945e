#pragma once
// The clipboard: the desktop's through SDL while a window exists, else kept in memory (a
// headless run, the tests).

#include <string>

namespace Nabtopia::Platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

class DesktopClipboard final : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    std::string Text() const override;

private:
    std::string memory_;
};

}  // namespace Nabtopia::Platform
