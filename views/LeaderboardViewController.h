// The leaderboard screen: choosing a user name, the ranked list with the player's own rank, or word that the service is
// out of reach.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"
#include "services/LeaderboardManager.h"
#include "views/BaseViewController.h"

namespace platform {
class UiButton;
class UiGroup;
class UiLabel;
class UiRect;
class UiTextField;
}  // namespace platform

namespace Drovane {

class LeaderboardItemController;

// Opened from the home screen and returning to it. Every answer of the leaderboard client is tied to
// the showing (and the confirm) that asked for it: an answer that arrives after the screen closed,
// reopened or was confirmed again is dropped, and a newer list stops a row build still running and
// frees its rows, so two builds never interleave.
class LeaderboardViewController : public platform::Behaviour<LeaderboardViewController, BaseViewController> {
public:
    // --- Authored elements ---
    platform::Ref<platform::UiGroup> canvasGroup;                   // the whole view; faded in
    platform::Ref<platform::UiRect> servicesUnavailablePanelTrans;  // shown when the service is out of reach
    platform::Ref<platform::UiRect> setUsernamePanelTrans;          // choosing a user name
    platform::Ref<platform::UiRect> leaderboardPanelTrans;          // the list
    platform::Ref<platform::UiRect> contentTrans;                   // receives the rows (inside the list panel)
    platform::Ref<platform::UiTextField> usernameInputField;        // the name as typed
    platform::Ref<platform::UiLabel> localUsernameText;             // the player's own rank and name
    platform::Ref<platform::UiLabel> usernameErrorText;  // the name panel's error line, hidden unless it shows one
    platform::Ref<platform::UiButton> confirmButton;     // wired to OnClickConfirmButton
    platform::Ref<platform::UiButton> closeButton;       // wired to OnClickCloseButton
    platform::Ref<LeaderboardItemController> leaderboardItemTemplate;  // one row, kept inactive below the view

    // Every row ever built, in rank order; rows are reused.
    std::vector<platform::Ref<LeaderboardItemController>> listLeaderboardItemController;

    // Seconds between two rows appearing.
    static constexpr float kRowInterval = 0.05f;
    // Row pitch in the rows container, in canvas units (row k's top edge sits k pitches below its top).
    static constexpr float kRowPitch = 130.0f;
    // The error texts of the name panel.
    static constexpr std::string_view kInvalidNameText = "Please Choose A Different Username !";
    static constexpr std::string_view kNameTakenText = "The Username Already Exists !";

    // The local test of a typed name: a character from "A" to "z" (0x41 to 0x7A), then at least one
    // more from that range, ".", "|" or an ASCII white space; and none the board cannot hold ("|" or
    // a character below 0x20), so in effect the white space is the space.
    static bool IsUsernameAllowed(std::string_view name);

    // Fades in and shows the list (asking the client) when a name is stored, else the name panel.
    void OnShow() override;
    // Frees every row, clears the group alpha, drops pending answers and deactivates the view.
    void OnClose() override;
    // Tests the typed name, then the connection and the name's uniqueness; stores and sends a free one.
    void OnClickConfirmButton();
    // Returns to the home screen.
    void OnClickCloseButton();
    // The first row, in list order, whose object is inactive; else a new inactive clone of the template.
    LeaderboardItemController* GetLeaderboardItemController();

    // Wires the buttons, and return in the name field to the confirm.
    void OnCreated() override;

private:
    platform::Routine CRCreateLeaderboardItems(std::vector<LeaderboardParams> entries);
    // Asks for the list; when it arrives for this very request, builds the rows from it.
    void RequestList(LeaderboardManager& board);
    // Stops a running build and frees its rows, then builds `entries`.
    void StartItemsBuild(std::vector<LeaderboardParams> entries);
    void FreeRows();
    // Starts a new round of asking: earlier answers are dropped from now on.
    void BeginRound();
    // True when an answer tagged `round` is for the screen as it is now.
    bool IsCurrentRound(uint64_t round) const;
    void Remember(const LeaderboardRequest& request) { pending_.push_back(request); }
    void ShowError(std::string_view text);
    void SetOwnLabel(std::string_view prefix, std::string_view name);

    uint64_t round_ = 0;
    std::vector<LeaderboardRequest> pending_;
    platform::RoutineHandle build_;
};

}  // namespace Drovane
