// The leaderboard screen's panels, its name check and registration, and the row build.
#include "views/LeaderboardViewController.h"

#include <glm/gtc/quaternion.hpp>

#include "core/PlayerPrefsKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTextField.h"
#include "services/ServicesManager.h"
#include "views/LeaderboardItemController.h"
#include "views/ViewManager.h"

namespace Drovane {

namespace {

// Null when there is no services manager or it holds no leaderboard manager, so callers test the
// result. The callbacks ask again instead of capturing the pointer, since time passes before they
// run.
LeaderboardManager* Board() {
    ServicesManager* services = ServicesManager::Instance();
    return services ? services->GetLeaderboardManager() : nullptr;
}

std::string StoredUsername() { return platform::PlayerPrefs::GetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME); }

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "[A-z]": the code range 0x41 to 0x7A (the letters and [ \ ] ^ _ `).
bool IsFromAToLowerZ(char c) { return c >= 'A' && c <= 'z'; }

// The result points into the caller's characters, so they must outlive it. Text of nothing but
// white space comes back empty.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
void SetShown(const platform::Ref<T>& element, bool shown) {
    if (T* e = element.Get()) e->Owner().SetActive(shown);
}

}  // namespace

bool LeaderboardViewController::IsUsernameAllowed(std::string_view name) {
    // The length test has to come first: front() on an empty view is undefined. "Al.B" passes;
    // "1Al" fails here because "1" (0x31) lies below "A", and "A1" fails in the loop.
    if (name.size() < 2 || !IsFromAToLowerZ(name.front())) return false;
    for (char c : name.substr(1))
        if (!IsFromAToLowerZ(c) && c != '|' && c != '.' && !IsAsciiSpace(c)) return false;
    // "|" and control characters would break the board's reply lines for every player.
    return LeaderboardManager::IsAcceptableName(name);
}

void LeaderboardViewController::OnCreated() {
    WireButton(*this, confirmButton, &LeaderboardViewController::OnClickConfirmButton);
    WireButton(*this, closeButton, &LeaderboardViewController::OnClickCloseButton);
    // Return in the name field confirms, as the button does, so a name can be registered from the keyboard alone.
    if (platform::UiTextField* field = usernameInputField.Get())
        field->AddOnSubmit([self = platform::Ref<LeaderboardViewController>(this)](const std::string&) {
            if (LeaderboardViewController* view = self.Get()) view->OnClickConfirmButton();
        });
}

void LeaderboardViewController::BeginRound() {
    // The number moves on before anything is cancelled, and even without a board, so an answer
    // that still reaches its callback fails IsCurrentRound.
    ++round_;
    if (LeaderboardManager* board = Board())
        for (const LeaderboardRequest& request : pending_) board->CancelRequest(request);
    pending_.clear();
}

bool LeaderboardViewController::IsCurrentRound(uint64_t round) const {
    // The number alone is not enough: the view can also be hidden through a parent, without
    // OnClose and so without a new round.
    return round == round_ && Owner().ActiveInHierarchy();
}

void LeaderboardViewController::ShowError(std::string_view text) {
    if (platform::UiLabel* error = usernameErrorText.Get()) {
        error->SetText(text);
        error->Owner().SetActive(true);
    }
}

void LeaderboardViewController::SetOwnLabel(std::string_view prefix, std::string_view name) {
    if (platform::UiLabel* own = localUsernameText.Get()) own->SetText(std::string(prefix) + std::string(name));
}

void LeaderboardViewController::OnShow() {
    FadeInCanvasGroup(canvasGroup.Get(), 0.75f, 0.0f);
    BeginRound();
    SetShown(servicesUnavailablePanelTrans, false);
    SetShown(setUsernamePanelTrans, false);
    SetShown(leaderboardPanelTrans, false);
    LeaderboardManager* board = Board();
    if (board && board->IsSetUsername()) {
        // The rank is unknown until the row build meets this name, so the label shows "#. " and
        // the name meanwhile.
        SetOwnLabel("#. ", StoredUsername());
        platform::Ref<LeaderboardViewController> self(this);
        // Copied after BeginRound, so the callback carries this showing's number. All three panels
        // stay hidden until the answer picks one.
        const uint64_t round = round_;
        Remember(board->CheckConnectedToDreamloServices([self, round](bool isConnected) {
            LeaderboardViewController* view = self.Get();
            if (!view || !view->IsCurrentRound(round)) return;
            if (!isConnected) return SetShown(view->servicesUnavailablePanelTrans, true);
            SetShown(view->leaderboardPanelTrans, true);
            if (LeaderboardManager* b = Board()) view->RequestList(*b);
        }));
        return;
    }
    // Also reached when Board() is null, not only when no name is stored.
    SetShown(setUsernamePanelTrans, true);
    SetShown(usernameErrorText, false);
    SetOwnLabel("", "");
}

void LeaderboardViewController::RequestList(LeaderboardManager& board) {
    platform::Ref<LeaderboardViewController> self(this);
    // No new round is begun: the list request joins the round of the check that led to it, so
    // whatever ends that round drops the list too.
    const uint64_t round = round_;
    Remember(board.GetPlayerLeaderboardData([self, round](const std::vector<LeaderboardParams>& entries) {
        LeaderboardViewController* view = self.Get();
        if (view && view->IsCurrentRound(round)) view->StartItemsBuild(entries);
    }));
}

void LeaderboardViewController::OnClickConfirmButton() {
    PlayButtonSound();
    SetShown(usernameErrorText, false);
    // A confirm tapped again while an earlier one waits takes over: the earlier one's answers are dropped.
    BeginRound();
    platform::UiTextField* field = usernameInputField.Get();
    if (!field) return;
    // A refused name still ends the earlier confirm, because the round was advanced before this
    // test.
    if (!IsUsernameAllowed(field->Text())) return ShowError(kInvalidNameText);
    LeaderboardManager* board = Board();
    if (!board) return;
    platform::Ref<LeaderboardViewController> self(this);
    const uint64_t round = round_;
    // The name goes on as it was checked, whatever is typed while the answers are awaited.
    Remember(board->CheckConnectedToDreamloServices([self, round, name = field->Text()](bool isConnected) {
        LeaderboardViewController* view = self.Get();
        if (!view || !view->IsCurrentRound(round)) return;
        if (!isConnected) {
            SetShown(view->servicesUnavailablePanelTrans, true);
            SetShown(view->setUsernamePanelTrans, false);
            SetShown(view->leaderboardPanelTrans, false);
            return;
        }
        platform::UiTextField* f = view->usernameInputField.Get();
        LeaderboardManager* b = Board();
        if (!f || !b) return;
        // The pattern was tested before trimming, so "A   " passes and is stored as "A".
        f->SetText(Trimmed(name));
        // Asked only after the connection is confirmed, under the same round number, so another
        // confirm, a close or a reopening drops this answer as well.
        view->Remember(b->CheckUsernameExists(f->Text(), [self, round](bool isExists) {
            LeaderboardViewController* v = self.Get();
            if (!v || !v->IsCurrentRound(round)) return;
            if (isExists) return v->ShowError(kNameTakenText);
            SetShown(v->usernameErrorText, false);
            SetShown(v->setUsernamePanelTrans, false);
            SetShown(v->leaderboardPanelTrans, true);
            platform::UiTextField* typed = v->usernameInputField.Get();
            LeaderboardManager* lb = Board();
            if (!typed || !lb) return;
            // Stored before the next two calls: the label reads the name back from the
            // preferences, and the send call is given no name. "N/A. " stays until the row build
            // finds the name in the list.
            platform::PlayerPrefs::SetString(PlayerPrefsKeys::PPK_SAVED_USER_NAME, typed->Text());
            v->SetOwnLabel("N/A. ", StoredUsername());
            lb->SetPlayerLeaderboardData();
            v->RequestList(*lb);
        }));
    }));
}

void LeaderboardViewController::OnClickCloseButton() {
    PlayButtonSound();
    if (ViewManager* views = ViewManager::Instance()) views->OnShowView(HOME_VIEW);
}

// The order matters. A suspended build would otherwise wake and take rows from the new one, and
// rows left active would be passed over: with ten still showing, rank 1 would get an eleventh.
void LeaderboardViewController::StartItemsBuild(std::vector<LeaderboardParams> entries) {
    StopRoutine(build_);
    FreeRows();
    build_ = StartRoutine(CRCreateLeaderboardItems(std::move(entries)));
}

// Rows are switched off, not destroyed, which is what marks them as free for
// GetLeaderboardItemController. The container goes back to its top with no height.
void LeaderboardViewController::FreeRows() {
    for (const platform::Ref<LeaderboardItemController>& row : listLeaderboardItemController)
        if (LeaderboardItemController* r = row.Get()) r->Owner().SetActive(false);
    if (platform::UiRect* content = contentTrans.Get()) {
        content->anchoredPosition.y = 0.0f;
        content->sizeDelta.y = 0.0f;
    }
}

// The caller must activate the row before asking again, or it gets the same one twice. New clones
// go to the end, so after FreeRows the k-th request gets the k-th row. Null means the template is
// not set.
LeaderboardItemController* LeaderboardViewController::GetLeaderboardItemController() {
    for (const platform::Ref<LeaderboardItemController>& row : listLeaderboardItemController)
        if (LeaderboardItemController* r = row.Get(); r && !r->Owner().ActiveSelf()) return r;
    const LeaderboardItemController* source = leaderboardItemTemplate.Get();
    if (!source) return nullptr;
    platform::GameObject* clone =
        Owner().GetEngine().Instantiate(source->Owner(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    clone->SetActive(false);
    auto* row = clone->GetComponent<LeaderboardItemController>();
    listLeaderboardItemController.emplace_back(row);
    return row;
}

// The entries are taken by value so that they live in the routine itself across its waits; the
// list handed to the answer's callback need not last that long.
platform::Routine LeaderboardViewController::CRCreateLeaderboardItems(std::vector<LeaderboardParams> entries) {
    const std::string stored = StoredUsername();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Row and container are looked up afresh on each pass, as either may have gone during the
        // wait; the build then ends early.
        LeaderboardItemController* row = GetLeaderboardItemController();
        platform::UiRect* content = contentTrans.Get();
        if (!row || !content) co_return;
        row->Owner().transform().SetParent(&content->Owner().transform(), true);
        // Rows stack down from the container's top edge, which grows to hold them (for scrolling).
        const float top = static_cast<float>(i) * kRowPitch;
        // With a pitch of 130, the third entry (i = 2) sits at -260 and the container grows to
        // 390.
        if (auto* rect = row->Owner().GetComponent<platform::UiRect>()) rect->anchoredPosition = {0.0f, -top};
        content->sizeDelta.y = top + kRowPitch;
        row->Owner().SetActive(true);
        const int rank = static_cast<int>(i) + 1;
        row->OnSetup(rank, entries[i]);
        // Replaces "#. " or "N/A. " with the real rank, such as "#3. " for i = 2. The match is
        // exact, and if several entries carry the name the last one stays on the label.
        if (entries[i].Username() == stored) SetOwnLabel("#" + std::to_string(rank) + ". ", stored);
        // One row per wait of 0.05 s, so a hundred entries take at least five seconds to appear.
        co_await platform::WaitSeconds(kRowInterval);
    }
}

// Answers are dropped before the build is stopped, so none can start another. The container keeps
// its size and scroll position here; StartItemsBuild resets both before the next rows.
void LeaderboardViewController::OnClose() {
    BeginRound();
    StopRoutine(build_);
    for (const platform::Ref<LeaderboardItemController>& row : listLeaderboardItemController)
        if (LeaderboardItemController* r = row.Get()) r->Owner().SetActive(false);
    if (platform::UiGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    Owner().SetActive(false);
}

}  // namespace Drovane
