// The online leaderboard's client: connectivity, the name check, the player's entry and the ranked list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

struct LeaderboardSettings;

// One entry of the board: a player's name and level.
class LeaderboardParams {
public:
    LeaderboardParams() = default;
    LeaderboardParams(std::string username, int level) : username_(std::move(username)), level_(level) {}

    // The player's name as the service returns it.
    const std::string& Username() const { return username_; }
    // Sets the name.
    void SetUsername(std::string value) { username_ = std::move(value); }
    // The player's level, as last sent from the stored level.
    int Level() const { return level_; }
    // Sets the level.
    void SetLevel(int value) { level_ = value; }

private:
    std::string username_;
    int level_ = 0;
};

// Orders entries highest level first.
class LeaderboardComparer {
public:
    // 1 when x's level is below y's, -1 when above, 0 when equal.
    static int Compare(const LeaderboardParams& x, const LeaderboardParams& y);
};

// One pending read of the board; lets its caller drop the answer (a stale showing or confirm).
class LeaderboardRequest {
public:
    // True while the read has not answered and was not cancelled.
    bool IsPending() const { return handle_.IsRunning(); }

private:
    friend class LeaderboardManager;
    platform::RoutineHandle handle_;
};

// Lives on the services object. Every read answers on a later frame (never inside the call), at most
// once; a board whose address or codes are missing or malformed answers every read as failed.
class LeaderboardManager : public platform::Behaviour<LeaderboardManager> {
public:
    // Answer of the connectivity check.
    using ConnectedCallback = std::function<void(bool isConnected)>;
    // Answer of the name check.
    using ExistsCallback = std::function<void(bool isExists)>;
    // Answer of the list read: sorted, highest level first.
    using ListCallback = std::function<void(const std::vector<LeaderboardParams>&)>;

    // Most entries handed to a caller; 0 or less means no limit.
    int maxUserAmount = 100;
    // Write code of the board (44 letters and digits); never printed.
    std::string leaderboardPrivateCode;
    // Read code of the board (24 lower-case hexadecimal digits).
    std::string leaderboardPublicCode;
    // The service's base address, "http(s)://host[:port]" without a trailing slash.
    std::string leaderboardAddress;

    // Takes the address and both codes from resolved settings.
    void ApplySettings(const LeaderboardSettings& settings);
    // True when the address and both codes have the board's shapes, so requests are sent.
    bool IsBoardUsable() const;

    // Write address: base address + "/lb/" + private code.
    std::string SetLeaderboardDataUrl() const;
    // Read address: base address + "/lb/" + public code.
    std::string GetLeaderboardDataUrl() const;

    // True when a user name is stored.
    bool IsSetUsername() const;
    // Reports whether a read of the board succeeds.
    LeaderboardRequest CheckConnectedToDreamloServices(ConnectedCallback callback);
    // Reports whether `username` is taken: true after a failed read or for a name the board must
    // refuse ("|" or a control character); false on a board read empty.
    LeaderboardRequest CheckUsernameExists(std::string username, ExistsCallback callback);
    // Sends the stored name and level; nothing waits for the answer.
    void SetPlayerLeaderboardData();
    // Reports the board's entries, sorted, at most maxUserAmount; an unusable reply reports nothing
    // (the callback is not called), a failed read an empty list.
    LeaderboardRequest GetPlayerLeaderboardData(ListCallback callback);
    // Drops a pending read: its callback will never run.
    void CancelRequest(const LeaderboardRequest& request);

    // False for a name that would break the board's reply lines: one holding "|" or a character below 0x20.
    static bool IsAcceptableName(std::string_view name);
    // The name as the write path carries it (UTF-8 bytes, space as "+", the rest as %xx).
    static std::string EscapeUsername(std::string_view name);
    // The reply's non-empty lines, each without one trailing carriage return.
    static std::vector<std::string_view> SplitLines(std::string_view body);
    // A level field: decimal, surrounding white space and a sign allowed, within 32 bits.
    static std::optional<int> ParseLevel(std::string_view field);
    // The reply's entries in reply order; nullopt when a line has one field or a non-integer level.
    static std::optional<std::vector<LeaderboardParams>> ParseBoard(std::string_view body);
    // Entries sorted highest first and cut to `maxUserAmount` (-1, 0 or less: all of them).
    static std::vector<LeaderboardParams> RankEntries(std::vector<LeaderboardParams> entries, int maxUserAmount);

private:
    platform::Routine CRConnectDreamloServices(ConnectedCallback callback);
    platform::Routine CRGetPlayerLeaderboardData(std::function<void(bool succeeded, std::string body)> callback);
    platform::Routine CRReadBoard(bool& succeeded, std::string& body);
    platform::Routine CRAnswerNextFrame(std::function<void()> answer);
    LeaderboardRequest Started(platform::RoutineHandle handle) const;
};

}  // namespace Drovane
