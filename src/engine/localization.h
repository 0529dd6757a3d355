#pragma once

#include "engine/event.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Lumora::Engine {

// One language's string table, read from the text resource "locales/<code>":
//     {"code": "de", "name": "Deutsch", "groupSeparator": ".", "strings": {"key": "Level {0}"}}
struct Locale {
    std::string code;
    std::string name;
    // Between groups of three digits in the "n0" number format.
    std::string groupSeparator = ",";
    // Before the decimals in the custom formats of FormatDecimal.
    std::string decimalSeparator = ".";
    std::unordered_map<std::string, std::string> strings;
};

// Chooses the locale a run starts with; the first selector that answers one wins.
class StartupLocaleSelector {
public:
    virtual ~StartupLocaleSelector() = default;
    // One of `availableLocales`, or null for no opinion.
    virtual const Locale* GetStartupLocale(const std::vector<const Locale*>& availableLocales) = 0;
};

// The string tables of a run and the locale selected among them. The tables are read on first use
// from every built-in resource under "locales/"; one that cannot be read is logged and left out. The
// startup locale is chosen on the first question about the selected locale: the selectors in the
// order they were added, else "en", else the first table.
class Localization {
public:
    // The current run's localisation. Throws std::logic_error when the thread has no current Runtime.
    static Localization& Current();

    // The selector must outlive the run's use of it; selectors added after the startup locale was
    // chosen are not asked.
    void AddStartupSelector(StartupLocaleSelector* selector);

    std::vector<const Locale*> AvailableLocales();
    const Locale* FindLocale(std::string_view code);
    // Null only when no table could be read.
    const Locale* SelectedLocale();
    // Makes `locale` (one of AvailableLocales) the selected one; SelectedLocaleChanged is raised when
    // it changes.
    void SetSelectedLocale(const Locale* locale);
    bool startupLocaleChosen() const { return startupChosen_; }

    // The selected locale's string for `key` with "{0}", "{1}", ... replaced by the arguments; the key
    // itself (logged once) when the table lacks it.
    std::string GetString(std::string_view key, const std::vector<std::string>& arguments = {});

    Event<> SelectedLocaleChanged;

private:
    void LoadTables();
    void ChooseStartupLocale();

    std::vector<Locale> locales_;
    std::vector<StartupLocaleSelector*> selectors_;
    const Locale* selected_ = nullptr;
    bool loaded_ = false;
    bool startupChosen_ = false;
    std::vector<std::string> reportedMissing_;
};

// "{0}", "{1}", ... in `text` replaced by the arguments; a placeholder without an argument and any
// other brace stay as written.
std::string FormatLocalized(std::string_view text, const std::vector<std::string>& arguments);

// The number formats "n0" and "N0": the integer with `groupSeparator` between groups of three digits,
// no decimals ("1,234,567", "-12,000"). Throws std::invalid_argument for any other format.
std::string FormatNumber(std::int64_t value, std::string_view format, std::string_view groupSeparator = ",");
// The same with the selected locale's separator.
std::string FormatNumber(std::int64_t value, std::string_view format, const Locale* locale);

// The custom formats "0", "0.#", "0.##", ...: `value` rounded half away from zero to at most as many
// decimals as the format has '#', with trailing zeros and then a bare separator dropped ("37.5", "100",
// "0.25"); no group separators; "NaN", "Infinity" and "-Infinity" for values that are not finite.
// Throws std::invalid_argument for any other format.
std::string FormatDecimal(double value, std::string_view format, std::string_view decimalSeparator = ".");
// The same with the selected locale's separator.
std::string FormatDecimal(double value, std::string_view format, const Locale* locale);

} // namespace Lumora::Engine
