#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumora::App {

// The numbers of scenario commands. nlohmann::json keeps a non-negative integer as unsigned, a
// negative one as signed and one beyond 64 bits as a double, so each kind is compared with its range
// as the number it is (never through a cast, which turns 2^64 - 1 into -1), and a refusal quotes the
// number as the command gave it. `subject` is what a message names: "\"value\"", "\"screen\" width".
// The Read functions throw CommandError:
//   "value" must be from -2147483648 to 2147483647, not 18446744073709551615

// The number as written: an integer digit for digit, a fraction as it reads back ("1.5", "1e+300").
std::string NumberText(const nlohmann::json& number);

// Whether the value is a whole number from low to high.
bool IsIntegerWithin(const nlohmann::json& value, std::int64_t low, std::int64_t high);

std::int64_t ReadInteger(const nlohmann::json& value, std::string_view subject, std::int64_t low,
                         std::int64_t high);
std::uint64_t ReadUnsigned(const nlohmann::json& value, std::string_view subject, std::uint64_t low,
                           std::uint64_t high);
// Any number above `above` and at most `atMost`.
double ReadNumberAbove(const nlohmann::json& value, std::string_view subject, double above, double atMost);

} // namespace Lumora::App
