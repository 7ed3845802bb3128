// The leaderboard client against a real local server: the write path's escaping, the reply format,
// ranking and limits, the name check, faults that end as the failure results, and dropped answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/PlayerPrefsKeys.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpSystem.h"
#include "platform/net/ScriptedHttpClient.h"
#include "services/LeaderboardManager.h"
#include "services/LeaderboardSettings.h"
#include "tests/platform/net/LocalHttpServer.h"
#include "tests/services/ServicesRig.h"

namespace {

using Drovane::LeaderboardManager;
using Drovane::LeaderboardParams;
using Drovane::PlayerPrefsKeys;
using kxnet::Behaviour;

// 44 letters and digits, used in the path of writes, while reads carry the public code. The
// settings cases at the end derive their unusable codes from this one.
constexpr const char* kPrivateCode = "AbCdEfGhIjKlMnOpQrStUvWxYz0123456789abcdefgh";
constexpr const char* kPublicCode = "0123456789abcdef01234567";

// "ann 12,bob 7": a list as the test reads it.
std::string Listed(const std::vector<LeaderboardParams>& entries) {
    std::string out;
    // The brackets round the ?: are needed: without them the whole sum would belong to the else
    // branch and the first entry would be lost.
    for (const LeaderboardParams& e : entries) out += (out.empty() ? "" : ",") + e.Username() + " " + std::to_string(e.Level());
    return out;
}

class LeaderboardBoard : public ::testing::Test {
protected:
    // The services object with the client on it, pointed at Address(), with faults cut at 0.5 s.
    void SetUp() override {
        // Done in SetUp and not in a constructor, because Address() and TimeoutSeconds() are
        // virtual: a base constructor would call the versions here, not those of LeaderboardFault
        // or LeaderboardStalled.
        rig.Build([&](Drovane::ServicesManager& m) {
            m.leaderboardManager = m.Owner().AddComponent<LeaderboardManager>(
                [&](LeaderboardManager& b) { b.ApplySettings({Address(), kPrivateCode, kPublicCode}); });
        });
        platform::CurlHttpClient::Options o;
        o.timeoutSeconds = TimeoutSeconds();
        o.quitGraceSeconds = 0.0;
        // Puts real curl in place of the scripted client that the rig otherwise runs on, before
        // any request is made. LeaderboardOff skips this step and can therefore look at the
        // scripted client's requests.
        platform::HttpSystem::Of(rig.engine).InstallBackend(std::make_unique<platform::CurlHttpClient>(o));
        board = Drovane::ServicesManager::Instance()->GetLeaderboardManager();
    }
    // Where the board is.
    virtual std::string Address() const { return server.Address(); }
    // Each request's limit.
    virtual double TimeoutSeconds() const { return 0.5; }
    // Ticks frames, with a little real time between them for the network, until `done` holds.
    template <class Done>
    void TickUntil(Done done) {
        // `done` is tested before the first tick, so a condition that already holds costs no
        // frame. After 5000 rounds, at least 10 s of sleep, the loop gives up without failing the
        // test, so callers check the outcome themselves.
        for (int i = 0; i < 5000 && !done(); ++i) {
            rig.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The list read, or nullopt when the callback never came (waits for the read's end either way).
    std::optional<std::vector<LeaderboardParams>> ReadList() {
        // The optional keeps two results apart: an empty list that was reported, and a callback
        // that was not called at all.
        std::optional<std::vector<LeaderboardParams>> got;
        const Drovane::LeaderboardRequest read =
            board->GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>& list) { got = list; });
        // Waits on the handle and not on `got`, since a reply that cannot be parsed ends the read
        // without a callback.
        TickUntil([&] { return !read.IsPending(); });
        EXPECT_FALSE(read.IsPending());
        return got;
    }
    // Declared before the rig and so destroyed after it: the server is still there while the
    // engine and its client shut down.
    kxnet::LocalHttpServer server;
    kxtest::ServicesRig rig;
    LeaderboardManager* board = nullptr;
};

// --- The write path -----------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    const char* username;
    const char* path;  // after "/add-pipe/"
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface only adds the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from LeaderboardBoard.
class LeaderboardWrite : public LeaderboardBoard, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(LeaderboardWrite, SendsTheStoredNameEscapedAndTheStoredLevel) {
    rig.store.SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, GetParam().username);
    rig.store.SetInt(PlayerPrefsKeys::PPK_SAVED_LEVEL, 12);
    // Takes no arguments: the name and the level come from the store, which is why both are
    // written first.
    board->SetPlayerLeaderboardData();
    // A write reports nothing back, so the server's list of requested paths is the only sign that
    // it was sent.
    TickUntil([&] { return !server.Targets().empty(); });
    EXPECT_EQ(server.Targets(),
              std::vector<std::string>{std::string("/lb/") + kPrivateCode + "/add-pipe/" + GetParam().path + "/12"});
}

// A space becomes '+', so a real '+' has to go out as %2b to stay distinct. Other escaped bytes
// are '%' and two lower-case hex digits, one byte at a time: the two UTF-8 bytes of the accented
// letter give %c3%a9. An unescaped '/' would split the name into two path segments.
INSTANTIATE_TEST_SUITE_P(
    Names, LeaderboardWrite,
    ::testing::Values(WriteCase{"Spaces", "Ann Lee", "Ann+Lee"}, WriteCase{"TwoByteLetter", "Ren\xc3\xa9", "Ren%c3%a9"},
                      WriteCase{"EveryEscapedCharacter", "@&;:<>=?\"'/\\!#%+$,{}|^[]`",
                                "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
                      WriteCase{"UnescapedPunctuation", "a-b_c.d~e*f(g)h", "a-b_c.d~e*f(g)h"},
                      WriteCase{"ControlAndDelete", "a\tb\x7f", "a%09b%7f"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Reading the board --------------------------------------------------------------------------

struct ReplyCase {
    const char* name;
    const char* body;
    // Written as Listed() prints it, highest level first.
    const char* listed;  // nullptr: the callback is not called
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardReply : public LeaderboardBoard, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(LeaderboardReply, ListsTheEntriesHighestFirstOrNothingForAnUnusableReply) {
    server.Answer(Behaviour::Reply, 200, GetParam().body);
    const auto list = ReadList();
    // Reads go to the public code, and the private one does not appear in the path.
    EXPECT_EQ(server.Targets()[0], std::string("/lb/") + kPublicCode + "/pipe");
    if (!GetParam().listed) {
        EXPECT_FALSE(list) << "no callback at all";
    } else {
        ASSERT_TRUE(list);
        EXPECT_EQ(Listed(*list), GetParam().listed);
    }
}

// A line is name, '|', level; further fields are ignored and blank lines skipped. One bad line
// discards the whole reply: "bob|7\nann\n" does not even report bob. Levels must fit 32 bits, so
// -2147483648 is read and 2147483648 is refused. A board with no entries is a valid reply and does
// reach the callback, unlike an error text.
INSTANTIATE_TEST_SUITE_P(
    Bodies, LeaderboardReply,
    ::testing::Values(ReplyCase{"TwoLines", "bob|7\nann|12", "ann 12,bob 7"},
                      ReplyCase{"CrLfEndings", "bob|7\r\nann|12\r\n", "ann 12,bob 7"},
                      ReplyCase{"SixFieldsPerLine", "bob|7|0|x|2026|a\nann|12|1|y|2026|b\n", "ann 12,bob 7"},
                      ReplyCase{"EmptyLines", "\n\nbob|7\n\r\n\nann|12\n\n", "ann 12,bob 7"},
                      ReplyCase{"EmptyBoard", "", ""},
                      ReplyCase{"WhiteSpaceAndSigns", "ann| +12 \ncid|\t-3\r\r\n", "ann 12,cid -3"},
                      ReplyCase{"LowestInt", "ann|-2147483648", "ann -2147483648"},
                      ReplyCase{"OneFieldLine", "bob|7\nann\n", nullptr},
                      ReplyCase{"LevelNotAnInteger", "bob|7\nann|twelve\n", nullptr},
                      ReplyCase{"LevelBeyond32Bits", "ann|2147483648", nullptr},
                      ReplyCase{"ErrorTextWithStatus200", "Error: Unknown leaderboard", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

struct LimitCase {
    const char* name;
    int maxUserAmount;
    // How many of the 250 entries should come back.
    std::size_t reported;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardLimit : public LeaderboardBoard, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LeaderboardLimit, ReportsTheHighestLevelsUpToTheLimit) {
    // 250 distinct levels in a scrambled order (7 and 250 share no factor).
    std::string body;
    // i * 7 % 250 takes each value from 0 to 249 once, so the levels are 1 to 250 without repeats:
    // p0 has 1, p1 has 8 and p36 has 252 % 250 + 1 = 3.
    for (int i = 0; i < 250; ++i) body += "p" + std::to_string(i) + "|" + std::to_string(1 + (i * 7) % 250) + "\n";
    server.Answer(Behaviour::Reply, 200, body);
    board->maxUserAmount = GetParam().maxUserAmount;
    const auto list = ReadList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), GetParam().reported);
    // With a limit of 100 this wants levels 250 down to 151, so the cut has to come after the
    // sort. The first 100 lines of the body include p0 with level 1.
    for (std::size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i].Level(), 250 - static_cast<int>(i));
}

// Zero and negative limits both mean no limit.
INSTANTIATE_TEST_SUITE_P(Limits, LeaderboardLimit,
                         ::testing::Values(LimitCase{"Hundred", 100, 100}, LimitCase{"MinusOneMeansAll", -1, 250},
                                           LimitCase{"ZeroMeansAll", 0, 250}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The name check -----------------------------------------------------------------------------

struct NameCase {
    const char* name;
    int status;
    const char* body;
    const char* username;
    // The answer expected from the callback, where true also stands for "could not find out" and
    // "name refused".
    bool taken;
    // False for names that are turned down before any request is sent.
    bool asksTheBoard;
    // The exact text on stderr, one line for each name compared.
    const char* logged;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardName : public LeaderboardBoard, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LeaderboardName, ComparesEachLinesNameExactlyAndLogsIt) {
    const NameCase& c = GetParam();
    server.Answer(Behaviour::Reply, c.status, c.body);
    std::optional<bool> taken;
    // Capturing starts before the call and ends after the answer, so the text covers the whole
    // check, including names refused at once.
    testing::internal::CaptureStderr();
    board->CheckUsernameExists(c.username, [&](bool exists) { taken = exists; });
    EXPECT_FALSE(taken) << "never inside the call";
    // Refused names come this way too: their answer also arrives on a later frame, although no
    // request is made.
    TickUntil([&] { return taken.has_value(); });
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, c.taken);
    EXPECT_EQ(server.Targets().size(), c.asksTheBoard ? 1u : 0u);
    EXPECT_EQ(log, c.logged);
}

// Each log line is the board's name followed by the name asked for, and the search ends at the
// first match, so asking for "Ann" logs one line and "bob" two. A line without '|' counts as a
// name in full. A failed read answers taken, so a name is not given out unchecked. A '|' in a name
// would read back as a field separator, so such a name is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, LeaderboardName,
    ::testing::Values(NameCase{"CaseDiffers", 200, "Ann|5\nbob|7\n", "ann", false, true, "Ann ann\nbob ann\n"},
                      NameCase{"SecondLineMatches", 200, "Ann|5\nbob|7\n", "bob", true, true, "Ann bob\nbob bob\n"},
                      NameCase{"StopsAtTheMatch", 200, "Ann|5\nbob|7\n", "Ann", true, true, "Ann Ann\n"},
                      NameCase{"LineWithoutBar", 200, "Error: Unknown leaderboard", "Error: Unknown leaderboard",
                               true, true, "Error: Unknown leaderboard Error: Unknown leaderboard\n"},
                      NameCase{"OneCarriageReturnIsRemoved", 200, "zed\r\n", "zed", true, true, "zed zed\n"},
                      NameCase{"EmptyBoardIsFree", 200, "", "ann", false, true, ""},
                      NameCase{"BlankLinesOnlyAreFree", 200, "\r\n\n", "ann", false, true, ""},
                      NameCase{"FailedReadIsTaken", 500, "ann|3", "zed", true, true, ""},
                      NameCase{"ControlBytesAreLoggedEscaped", 200, "x\x01y\x7f|5\n", "zed", false, true,
                               "x\\x01y\\x7f zed\n"},
                      NameCase{"BarInTheNameIsRefused", 200, "", "a|b", true, false, ""},
                      NameCase{"ControlCharacterInTheNameIsRefused", 200, "", "a\tb", true, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Faults -------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    Behaviour how;
    int status;
    // When true the client is pointed at the refusing port, so `how` and `status` play no part.
    bool refused;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardFault : public LeaderboardBoard, public ::testing::WithParamInterface<FaultCase> {
protected:
    // SetUp calls this once the whole fixture is constructed, so `refusing` already exists and
    // GetParam() can be used.
    std::string Address() const override { return GetParam().refused ? refusing.Address() : server.Address(); }
    kxnet::RefusingPort refusing;
};

// A failed read: not connected, an empty list, and every name taken; nothing crashes or hangs.
TEST_P(LeaderboardFault, EndsAsNotConnectedAnEmptyListAndATakenName) {
    // The body is a usable list even in the status 500 case, so the empty result there comes from
    // the status and not from the parser.
    server.Answer(GetParam().how, GetParam().status, "ann|12");
    std::optional<bool> connected;
    std::optional<std::vector<LeaderboardParams>> list;
    std::optional<bool> taken;
    // The three reads are started together, before any frame runs, and each has to end by itself.
    board->CheckConnectedToDreamloServices([&](bool v) { connected = v; });
    board->GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>& v) { list = v; });
    board->CheckUsernameExists("zed", [&](bool v) { taken = v; });
    TickUntil([&] { return connected && list && taken; });
    // An empty optional is not equal to false, so this also checks that an answer came.
    EXPECT_EQ(connected, false);
    ASSERT_TRUE(list);
    // A failed read does call back, with an empty list. That differs from a reply that arrives but
    // cannot be parsed, which gives no callback.
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(taken, true);
}

// OneByteASecond keeps data moving all the time, so a limit on silence alone would not end it. The
// 0.5 s has to cover the whole transfer, and the six bytes of the body alone would take longer
// than that.
INSTANTIATE_TEST_SUITE_P(Faults, LeaderboardFault,
                         ::testing::Values(FaultCase{"ConnectionRefused", Behaviour::Reply, 200, true},
                                           FaultCase{"NeverAnswers", Behaviour::NeverAnswer, 200, false},
                                           FaultCase{"OneByteASecond", Behaviour::ByteASecond, 200, false},
                                           FaultCase{"HundredMegabytes", Behaviour::HugeChunked, 200, false},
                                           FaultCase{"Status500", Behaviour::Reply, 500, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The connection check looks at whether the request succeeded and not at the body, so the same
// reply counts as connected and still fails to parse as a list.
TEST_F(LeaderboardBoard, AnErrorBodyWithStatus200IsConnectedButListsNothing) {
    server.Answer(Behaviour::Reply, 200, "Error: Unknown leaderboard");
    std::optional<bool> connected;
    board->CheckConnectedToDreamloServices([&](bool v) { connected = v; });
    EXPECT_FALSE(ReadList());
    // ReadList() waits for its own request only, so the connection check may still be on its way
    // here.
    TickUntil([&] { return connected.has_value(); });
    EXPECT_EQ(connected, true);
}

// The default limit: were a tick to wait for a request, the request would have ended.
class LeaderboardStalled : public LeaderboardBoard {
protected:
    // With the fixture's usual 0.5 s the reads could run out during the 120 frames, and their
    // failure answers would spoil the count of 0.
    double TimeoutSeconds() const override { return 15.0; }
};

TEST_F(LeaderboardStalled, TheFrameLoopTicksOnWhileAStalledServerHoldsEveryRead) {
    server.Answer(Behaviour::NeverAnswer);
    int answers = 0;
    board->CheckConnectedToDreamloServices([&](bool) { ++answers; });
    board->GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>&) { ++answers; });
    board->CheckUsernameExists("ann", [&](bool) { ++answers; });
    const long long start = rig.engine.FrameCount();
    // Ticks without sleeping, so the frames pass in far less than the 15 s limit unless one of
    // them blocks on a request.
    rig.Tick(120);
    EXPECT_EQ(rig.engine.FrameCount() - start, 120);
    EXPECT_EQ(answers, 0) << "the reads are still waiting, and no tick waited for them";
}

// --- Dropped answers ----------------------------------------------------------------------------

TEST_F(LeaderboardBoard, ACancelledReadNeverAnswersWhileALaterOneDoes) {
    server.Answer(Behaviour::Reply, 200, "ann|12\nbob|7");
    std::vector<std::string> heard;
    const Drovane::LeaderboardRequest stale =
        board->GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>& v) { heard.push_back("old " + Listed(v)); });
    // The second read starts before the first is cancelled, so cancelling has to go by the handle:
    // dropping every read, or just the latest, would lose the wanted answer.
    const Drovane::LeaderboardRequest fresh =
        board->GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>& v) { heard.push_back("new " + Listed(v)); });
    EXPECT_TRUE(stale.IsPending());
    board->CancelRequest(stale);
    // `stale` is const and was not replaced, yet its state has changed: a handle follows its
    // request instead of keeping a snapshot.
    EXPECT_FALSE(stale.IsPending());
    TickUntil([&] { return !fresh.IsPending(); });
    // A few more frames give a late answer to the cancelled read the chance to show up in `heard`.
    rig.Tick(3);
    EXPECT_EQ(heard, std::vector<std::string>{"new ann 12,bob 7"});
}

// --- A board that is not set up -----------------------------------------------------------------

struct SettingsCase {
    const char* name;
    Drovane::LeaderboardSettings settings;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// Builds its own rig instead of using LeaderboardBoard, whose SetUp applies working codes and
// installs the real network client.
class LeaderboardOff : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LeaderboardOff, AnswersEveryReadAsFailedOnALaterFrameAndSendsNothing) {
    kxtest::ServicesRig rig;
    rig.Build([&](Drovane::ServicesManager& m) {
        m.leaderboardManager = m.Owner().AddComponent<LeaderboardManager>(
            [&](LeaderboardManager& b) { b.ApplySettings(GetParam().settings); });
    });
    // Gives the write below a name to send, so that its silence comes from the settings and not
    // from a missing name.
    rig.store.SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, "ann");
    LeaderboardManager& board = *Drovane::ServicesManager::Instance()->GetLeaderboardManager();
    EXPECT_FALSE(board.IsBoardUsable());
    std::optional<bool> connected;
    std::optional<std::size_t> listed;
    std::optional<bool> taken;
    board.CheckConnectedToDreamloServices([&](bool v) { connected = v; });
    board.GetPlayerLeaderboardData([&](const std::vector<LeaderboardParams>& v) { listed = v.size(); });
    board.CheckUsernameExists("zed", [&](bool v) { taken = v; });
    board.SetPlayerLeaderboardData();
    // An optional tests true once it holds a value, even false or 0, so this catches any early
    // answer, including a failure result.
    EXPECT_FALSE(connected || listed || taken) << "never inside the call";
    // One frame is enough for all three answers, since there is no network to wait for.
    rig.Tick();
    EXPECT_EQ(connected, false);
    EXPECT_EQ(listed, 0u);
    EXPECT_EQ(taken, true);
    // Covers the write as well as the reads: none of the four calls reached the client.
    EXPECT_TRUE(platform::HttpSystem::Of(rig.engine).Scripted()->Requests().empty());
}

// An address in the accepted form, so cases using it unchanged fail for their codes alone. It
// stands above the cases because objects in one file are initialised from top to bottom.
const std::string kAddress = "http://127.0.0.1:9";

// Past the first case, each entry spoils one setting and keeps the other two valid. Dropping the
// first character leaves 43 of 44, which tests the length; putting a dash in its place keeps 44,
// which tests the character set. The public code must be lower-case hex, so the same digits in
// capitals are refused.
INSTANTIATE_TEST_SUITE_P(
    Settings, LeaderboardOff,
    ::testing::Values(SettingsCase{"NothingSet", {}},
                      SettingsCase{"AddressWithAPath", {kAddress + "/x", kPrivateCode, kPublicCode}},
                      SettingsCase{"AddressWithoutScheme", {"127.0.0.1:9", kPrivateCode, kPublicCode}},
                      SettingsCase{"PrivateCodeTooShort",
                                   {kAddress, std::string(kPrivateCode).substr(1), kPublicCode}},
                      SettingsCase{"PrivateCodeWithADash",
                                   {kAddress, "-" + std::string(kPrivateCode).substr(1), kPublicCode}},
                      SettingsCase{"PublicCodeUpperCase", {kAddress, kPrivateCode, "0123456789ABCDEF01234567"}},
                      SettingsCase{"PublicCodeMissing", {kAddress, kPrivateCode, ""}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
