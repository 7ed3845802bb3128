// Autoplay runs: each level's seed, its report lines, and the plain loop that plays a level to its end.
#include "app/AutoplayRun.h"

#include <cstdio>

#include "app/AutoplayLevel.h"

namespace kombrix {

uint64_t AutoplayRun::LevelSeed(uint64_t seed, int level) {
    // Levels of one band would otherwise replay the same course; the odd constant spreads them apart.
    return seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(level)) * 0x9E3779B97F4A7C15ull);
}

namespace {

// A designer's name inside a JSON string: quotes, backslashes and control characters escaped.
std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string LevelResult::Text() const {
    char line[320];
    const std::string outcome = how.empty() ? result : result + " (" + how + ")";
    const std::string carried = pointsCarried < 0 ? std::string("no points carried to the tank")
                                                  : std::to_string(pointsCarried) + " points carried to the tank";
    std::snprintf(line, sizeof line,
                  "level %d: %s; %s; %d coins collected; %lld frames; CPU per frame median %.3f ms, p99 %.3f ms", level,
                  outcome.c_str(), carried.c_str(), coinsCollected, frames, cpuMsMedian, cpuMsP99);
    if (!flow) return line;
    const std::string reward =
        dailyReward ? "daily reward " + std::to_string(*dailyReward) + " coins" : std::string("no daily reward");
    return std::string(line) + "; balance " + std::to_string(balance) + " coins; " + reward + "; played as " +
           characterName + " (character " + std::to_string(character) + ")";
}

std::string LevelResult::Json() const {
    char line[400];
    const std::string howJson = how.empty() ? std::string("null") : "\"" + how + "\"";
    const std::string carried = pointsCarried < 0 ? std::string("null") : std::to_string(pointsCarried);
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"result\":\"%s\",\"how\":%s,\"points_carried\":%s,\"coins_collected\":%d,"
                  "\"frames\":%lld,\"cpu_ms_median\":%.4f,\"cpu_ms_p99\":%.4f,\"saved_level_after\":%d}",
                  level, result.c_str(), howJson.c_str(), carried.c_str(), coinsCollected, frames, cpuMsMedian,
                  cpuMsP99, savedLevelAfter);
    if (!flow) return line;
    std::string json(line);
    json.pop_back();  // the closing brace: the flow's fields go inside the same object
    json += ",\"balance\":" + std::to_string(balance) +
            ",\"daily_reward\":" + (dailyReward ? std::to_string(*dailyReward) : std::string("null")) +
            ",\"character\":" + std::to_string(character) + ",\"characterName\":\"" + JsonEscaped(characterName) +
            "\"}";
    return json;
}

LevelResult AutoplayRun::PlayLevel(int level, AutoplayFrameHook* hook) const {
    AutoplayLevel run(data_, LevelSeed(seed_, level), level, frameLimit_, hook, options_);
    while (!(stop_ && stop_()) && run.Step()) {}
    return run.Finish();
}

}  // namespace kombrix
