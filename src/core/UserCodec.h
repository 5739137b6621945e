#pragma once
// The player state in the save file's format: a User graph in the .NET binary
// serialization format, readable and writable without a running game or a file system.

#include "core/User.h"
#include "nrbf/Result.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Nabtopia::Game {

// Type names written into the file. They are part of the format: changing them makes
// older files unreadable to other readers of this format, so they never change.
namespace SaveTypes {
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
inline constexpr std::string_view kBoolean = "System.Boolean";
inline constexpr std::string_view kInt32 = "System.Int32";
inline constexpr std::string_view kSingle = "System.Single";
// The game's own classes are named beside their fields (UserFields.h).
}  // namespace SaveTypes

// Writes what the runtime's own formatter writes for the same state: null texts as null,
// a text object held by two fields once, lists with the capacity and change count that
// they had when read (or that a list grown one item at a time has). A state read from a
// file of that formatter is written back byte for byte.
std::vector<uint8_t> EncodeUser(const User& user);

// Any valid stream of the graph; members are found by name. Fails with the offset and
// the member path of the first thing that does not fit. Texts that were one object in the
// file are one object in the state; lists remember how the file held them.
Nrbf::Result<User> DecodeUser(std::span<const uint8_t> bytes);

}  // namespace Nabtopia::Game
