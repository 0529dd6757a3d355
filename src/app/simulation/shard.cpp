/*
 * Reads a shard written as "I/N" and throws std::invalid_argument with a message quoting the text
 * when it is malformed or out of range. A Shard returned from here has 1 <= I <= N.
 */
#include "app/simulation/shard.h"

#include "engine/json_limits.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace Lumora::App::Simulation {

namespace {

// A shard count beyond any cluster, which also keeps I and N far from int overflow.
constexpr int MaxShards = 1000000;

// Takes digits alone, and the whole text must be used up: "2x" and numbers too large for int are
// refused.
bool ReadNumber(std::string_view text, int& number) {
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

Shard ParseShard(std::string_view text) {
    const std::string quoted = Engine::QuoteForMessage(text);
    const auto slash = text.find('/');
    Shard shard;
    // The split is at the first slash, so "2/4/8" leaves "4/8" for N and is refused.
    if (slash == std::string_view::npos || !ReadNumber(text.substr(0, slash), shard.index) ||
        !ReadNumber(text.substr(slash + 1), shard.count)) {
        throw std::invalid_argument("shard " + quoted +
                                    " is not I/N with whole numbers I and N, such as 2/4");
    }
    // N is checked before I, because it is the upper bound for I.
    if (shard.count < 1 || shard.count > MaxShards) {
        throw std::invalid_argument("shard " + quoted + ": the number of shards N must be 1 to " +
                                    std::to_string(MaxShards));
    }
    if (shard.index < 1 || shard.index > shard.count) {
        throw std::invalid_argument("shard " + quoted + ": I must be 1 to " + std::to_string(shard.count) +
                                    " (shards are counted from 1)");
    }
    return shard;
}

} // namespace Lumora::App::Simulation
