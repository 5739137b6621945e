#pragma once
// Picture operations of the icon renderer, on straight-alpha RGBA pictures.

#include "platform/render/Texture.h"

namespace Iconrender {

using Nabtopia::Platform::Texture;
using Nabtopia::Platform::TexturePtr;

// The straight-alpha picture of what was drawn over black and over white: a pixel that
// changed with the background is as transparent as the change is large.
TexturePtr Matte(const Texture& overBlack, const Texture& overWhite);

// The square around the opaque pixels (longer side = their extent / `fill`), centred on
// them and scaled to `size` x `size` with an area filter. Null when nothing is opaque.
TexturePtr Frame(const Texture& picture, int size, float fill);

// The picture with a rim of `width` pixels of `rim` around its shape and a soft shadow
// below it, for icons drawn over the 3D view.
TexturePtr Outlined(const Texture& picture, int width, Nabtopia::Platform::Color32 rim);

// A flat, dimmed grey of the picture that keeps its shape and some shading: an item
// that is not owned yet.
TexturePtr Locked(const Texture& picture);

}  // namespace Iconrender
