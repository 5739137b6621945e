#pragma once
// The icon studio: a camera that draws into an off-screen square, a key and a fill light
// and a bright sky for the ambient light. A shot places a copy of a template at the
// origin, frames its bounds from a three-quarter view above the front, draws it over
// black and over white and returns the straight-alpha picture of it.

#include <functional>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"

namespace Iconrender {

class Studio {
public:
    Studio(Nabtopia::Platform::Graphics& graphics, int pictureSize);

    // `prepare` may change the copy before it is drawn (a colour on the body).
    Nabtopia::Platform::TexturePtr Shoot(const Nabtopia::Platform::GameObject& itemTemplate,
                                         const std::function<void(Nabtopia::Platform::GameObject&)>& prepare = {});

private:
    void Aim(const Nabtopia::Platform::GameObject& item);

    Nabtopia::Platform::Graphics& graphics_;
    Nabtopia::Platform::Camera* camera_ = nullptr;
};

}  // namespace Iconrender
