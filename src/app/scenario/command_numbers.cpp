/*
 * Checks the numbers in scenario commands and either returns them in a C++ type or throws a
 * CommandError that names the field, what it must be and the number given. The readers test the
 * kind first, then the range, and look at the sign or the stored kind before any conversion that
 * could wrap.
 */
#include "app/scenario/command_numbers.h"

#include "app/scenario/scenario_session.h"

#include <fmt/format.h>

namespace Lumora::App {

namespace {

// Only a number is quoted back: 1.5 gives "must be a whole number, not 1.5", while a string or
// object, which could be of any length, is left out.
[[noreturn]] void RefuseKind(const nlohmann::json& value, std::string_view subject, std::string_view kind) {
    if (value.is_number()) {
        throw CommandError(fmt::format("{} must be {}, not {}", subject, kind, NumberText(value)));
    }
    throw CommandError(fmt::format("{} must be {}", subject, kind));
}

} // namespace

std::string NumberText(const nlohmann::json& number) {
    if (number.is_number_unsigned()) {
        return std::to_string(number.get<std::uint64_t>());
    }
    if (number.is_number_integer()) {
        return std::to_string(number.get<std::int64_t>());
    }
    // A scalar: dump() cannot grow without bound here.
    return number.is_number() ? number.dump() : std::string("not a number");
}

bool IsIntegerWithin(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
    // Unsigned comes first because is_number_integer is also true for unsigned values.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // A negative high must be ruled out before the cast: -1 would become 2^64 - 1 and let
        // every unsigned value pass the upper bound.
        return high >= 0 && number <= static_cast<std::uint64_t>(high) &&
               (low <= 0 || number >= static_cast<std::uint64_t>(low));
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= low && number <= high;
    }
    return false;
}

std::int64_t ReadInteger(const nlohmann::json& value, std::string_view subject, std::int64_t low,
                         std::int64_t high) {
    // The stored kind decides, not the value: 2.0 is a double and is refused.
    if (!value.is_number_integer()) {
        RefuseKind(value, subject, "a whole number");
    }
    if (!IsIntegerWithin(value, low, high)) {
        throw CommandError(
            fmt::format("{} must be from {} to {}, not {}", subject, low, high, NumberText(value)));
    }
    return value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                      : value.get<std::int64_t>();
}

std::uint64_t ReadUnsigned(const nlohmann::json& value, std::string_view subject, std::uint64_t low,
                           std::uint64_t high) {
    if (!value.is_number_integer()) {
        RefuseKind(value, subject, "a whole number");
    }
    // Parsed text gives signed integers only below zero, but a command built in code may hold a
    // non-negative one as signed.
    const bool negative = !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
    // A negative value is replaced by 0 since -5 would convert to 2^64 - 5; the flag still refuses
    // it, and the message quotes -5.
    const std::uint64_t number = negative ? 0 : value.get<std::uint64_t>();
    if (negative || number < low || number > high) {
        throw CommandError(
            fmt::format("{} must be from {} to {}, not {}", subject, low, high, NumberText(value)));
    }
    return number;
}

double ReadNumberAbove(const nlohmann::json& value, std::string_view subject, double above, double atMost) {
    if (!value.is_number()) {
        RefuseKind(value, subject, "a number");
    }
    const double number = value.get<double>();
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(number > above && number <= atMost)) {
        throw CommandError(fmt::format("{} must be above {} and at most {}, not {}", subject, above, atMost,
                                       NumberText(value)));
    }
    return number;
}

} // namespace Lumora::App
