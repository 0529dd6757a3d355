/*
 * Loads string tables from the built-in resources, settles on a locale and turns keys and numbers
 * into text for it. Work is done on demand: the first request for a string or for the selected
 * locale asks the startup selectors, which in turn needs the tables loaded, and each of these two
 * steps runs once per instance. Locales are handed out as pointers into the loaded list. The
 * formatting functions at the end keep no state and can be used with explicit separators or with a
 * locale.
 */
#include "engine/localization.h"

#include "engine/json_limits.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Lumora::Engine {

namespace {

constexpr std::string_view TablePrefix = "locales/";
constexpr std::size_t MaxTableBytes = 4 * 1024 * 1024;

// Throws std::runtime_error saying what is wrong with the table.
Locale ReadLocale(const std::string& text) {
    // A table needs two levels, the object and its "strings"; the limit of 4 leaves room for
    // nested extra fields, which are ignored.
    const nlohmann::json document = ParseJsonBounded(text, MaxTableBytes, 4);
    if (!document.is_object()) {
        throw std::runtime_error("a string table must be a JSON object");
    }
    Locale locale;
    const auto code = document.find("code");
    if (code == document.end() || !code->is_string() || code->get<std::string>().empty()) {
        throw std::runtime_error("\"code\" must be a non-empty string");
    }
    locale.code = code->get<std::string>();
    // A name of the wrong type is passed over, while a separator of the wrong type below rejects
    // the whole table. Fields left out keep the defaults of Locale.
    if (const auto name = document.find("name"); name != document.end() && name->is_string()) {
        locale.name = name->get<std::string>();
    }
    if (const auto separator = document.find("groupSeparator"); separator != document.end()) {
        if (!separator->is_string()) {
            throw std::runtime_error("\"groupSeparator\" must be a string");
        }
        locale.groupSeparator = separator->get<std::string>();
    }
    if (const auto separator = document.find("decimalSeparator"); separator != document.end()) {
        if (!separator->is_string()) {
            throw std::runtime_error("\"decimalSeparator\" must be a string");
        }
        locale.decimalSeparator = separator->get<std::string>();
    }
    const auto strings = document.find("strings");
    if (strings == document.end() || !strings->is_object()) {
        throw std::runtime_error("\"strings\" must be an object of texts");
    }
    for (const auto& [key, value] : strings->items()) {
        if (!value.is_string()) {
            throw std::runtime_error("the string " + QuoteForMessage(key) + " is not a text");
        }
        locale.strings.emplace(key, value.get<std::string>());
    }
    return locale;
}

} // namespace

Localization& Localization::Current() {
    return Runtime::Get("Localization").Local<Localization>();
}

void Localization::AddStartupSelector(StartupLocaleSelector* selector) {
    // The pointer is kept, not the selector, so it must stay alive until the startup locale has
    // been chosen. One added after that is no longer asked.
    if (selector != nullptr &&
        std::find(selectors_.begin(), selectors_.end(), selector) == selectors_.end()) {
        selectors_.push_back(selector);
    }
}

void Localization::LoadTables() {
    if (loaded_) {
        return;
    }
    // Set before the loop because FindLocale below calls LoadTables again; otherwise the two would
    // recurse without end. It also means a table that failed is not tried again.
    loaded_ = true;
    for (const std::string& path : Resources::BuiltInPaths()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (path.rfind(TablePrefix, 0) != 0) {
            continue;
        }
        const auto text = Resources::LoadText(path);
        if (!text) {
            continue;
        }
        try {
            Locale locale = ReadLocale(*text);
            // The first table for a code wins, so the order of BuiltInPaths decides between
            // duplicates.
            if (FindLocale(locale.code) != nullptr) {
                Log::Warn("String table {} repeats the locale {}; it is left out", QuoteForMessage(path),
                          QuoteForMessage(locale.code));
                continue;
            }
            // The list grows only during this single load, so pointers given out afterwards are
            // not disturbed by later additions.
            locales_.push_back(std::move(locale));
        } catch (const std::exception& error) {
            // A broken table costs only its own locale; the loop goes on with the next path.
            Log::Warn("String table {} cannot be read and is left out: {}", QuoteForMessage(path),
                      error.what());
        }
    }
}

std::vector<const Locale*> Localization::AvailableLocales() {
    LoadTables();
    std::vector<const Locale*> available;
    available.reserve(locales_.size());
    for (const Locale& locale : locales_) {
        available.push_back(&locale);
    }
    return available;
}

const Locale* Localization::FindLocale(std::string_view code) {
    LoadTables();
    for (const Locale& locale : locales_) {
        if (locale.code == code) {
            return &locale;
        }
    }
    return nullptr;
}

void Localization::ChooseStartupLocale() {
    if (startupChosen_) {
        return;
    }
    // Set before the selectors run, so that one asking for the selected locale does not start the
    // choice again; it gets nullptr unless a locale has been set by then.
    startupChosen_ = true;
    const std::vector<const Locale*> available = AvailableLocales();
    const Locale* chosen = nullptr;
    for (StartupLocaleSelector* selector : selectors_) {
        chosen = selector->GetStartupLocale(available);
        // Selectors are asked in the order they were added and the first usable answer wins. A
        // pointer that is not among the available locales is dropped, and the search goes on.
        if (chosen != nullptr && std::find(available.begin(), available.end(), chosen) != available.end()) {
            break;
        }
        chosen = nullptr;
    }
    // With no answer from the selectors, English is taken, then the first table loaded. Without
    // any table the result stays nullptr and GetString returns keys.
    if (chosen == nullptr) {
        chosen = FindLocale("en");
    }
    if (chosen == nullptr && !available.empty()) {
        chosen = available.front();
    }
    // A selector may already have set one while it was asked.
    if (selected_ == nullptr) {
        selected_ = chosen;
    }
}

const Locale* Localization::SelectedLocale() {
    ChooseStartupLocale();
    return selected_;
}

void Localization::SetSelectedLocale(const Locale* locale) {
    // The comparison is with the current selection, without triggering the startup choice: a call
    // made before any locale was read raises the event even for the one startup would have picked.
    if (locale == nullptr || locale == selected_) {
        return;
    }
    // Stored before the event is raised, so that listeners reading SelectedLocale get the new one.
    selected_ = locale;
    SelectedLocaleChanged.Raise();
}

std::string Localization::GetString(std::string_view key, const std::vector<std::string>& arguments) {
    const Locale* locale = SelectedLocale();
    if (locale != nullptr) {
        if (const auto it = locale->strings.find(std::string(key)); it != locale->strings.end()) {
            return FormatLocalized(it->second, arguments);
        }
    }
    // A missing key is reported once, whichever locale is selected, so text refreshed each frame
    // does not flood the log. The key itself is returned as visible text, with no arguments filled
    // in.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) == reportedMissing_.end()) {
        reportedMissing_.emplace_back(key);
        Log::Warn("No localised string {} for the locale {}", QuoteForMessage(key),
                  QuoteForMessage(locale != nullptr ? locale->code : std::string()));
    }
    return std::string(key);
}

std::string FormatLocalized(std::string_view text, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Replaces {n} by argument n: "{0} of {1}" with "3" and "10" gives "3 of 10". Inserted
        // text is not scanned again, so braces inside an argument stay as they are.
        if (text[i] == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            // Reads four digits at most, which keeps index at 9999 or below; "{12345}" is
            // therefore copied literally.
            while (end < text.size() && end - i <= 4 && text[end] >= '0' && text[end] <= '9') {
                index = index * 10 + static_cast<std::size_t>(text[end] - '0');
                ++end;
            }
            // Needs at least one digit, a closing brace and an existing argument. Otherwise the
            // brace is copied as plain text, so "{}" or "{2}" with two arguments remains visible.
            if (end > i + 1 && end < text.size() && text[end] == '}' && index < arguments.size()) {
                result += arguments[index];
                i = end + 1;
                continue;
            }
        }
        result += text[i];
        ++i;
    }
    return result;
}

std::string FormatNumber(std::int64_t value, std::string_view format, std::string_view groupSeparator) {
    if (format != "n0" && format != "N0") {
        throw std::invalid_argument("unknown number format \"" + std::string(format) + "\" (known: n0, N0)");
    }
    // Through the unsigned magnitude, so that the lowest int64 has one too.
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string result;
    // The first group takes the one to three digits left over: 1234567 has 7 % 3 = 1, giving 1,
    // 234 and 567. A multiple of three starts with a full group, so no separator leads the number.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    result.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        result.append(groupSeparator);
        result.append(digits, i, 3);
    }
    return negative ? "-" + result : result;
}

std::string FormatNumber(std::int64_t value, std::string_view format, const Locale* locale) {
    return FormatNumber(value, format, locale != nullptr ? std::string_view(locale->groupSeparator) : ",");
}

std::string FormatDecimal(double value, std::string_view format, std::string_view decimalSeparator) {
    // Nine decimals at most keep every rounded magnitude below 2^63 up to 10^9.
    constexpr std::size_t MaxDecimals = 9;
    // The number of # signs is the most decimals shown: "0.##" has length 4 and allows 2. A bare
    // "0." is refused.
    const bool wellFormed =
        format == "0" || (format.size() > 2 && format.size() - 2 <= MaxDecimals && format.starts_with("0.") &&
                          format.find_first_not_of('#', 2) == std::string_view::npos);
    if (!wellFormed) {
        throw std::invalid_argument("unknown number format \"" + std::string(format) +
                                    "\" (known: 0, 0.#, 0.##, ... up to nine decimals)");
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const std::size_t decimals = format.size() > 2 ? format.size() - 2 : 0;
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    // Rounds the magnitude in units of the last decimal, halves away from zero: 2.05 with "0.##"
    // becomes 205 units.
    const double scaled = std::round(std::abs(value) * static_cast<double>(scale));
    // The bound lies below 2^63, so the conversion to an integer that follows stays in range.
    if (scaled >= 9.0e18) {
        // Beyond what the units can hold every decimal is noise anyway: the whole number alone.
        return fmt::format("{:.0f}", std::round(value));
    }
    const auto units = static_cast<std::uint64_t>(scaled);
    // The sign is dropped when the value rounds to nothing: -0.004 with two decimals gives "0",
    // not "-0".
    std::string result = value < 0 && units != 0 ? "-" : "";
    result += std::to_string(units / scale);
    // Padding keeps the leading zeros of the fraction: 205 units at scale 100 leave 5, written
    // "05", so the result is 2.05 and not 2.5.
    std::string fraction = decimals > 0 ? fmt::format("{:0{}}", units % scale, decimals) : std::string();
    // Each # is optional, so trailing zeros go: "50" becomes "5", and "00" vanishes together with
    // the separator.
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        result.append(decimalSeparator);
        result += fraction;
    }
    return result;
}

std::string FormatDecimal(double value, std::string_view format, const Locale* locale) {
    return FormatDecimal(value, format, locale != nullptr ? std::string_view(locale->decimalSeparator) : ".");
}

} // namespace Lumora::Engine
