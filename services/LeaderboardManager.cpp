// The leaderboard client: the service's read and write paths, its reply format and the name check.
#include "services/LeaderboardManager.h"

#include <algorithm>
#include <cstdio>

#include "core/PlayerPrefsKeys.h"
#include "platform/net/HttpSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "services/LeaderboardSettings.h"

namespace Drovane {

namespace {

// The characters the service would read as separators or syntax inside a path segment.
constexpr std::string_view kEscapedCharacters = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool IsIntegerSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// `text` with control bytes and DEL written as \xNN, so one log entry stays one readable line.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Compared as unsigned, so the bytes of a multi-byte UTF-8 character are not taken for
        // control bytes and pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the x, two hex digits and the terminating null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// The order is descending: level 9 against level 4 gives -1, so the higher level sorts first.
// Names play no part, and equal levels compare as 0.
int LeaderboardComparer::Compare(const LeaderboardParams& x, const LeaderboardParams& y) {
    if (x.Level() < y.Level()) return 1;
    if (x.Level() > y.Level()) return -1;
    return 0;
}

void LeaderboardManager::ApplySettings(const LeaderboardSettings& settings) {
    leaderboardAddress = settings.address;
    leaderboardPrivateCode = settings.privateCode;
    leaderboardPublicCode = settings.publicCode;
}

bool LeaderboardManager::IsBoardUsable() const {
    return LeaderboardSettings{leaderboardAddress, leaderboardPrivateCode, leaderboardPublicCode}.IsUsable();
}

// Writing goes through the private code and reading through the public one, so the two addresses
// are not interchangeable.
std::string LeaderboardManager::SetLeaderboardDataUrl() const {
    return leaderboardAddress + "/lb/" + leaderboardPrivateCode;
}

std::string LeaderboardManager::GetLeaderboardDataUrl() const { return leaderboardAddress + "/lb/" + leaderboardPublicCode; }

bool LeaderboardManager::IsSetUsername() const {
    return !platform::PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME).empty();
}

LeaderboardRequest LeaderboardManager::Started(platform::RoutineHandle handle) const {
    LeaderboardRequest request;
    request.handle_ = handle;
    return request;
}

void LeaderboardManager::CancelRequest(const LeaderboardRequest& request) {
    // A request that has already ended is left alone, so cancelling late or twice does nothing.
    if (request.IsPending()) StopRoutine(request.handle_);
}

LeaderboardRequest LeaderboardManager::CheckConnectedToDreamloServices(ConnectedCallback callback) {
    return Started(StartRoutine(CRConnectDreamloServices(std::move(callback))));
}

LeaderboardRequest LeaderboardManager::CheckUsernameExists(std::string username, ExistsCallback callback) {
    // A name the board cannot hold counts as taken without asking the board (still on a later frame).
    if (!IsAcceptableName(username))
        return Started(StartRoutine(CRAnswerNextFrame([callback = std::move(callback)] { callback(true); })));
    // The name and the callback move into the closure because the reply arrives after this call
    // has returned.
    return Started(StartRoutine(CRGetPlayerLeaderboardData(
        [username = std::move(username), callback = std::move(callback)](bool succeeded, const std::string& body) {
            // A failed read counts as taken; a board read empty has room for anyone.
            if (!succeeded) return callback(true);
            for (std::string_view line : SplitLines(body)) {
                // Without a bar, find gives npos and substr takes the whole line as the name, so
                // such a line still counts here although ParseBoard would reject the reply.
                const std::string_view name = line.substr(0, line.find('|'));
                std::fprintf(stderr, "%s %s\n", Printable(name).c_str(), Printable(username).c_str());
                // An exact byte comparison, so names differing only in case are different names.
                if (name == username) return callback(true);
            }
            callback(false);
        })));
}

void LeaderboardManager::SetPlayerLeaderboardData() {
    if (!IsBoardUsable()) return;
    const std::string name = platform::PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME);
    const int level = platform::PlayerPrefs::GetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 0);
    // Nothing waits for the write: the client keeps it in flight until it ends.
    platform::HttpSystem::Of(Owner().GetEngine())
        .Get(SetLeaderboardDataUrl() + "/add-pipe/" + EscapeUsername(name) + "/" + std::to_string(level));
}

LeaderboardRequest LeaderboardManager::GetPlayerLeaderboardData(ListCallback callback) {
    return Started(StartRoutine(CRGetPlayerLeaderboardData(
        [this, callback = std::move(callback)](bool, const std::string& body) {
            // CRReadBoard leaves the body empty after a failed read, so a failure and an empty
            // board both give the caller an empty list.
            if (body.empty()) return callback({});
            std::optional<std::vector<LeaderboardParams>> entries = ParseBoard(body);
            if (!entries) return;  // one unreadable line spoils the reply: no list at all
            callback(RankEntries(std::move(*entries), maxUserAmount));
        })));
}

// The results go out through references, so the awaiting routine must keep both variables alive
// until this one ends; the callers hold them as locals in their own suspended frames.
platform::Routine LeaderboardManager::CRReadBoard(bool& succeeded, std::string& body) {
    // Reset before the first wait, so an early exit reports a failure with an empty body.
    succeeded = false;
    body.clear();
    if (!IsBoardUsable()) {
        // No board: the read fails, on a later frame like a real one.
        co_await platform::WaitFrame();
        co_return;
    }
    const std::shared_ptr<platform::HttpRequest> request =
        platform::HttpSystem::Of(Owner().GetEngine()).Get(GetLeaderboardDataUrl() + "/pipe");
    // The request's own time limit ends it, so this wait always ends.
    co_await platform::WaitUntil([&request] { return request->IsDone(); });
    succeeded = request->Result() == platform::HttpResult::Success;
    // Copied only on success; GetPlayerLeaderboardData relies on a failed read leaving the body
    // empty.
    if (succeeded) body = request->Body();
}

// The function is taken by value so that it lives in the routine's frame across the wait; a
// reference to the caller's temporary would dangle by then.
platform::Routine LeaderboardManager::CRAnswerNextFrame(std::function<void()> answer) {
    co_await platform::WaitFrame();
    answer();
}

platform::Routine LeaderboardManager::CRConnectDreamloServices(ConnectedCallback callback) {
    bool succeeded = false;
    std::string body;
    co_await CRReadBoard(succeeded, body);
    callback(succeeded);
}

platform::Routine LeaderboardManager::CRGetPlayerLeaderboardData(
    std::function<void(bool succeeded, std::string body)> callback) {
    bool succeeded = false;
    std::string body;
    co_await CRReadBoard(succeeded, body);
    callback(succeeded, std::move(body));
}

// A bar would end the name field early in a board line, and a line feed would split the line in
// two. The cast keeps UTF-8 bytes above 0x7F from counting as negative and being refused. An empty
// name passes.
bool LeaderboardManager::IsAcceptableName(std::string_view name) {
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '|' || static_cast<unsigned char>(c) < 0x20; });
}

// Works byte by byte, so a multi-byte character becomes several escapes: "a b/é" in UTF-8 gives
// "a+b%2f%c3%a9". A literal plus becomes %2b, which keeps it distinct from a space.
std::string LeaderboardManager::EscapeUsername(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The longest form of one byte is three characters, so the string never has to grow.
    out.reserve(name.size() * 3);
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (byte < 0x20 || byte > 0x7E || kEscapedCharacters.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// The lines are views into the body, not copies, so the body must outlive them. Blank lines are
// dropped: "a\r\n\nb" gives "a" and "b".
std::vector<std::string_view> LeaderboardManager::SplitLines(std::string_view body) {
    std::vector<std::string_view> lines;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        std::string_view line = body.substr(0, end);
        // A last line without a line feed uses up the rest, and the empty view ends the loop.
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Accepts one optional sign and surrounding white space: " +12 " gives 12, while "", "-", "1 2"
// and "12x" give nullopt.
std::optional<int> LeaderboardManager::ParseLevel(std::string_view field) {
    while (!field.empty() && IsIntegerSpace(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsIntegerSpace(field.back())) field.remove_suffix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) return std::nullopt;
    long long value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        // The value is at most 2147483648 before this step, so ten times it plus a digit fits
        // easily in 64 bits.
        value = value * 10 + (c - '0');
        // Past 2^31 no digit string can come back into range; stop before the sum could overflow.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // The loop lets 2147483648 through because its negative is the smallest int; without a minus
    // sign it is out of range and is refused here.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<int>(value);
}

// Reads the name up to the first bar and the level up to the next bar or the line's end, ignoring
// what follows: "abc|12|300" gives abc at level 12. An empty body yields an empty list, not
// nullopt.
std::optional<std::vector<LeaderboardParams>> LeaderboardManager::ParseBoard(std::string_view body) {
    std::vector<LeaderboardParams> entries;
    for (std::string_view line : SplitLines(body)) {
        const std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        const std::string_view rest = line.substr(bar + 1);
        const std::optional<int> level = ParseLevel(rest.substr(0, rest.find('|')));
        if (!level) return std::nullopt;
        entries.emplace_back(std::string(line.substr(0, bar)), *level);
    }
    return entries;
}

std::vector<LeaderboardParams> LeaderboardManager::RankEntries(std::vector<LeaderboardParams> entries,
                                                               int maxUserAmount) {
    // The strict "below 0" test keeps equal levels equivalent, as std::sort requires. The sort is
    // not stable, so entries with the same level may come out in either order.
    std::sort(entries.begin(), entries.end(),
              [](const LeaderboardParams& x, const LeaderboardParams& y) { return LeaderboardComparer::Compare(x, y) < 0; });
    // Cut only after sorting, so the highest levels are the ones kept. A limit of 0 or less keeps
    // the whole board, and the sign is tested before the cast, which would turn a negative limit
    // into a huge one.
    if (maxUserAmount > 0 && entries.size() > static_cast<std::size_t>(maxUserAmount))
        entries.resize(static_cast<std::size_t>(maxUserAmount));
    return entries;
}

}  // namespace Drovane
