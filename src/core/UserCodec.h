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
inline constexpr std::string_view kUser = "Nabtopia.Game.User";
inline constexpr std::string_view kSaveMachineData = "Nabtopia.Game.SaveMachineData";
inline constexpr std::string_view kMissionInfo = "Nabtopia.Game.MissionInfo";
inline constexpr std::string_view kCurrentPrizeInfo = "Nabtopia.Game.CurrentPrizeInfo";
inline constexpr std::string_view kQuaternionSerializer = "Nabtopia.Game.QuaternionSerializer";
inline constexpr std::string_view kVector3Serializer = "Nabtopia.Game.Vector3Serializer";
}  // namespace SaveTypes

// Empty texts and an empty mission array are written as nulls (their "not set" state) and
// nulls read back as empty. Lists get the capacity a list grown one item at a time has.
std::vector<uint8_t> EncodeUser(const User& user);

// Any valid stream of the graph; members are found by name. Fails with the offset and
// the member path of the first thing that does not fit.
Nrbf::Result<User> DecodeUser(std::span<const uint8_t> bytes);

}  // namespace Nabtopia::Game
