#pragma once

// What travels in the frames between the tool set and a game endpoint.
//
// Every frame begins with two fields: a transaction number (decimal text) and a
// verb. An answer repeats the number of the request it answers, so that a late
// answer to a request already given up is recognised and dropped.
//
// Creatures 1, endpoint "Vivarium.Macro" (application "Vivarium", topic "Macro"):
//   initiate application topic  ->  ack  |  nack description number
//   poke    item data        ->  ack  |  nack description
//   request item             ->  data bytes  |  nack description
//   A nack may carry the DDE error's number after its description: 282 when no
//   application answered the initiate, 286 on a time-out.
// Creatures 2, endpoint "SFC2.OLE":
//   create  identifier       ->  ack  |  error number description
//   call    method (type value)...  ->  return (type value)...  |  error number description
//   Arguments are passed by reference: the answer carries every argument's value
//   after the call, in the same order. Types are "I2" (decimal text) and "BSTR".
// Text is Windows-1252 on both sides.

namespace platform::gameprotocol {

inline constexpr char kCreatures1Endpoint[] = "Vivarium.Macro";
inline constexpr char kCreatures2Endpoint[] = "SFC2.OLE";
// Beside every endpoint socket lies a file with this suffix: the game's window.
inline constexpr char kWindowSuffix[] = ".window";

inline constexpr char kInitiate[] = "initiate";
inline constexpr char kPoke[] = "poke";
inline constexpr char kRequest[] = "request";
inline constexpr char kAck[] = "ack";
inline constexpr char kNack[] = "nack";
inline constexpr char kData[] = "data";

inline constexpr char kCreate[] = "create";
inline constexpr char kCall[] = "call";
inline constexpr char kReturn[] = "return";
inline constexpr char kError[] = "error";

inline constexpr char kTypeI2[] = "I2";
inline constexpr char kTypeBstr[] = "BSTR";

} // namespace platform::gameprotocol
