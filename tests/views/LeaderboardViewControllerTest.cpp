// The leaderboard screen through taps, typing and a scripted board: its three panels, the name check,
// registration, the row build at 20 a second, rank colours, and answers that come too late.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/views/LeaderboardScreenFixture.h"

namespace {

using kxtest::LeaderboardScreen;
using Names = std::vector<std::string>;

// Frames for a reply to come back, be handled and the rows to build: 0.05 s a row.
constexpr int kSettle = 100;

// One path through the screen and everything it must leave visible. The strings in panels, error
// and own are compared whole, so an empty one means that nothing may be shown there, and empty
// rows mean that no list was built.
struct PanelCase {
    const char* name;
    const char* storedName;  // "" for none
    bool reachable;
    const char* typed;  // confirmed on the name panel when not null
    const char* panels;
    const char* error;
    const char* own;
    Names rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardPanels : public LeaderboardScreen, public ::testing::WithParamInterface<PanelCase> {};

// The board's reachability is set before Start because a stored name makes the screen read the
// board without any confirm. With no stored name the typed text drives the rest.
TEST_P(LeaderboardPanels, ShowWhatTheBoardAndTheTypedNameCallFor) {
    const PanelCase& c = GetParam();
    reachable = c.reachable;
    Start(c.storedName);
    // Null means that nobody touches the name panel, which differs from confirming an empty field.
    if (c.typed) {
        TypeName(c.typed);
        Confirm();
    }
    Tick(kSettle);
    EXPECT_EQ(Panels(), c.panels);
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(Own(), c.own);
    EXPECT_EQ(Rows(), c.rows);
}

const char* const kInvalid = "Please Choose A Different Username !";
const char* const kTaken = "The Username Already Exists !";

// The own label has three forms here: "N/A. cat" for a name registered just now, "#1. ann" for a
// stored name found on the board, and "#. dan" for a stored name without a rank, either absent
// from the list or with no board to ask. Case names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, LeaderboardPanels,
    ::testing::Values(
        PanelCase{"NoNameStoredAsksForOne", "", true, nullptr, "name", "", "", {}},
        PanelCase{"OneLetterIsRefused", "", true, "A", "name", kInvalid, "", {}},
        PanelCase{"ALeadingDigitIsRefused", "", true, "9lives", "name", kInvalid, "", {}},
        PanelCase{"ABarIsRefused", "", true, "Ann|Lee", "name", kInvalid, "", {}},
        PanelCase{"ANonAsciiLetterIsRefused", "", true, "Zoé", "name", kInvalid, "", {}},
        PanelCase{"ATakenNameSaysSo", "", true, "ann", "name", kTaken, "", {}},
        PanelCase{"AFreeNameShowsTheList", "", true, "cat", "list", "", "N/A. cat", {"#1. ann", "#2. bob"}},
        PanelCase{"ANameWithASpaceAndADotIsFree", "", true, "Al B.", "list", "", "N/A. Al B.", {"#1. ann", "#2. bob"}},
        PanelCase{"TrailingSpacesAreTrimmedBeforeTheCheck", "", true, "ann   ", "name", kTaken, "", {}},
        PanelCase{"NoBoardOnConfirmShowsUnavailable", "", false, "cat", "unavailable", "", "", {}},
        PanelCase{
            "AStoredNameShowsTheListWithItsRank", "ann", true, nullptr, "list", "", "#1. ann", {"#1. ann", "#2. bob"}},
        PanelCase{"AStoredNameNotOnTheBoardKeepsTheBareLabel",
                  "dan",
                  true,
                  nullptr,
                  "list",
                  "",
                  "#. dan",
                  {"#1. ann", "#2. bob"}},
        PanelCase{"AStoredNameWithNoBoardShowsUnavailable", "ann", false, nullptr, "unavailable", "", "#. ann", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LeaderboardNameCheck, TakesALetterThenLettersDotsAndSpacesOnly) {
    struct Case {
        const char* name;
        bool allowed;
    };
    // The check is called directly, so nothing is trimmed first: "A " passes because a space is
    // allowed as the second character, while " Ab" fails on its first. The ASCII characters tested
    // from between Z and a, such as _ and [, count as letters. The accented letter is spelled as
    // its two UTF-8 bytes, both outside ASCII.
    const Case cases[] = {
        {"A", false},        {"Ab", true},          {"A.b", true},   {"Ab cd", true},    {"9lives", false},
        {"A ", true},        {"_x", true},          {"[]^`", true},  {"Ann|Lee", false}, {"Ann\tLee", false},
        {"Ann\nLee", false}, {"Zo\xC3\xA9", false}, {"Ab-c", false}, {"", false},        {" Ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Drovane::LeaderboardViewController::IsUsernameAllowed(c.name), c.allowed) << '"' << c.name << '"';
}

TEST_F(LeaderboardScreen, RegistrationStoresTheTrimmedNameAndSendsItWithTheLevel) {
    board = "";  // an empty board has room for anyone
    Start();
    TypeName("Al B  ");
    Confirm();
    Tick(kSettle);
    EXPECT_EQ(platform::PlayerPrefs::GetString(Drovane::PlayerPrefsKeys::PPK_SAVED_USER_NAME), "Al B");
    EXPECT_EQ(view->usernameInputField->Text(), "Al B");
    // The space is sent as a plus sign and the level is the last path segment. Untrimmed, "Al B  "
    // would carry two more spaces and miss this match.
    EXPECT_EQ(RequestsWith("/add-pipe/Al+B/4"), 1);
    EXPECT_EQ(Panels(), "list");
    EXPECT_EQ(Own(), "N/A. Al B");
}

TEST_F(LeaderboardScreen, ReturnInTheFieldConfirmsLikeTheButton) {
    Start();
    TypeName("cat");
    keys.Submit();
    Tick(kSettle);
    EXPECT_EQ(Panels(), "list");
    EXPECT_EQ(Own(), "N/A. cat");
    EXPECT_EQ(RequestsWith("/add-pipe/cat/4"), 1);
}

TEST_F(LeaderboardScreen, ARefusedNameAsksNothingOfTheBoard) {
    Start();
    TypeName("A");
    Confirm();
    Tick(kSettle);
    // Not even the connectivity read goes out, so the name is checked before any request, and
    // opening on the name panel sends none either.
    EXPECT_TRUE(http->Requests().empty());
}

TEST_F(LeaderboardScreen, RowsAppearOneEveryTwentiethOfASecondScrollAndAreReusedOnReopening) {
    board.clear();
    // Player i has level 100 - i and so rank i + 1: p3 has 97 and comes fourth, p29 has 71 and
    // comes thirtieth.
    for (int i = 0; i < 30; ++i) board += "p" + std::to_string(i) + "|" + std::to_string(100 - i) + "\n";
    Start("p3");
    // The connectivity read and the list read each answer on a later frame; then the first row.
    const int firstRow = [&] {
        // Counts the frames until the first row. The limit of 50 turns a list that never arrives
        // into a failed assertion instead of an endless loop.
        int frames = 0;
        for (; Rows().empty() && frames < 50; ++frames) Tick();
        return frames;
    }();
    ASSERT_LT(firstRow, 50);
    // With only the first row built, the own label still lacks its rank; it reads "#4. p3" once
    // the build is done.
    EXPECT_EQ(Own(), "#. p3");
    for (int second = 0; second < 5; ++second) {
        const size_t before = Rows().size();
        Tick(5);
        EXPECT_EQ(Rows().size(), before + 1) << "one row per 0.05 s";
    }
    // At five frames a row, 30 rows take about 150 frames, more than one kSettle, so this waits
    // for 200.
    Tick(2 * kSettle);
    EXPECT_EQ(Rows().size(), 30u);
    EXPECT_EQ(Rows()[29], "#30. p29");
    EXPECT_EQ(Own(), "#4. p3");

    // A drag up the list brings the last row into view.
    const platform::UiRect& viewport =
        *view->contentTrans->Owner().transform().Parent()->Owner().GetComponent<platform::UiRect>();
    const auto& last = *view->listLeaderboardItemController.back()->Owner().GetComponent<platform::UiRect>();
    EXPECT_GT(viewport.ScreenRect().min.y, last.ScreenRect().max.y) << "below the viewport before the drag";
    const glm::vec2 grab = viewport.ScreenRect().Center();
    engine.PushPointerEvent({platform::PointerEvent::Type::Press, grab});
    Tick();
    // Each move is measured from the press point, so the drag ends 4000 units up, not 200. The
    // tick gives every move a frame of its own.
    for (int i = 1; i <= 20; ++i) {
        engine.PushPointerEvent(
            {platform::PointerEvent::Type::Move, grab + glm::vec2(0.0f, 200.0f * static_cast<float>(i))});
        Tick();
    }
    engine.PushPointerEvent({platform::PointerEvent::Type::Release, grab});
    Tick();
    EXPECT_NEAR(last.ScreenRect().min.y, viewport.ScreenRect().min.y, 8.0f) << "the last row rests on the bottom edge";

    manager->OnShowView(Drovane::HOME_VIEW);
    EXPECT_TRUE(Rows().empty()) << "closing frees every row";
    Show();
    Tick(2 * kSettle);
    EXPECT_EQ(Rows().size(), 30u);
    // Freed rows leave Rows() but stay in this list for the next showing. A reopening that cloned
    // again would make it 60.
    EXPECT_EQ(view->listLeaderboardItemController.size(), 30u) << "reopening clones no new rows";
}

TEST_F(LeaderboardScreen, TheFirstFiveRanksTakeTheirColoursAndTheRestKeepTheTemplates) {
    // Six entries, one more than the coloured ranks, so the last row shows the template's colour.
    board = "a|9\nb|8\nc|7\nd|6\ne|5\nf|4\n";
    Start("a");
    Tick(kSettle);
    const glm::vec4 expected[] = {{1, 0, 0, 1}, {1, 235.0f / 255, 4.0f / 255, 1},
                                  {0, 0, 1, 1}, {0, 1, 0, 1},
                                  {1, 0, 1, 1}, view->leaderboardItemTemplate->usernameText->color};
    // Fatal on purpose: the loop below indexes six rows and would read past the end of a shorter
    // list.
    ASSERT_EQ(view->listLeaderboardItemController.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Drovane::LeaderboardItemController& row = *view->listLeaderboardItemController[i];
        EXPECT_EQ(row.usernameText->color, expected[i]) << "rank " << i + 1;
        EXPECT_EQ(row.levelText->color, expected[i]) << "rank " << i + 1;
        EXPECT_EQ(row.levelText->Text(), "Level: " + std::to_string(9 - i));
    }
}

TEST_F(LeaderboardScreen, ConfirmTappedAgainWhileWaitingBuildsTheRowsOnce) {
    Start();
    // Answers are held before the first tap, so the second one surely arrives while the first
    // confirm is still waiting.
    http->SetHolding(true);
    TypeName("cat");
    Confirm();
    Confirm();
    http->SetHolding(false);
    Tick(kSettle);
    EXPECT_EQ(Rows(), (Names{"#1. ann", "#2. bob"}));
    EXPECT_EQ(view->listLeaderboardItemController.size(), 2u);
    EXPECT_EQ(RequestsWith("/add-pipe/cat/4"), 1) << "the dropped confirm sends no entry";
}

// Whether the name edited while a confirm waits is confirmed (and refused) too.
class LeaderboardEditWhileWaiting : public LeaderboardScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaderboardEditWhileWaiting, NeitherChecksNorStoresTheEditedName) {
    Start();
    http->SetHolding(true);
    TypeName("cat");
    Confirm();
    // The tap comes first so that the keys reach the field; three backspaces then remove "cat".
    TapOn(view->usernameInputField->Owner());
    for (int i = 0; i < 3; ++i) keys.Backspace();
    keys.Type("A");
    Tick();
    // Guards the premise: if the edit had not reached the field, the checks below would prove
    // nothing.
    ASSERT_EQ(view->usernameInputField->Text(), "A");
    if (GetParam()) Confirm();
    http->SetHolding(false);
    Tick(kSettle);
    // Edited only, the waiting confirm still stores "cat", the text as it was when confirmed.
    // Confirmed again, the refused "A" also ends the wait for "cat", so nothing is stored.
    EXPECT_EQ(platform::PlayerPrefs::GetString(Drovane::PlayerPrefsKeys::PPK_SAVED_USER_NAME), GetParam() ? "" : "cat")
        << "a name that fails the check is never stored";
    EXPECT_EQ(RequestsWith("/add-pipe/A/"), 0);
}

INSTANTIATE_TEST_SUITE_P(Confirms, LeaderboardEditWhileWaiting, ::testing::Values(false, true),
                         [](const auto& test) { return std::string(test.param ? "ConfirmedAgain" : "OnlyEdited"); });

TEST_F(LeaderboardScreen, ReopenedWhileAReadRunsBuildsTheRowsOnce) {
    Start("ann");
    // Connected by now, with the list read out: it is still running when the screen reopens.
    http->SetHolding(true);
    // The connectivity read and the list read both match "/pipe", so a count of two means that the
    // list read is out.
    ASSERT_EQ(RequestsWith("/pipe"), 2);
    manager->OnShowView(Drovane::HOME_VIEW);
    Show();
    http->SetHolding(false);
    Tick(kSettle);
    EXPECT_EQ(Rows(), (Names{"#1. ann", "#2. bob"}));
    EXPECT_EQ(view->listLeaderboardItemController.size(), 2u);
}

TEST_F(LeaderboardScreen, AListArrivingWhileClosedIsDropped) {
    Start("ann");
    // Connected: hold the list read as soon as it is out, and close the screen under it.
    for (int i = 0; i < 50 && RequestsWith("/pipe") < 2; ++i) Tick();
    ASSERT_EQ(RequestsWith("/pipe"), 2);
    http->SetHolding(true);
    manager->OnShowView(Drovane::HOME_VIEW);
    // Released only after the screen has closed, so the answer meets a closed view; the settling
    // time then gives any row build the chance to show itself.
    http->SetHolding(false);
    Tick(kSettle);
    // Looks at the item list because Rows() is empty on a closed screen even when row objects
    // exist.
    EXPECT_TRUE(view->listLeaderboardItemController.empty());
}

TEST_F(LeaderboardScreen, CloseReturnsToTheHomeScreen) {
    Start();
    TapOn(view->closeButton->Owner());
    EXPECT_EQ(manager->ActiveViewType(), Drovane::HOME_VIEW);
    EXPECT_FALSE(view->Owner().ActiveSelf());
}

}  // namespace
