/*
 * Defines equality of two player states, compared field by field.
 */
#include "core/User.h"

namespace Nabtopia::Game {

bool User::operator==(const User&) const = default;

}  // namespace Nabtopia::Game
