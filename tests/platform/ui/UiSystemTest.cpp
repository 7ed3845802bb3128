// The UI event system: which control a press reaches, selection, clicks, tints and text entry.
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/UiWorld.h"

namespace platform {
namespace {

using uitest::UiWorld;
using Clicks = std::vector<std::string>;

// Drives buttons, canvases, labels and a text field through scripted pointer events and compares
// what their handlers logged with the expected list. The pointer helpers queue an event and run
// one tick, so a check placed after them sees the event applied. Buttons append their names to the
// world's `clicks`, which shows both the order and the number of clicks. The points suit the
// default 200 × 100 button: one at kA spans x 200 to 400 and y 450 to 550, one at kB starts at x
// 600, and kEmpty at y 1500 is clear of both.
const glm::vec2 kA{300, 500}, kB{700, 500}, kEmpty{540, 1500};

// Table of pointer scripts, run one by one in a fresh world. What counts is whether the press that
// started on A still holds at the release, so the scripts change A between those two moments.
TEST(UiClickTest, AClickFiresOnlyOnReleaseOverTheSameStillUsableButton) {
    struct Scenario {
        const char* name;
        std::function<void(UiWorld&, UiButton& a)> script;
        Clicks expected;
    };
    const Scenario scenarios[] = {
        {"tap on A",
         [](UiWorld& w, UiButton&) {
             // Press and release take a tick apiece here, whereas the tap scenario below puts both
             // events into a single tick and must still click.
             w.PressAt(kA);
             w.ReleaseAt(kA);
         },
         {"A"}},
        {"press and release between two ticks", [](UiWorld& w, UiButton&) { w.TapAt(kA); }, {"A"}},
        {"press on A, release on B",
         [](UiWorld& w, UiButton&) {
             w.PressAt(kA);
             w.ReleaseAt(kB);
         },
         {}},
        {"press on A, out to B and back, release on A",
         [](UiWorld& w, UiButton&) {
             // Leaving the button does not cancel the press: what lies under the pointer at the
             // release decides, not the path taken to get there.
             w.PressAt(kA);
             w.MoveTo(kB);
             w.MoveTo(kA);
             w.ReleaseAt(kA);
         },
         {"A"}},
        {"press on empty space, release on A",
         [](UiWorld& w, UiButton&) {
             w.PressAt(kEmpty);
             w.ReleaseAt(kA);
         },
         {}},
        {"press on B, release on A",
         [](UiWorld& w, UiButton&) {
             w.PressAt(kB);
             w.ReleaseAt(kA);
         },
         {}},
        {"A not interactable",
         [](UiWorld& w, UiButton& a) {
             // Switched off before the press, so the press has no usable control to hold on to.
             a.SetInteractable(false);
             w.PressAt(kA);
             w.ReleaseAt(kA);
         },
         {}},
        {"A made non-interactable before the release",
         [](UiWorld& w, UiButton& a) {
             w.PressAt(kA);
             a.SetInteractable(false);
             w.ReleaseAt(kA);
         },
         {}},
        {"A's object switched off before the release",
         [](UiWorld& w, UiButton& a) {
             w.PressAt(kA);
             a.Owner().SetActive(false);
             w.ReleaseAt(kA);
         },
         {}},
        {"A's component switched off before the release",
         [](UiWorld& w, UiButton& a) {
             w.PressAt(kA);
             a.SetEnabled(false);
             w.ReleaseAt(kA);
         },
         {}},
        {"A switched off and on again before the release",
         [](UiWorld& w, UiButton& a) {
             w.PressAt(kA);
             // Being switched off drops the press, and switching on again does not bring it back.
             // A is usable again at the release, so a check of its state at that moment alone
             // would wrongly give a click.
             a.Owner().SetActive(false);
             a.Owner().SetActive(true);
             w.ReleaseAt(kA);
         },
         {}},
        {"A's group made non-interactable before the release",
         [](UiWorld& w, UiButton& a) {
             w.PressAt(kA);
             // The group sits on A's own object and is added after the press, so a group counts
             // for the object that carries it and is looked at again by the time of the release.
             a.Owner().AddComponent<UiGroup>()->SetInteractable(false);
             w.ReleaseAt(kA);
         },
         {}},
        {"released over A's label child, which catches nothing",
         [](UiWorld& w, UiButton& a) {
             // Child positions count from the parent's lower-left corner, which is (200, 450) for
             // A. The label therefore covers x 220 to 280 and y 480 to 520, and the release at
             // (250, 500) falls inside it.
             w.MakeElement("label", &a.Owner(), {50, 50}, {60, 40})->AddComponent<UiLabel>();
             w.PressAt(kA);
             w.ReleaseAt(kA + glm::vec2(-50, -0));
         },
         {"A"}},
        {"released over A's own icon image, which belongs to A",
         [](UiWorld& w, UiButton& a) {
             // Centred at (200 + 100, 450 + 50) = kA, so the icon lies directly under the pointer.
             // It has no control of its own, and the press goes to the button above it in the
             // hierarchy.
             w.MakePanel("icon", &a.Owner(), {100, 50}, {40, 40});
             w.PressAt(kA);
             w.ReleaseAt(kA);
         },
         {"A"}},
    };
    for (const Scenario& s : scenarios) {
        // A new world per scenario keeps clicks, switched-off objects and added groups from
        // leaking into the next one.
        UiWorld w;
        UiButton* a = w.MakeButton("A", w.canvas, kA);
        w.MakeButton("B", w.canvas, kB);
        s.script(w, *a);
        EXPECT_EQ(w.clicks, s.expected) << s.name;
        EXPECT_EQ(w.ui.PressedControl(), nullptr) << s.name << ": the release ends every press";
    }
}

// Follows one press frame by frame: the button is held after the first tick, and its handlers run
// with the release.
TEST(UiClickTest, NothingFiresOnThePressFrameAndHandlersRunInOrder) {
    UiWorld w;
    UiButton* a = w.MakeButton("A", w.canvas, kA);
    // Added after the handler that MakeButton installs, so "A2" has to come second in the log.
    a->AddOnClick([&] { w.clicks.push_back("A2"); });
    w.PressAt(kA);
    EXPECT_TRUE(w.clicks.empty());
    EXPECT_EQ(w.ui.PressedControl(), a);
    w.ReleaseAt(kA);
    EXPECT_EQ(w.clicks, (Clicks{"A", "A2"}));
    // The tap afterwards still lands on A, but the count stays at 2 because nothing is left to
    // call.
    a->RemoveAllOnClick();
    w.TapAt(kA);
    EXPECT_EQ(w.clicks.size(), 2u);
}

// Covers both rules of drawing order, between siblings and between parent and child, with three
// taps whose log must read "over", "child", "parent".
TEST(UiHitTest, TheTopmostElementTakesThePress) {
    UiWorld w;
    // Later siblings draw over earlier ones.
    w.MakeButton("under", w.canvas, kA);
    w.MakeButton("over", w.canvas, kA);
    // A child draws over its parent.
    UiButton* parent = w.MakeButton("parent", w.canvas, kB, {400, 400});
    // The parent spans (500, 300) to (900, 700), so this child is centred at (600, 400) and spans
    // (550, 350) to (650, 450). The second tap hits its centre; the third, at (850, 650), is on
    // the parent alone.
    w.MakeButton("child", &parent->Owner(), {100, 100}, {100, 100});  // parent-local: its lower-left corner area
    w.TapAt(kA);
    w.TapAt(kB + glm::vec2(-100, -100));
    w.TapAt(kB + glm::vec2(150, 150));
    EXPECT_EQ(w.clicks, (Clicks{"over", "child", "parent"}));
}

// Puts a button at the same point on two canvases and changes only the canvases between the taps.
// The world's own canvas carries no elements, so it takes no part.
TEST(UiHitTest, CanvasesAreHitHighestSortOrderFirstAndLaterMadeOnTies) {
    UiWorld w;
    GameObject* high = w.MakeCanvas("high", 5);
    GameObject* low = w.MakeCanvas("low", 0);
    auto* gHigh = high->GetComponent<UiCanvas>();
    w.MakeButton("H", high, kA);
    w.MakeButton("L", low, kA);
    w.TapAt(kA);
    // Below the 0 of "low", so the next tap must go to L. The order is read again for the tap,
    // with no rebuild asked for.
    gHigh->sortOrder = -1;
    w.TapAt(kA);
    gHigh->sortOrder = 0;  // tie with "low", which was made later
    w.TapAt(kA);
    // A switched-off canvas drops out of the hit test, and H is reachable again although it loses
    // the tie.
    low->SetActive(false);
    w.TapAt(kA);
    EXPECT_EQ(w.clicks, (Clicks{"H", "L", "L", "H"}));

    // Outside any canvas nothing is hit.
    GameObject* loose = w.engine.CreateObject("loose");
    // A complete button with image and handler, but no canvas above it; the click count must stay
    // at 4.
    w.MakeButton("loose", loose, kB);
    w.TapAt(kB);
    EXPECT_EQ(w.clicks.size(), 4u);
}

// Lays a cover over button A, alters it per case and looks at whether the press gets through.
// Alpha does not matter for blocking; the raycast switches and the enabled and active states do.
TEST(UiHitTest, OnlyVisibleRaycastTargetsAndBlockingGroupsHideWhatLiesBelow) {
    struct Case {
        const char* name;
        std::function<void(UiWorld&, GameObject& cover)> setup;
        bool blocks;
    };
    const Case cases[] = {
        {"an image on top blocks", [](UiWorld&, GameObject&) {}, true},
        {"a transparent image still blocks", [](UiWorld&, GameObject& c) { c.GetComponent<UiImage>()->color.a = 0; },
         true},
        {"a group at alpha 0 still blocks", [](UiWorld&, GameObject& c) { c.AddComponent<UiGroup>()->alpha = 0; },
         true},
        {"not a raycast target", [](UiWorld&, GameObject& c) { c.GetComponent<UiImage>()->raycastTarget = false; },
         false},
        {"image component off", [](UiWorld&, GameObject& c) { c.GetComponent<UiImage>()->SetEnabled(false); }, false},
        {"object off", [](UiWorld&, GameObject& c) { c.SetActive(false); }, false},
        {"group lets presses through",
         [](UiWorld&, GameObject& c) { c.AddComponent<UiGroup>([](UiGroup& g) { g.blocksRaycasts = false; }); }, false},
        {"a label does not catch presses",
         [](UiWorld&, GameObject& c) {
             // The image has to go first, since it would block on its own and hide what the label
             // does.
             c.GetComponent<UiImage>()->SetEnabled(false);
             c.AddComponent<UiLabel>();
         },
         false},
    };
    for (const Case& c : cases) {
        UiWorld w;
        UiButton* a = w.MakeButton("A", w.canvas, kA);
        // Made after A and therefore drawn above it. At 600 × 600 it covers the button completely,
        // so the press cannot slip past its edge.
        GameObject* cover = &w.MakePanel("cover", w.canvas, kA, {600, 600})->Owner();
        c.setup(w, *cover);
        w.PressAt(kA);
        // The cover has no control, so a blocked press selects nothing, while one that gets
        // through selects A.
        EXPECT_EQ(w.ui.CurrentSelected(), c.blocks ? nullptr : a) << c.name;
        // This query takes window pixels rather than canvas units, hence Px: kA becomes (150,
        // 250). The answer is true in both outcomes, because either the cover or A is hit.
        EXPECT_EQ(w.ui.IsScreenPointOverUi(UiWorld::Px(kA)), true) << c.name << ": A itself is UI";
        w.ReleaseAt(kA);
        EXPECT_EQ(w.clicks, c.blocks ? Clicks{} : Clicks{"A"}) << c.name;
    }
}

// Records what the selection is when per-frame calls run.
class SelectionProbe : public Behaviour<SelectionProbe> {
public:
    // Holds what the last OnUpdate saw. A test reads it after a tick to learn what game code would
    // have found during that tick.
    UiSelectable* seen = nullptr;
    void OnUpdate() override { seen = UiSystem::Get().CurrentSelected(); }
};

// PressAt runs a single tick, so the probe can only report A if the pointer event was handled
// before OnUpdate in that same tick. The second half sets the selection by code and then takes the
// selected control away.
TEST(UiSelectionTest, ThePressUpdatesTheSelectionBeforeThisFramesPerFrameCalls) {
    UiWorld w;
    UiButton* a = w.MakeButton("A", w.canvas, kA);
    UiButton* off = w.MakeButton("off", w.canvas, kB);
    off->SetInteractable(false);
    auto* probe = w.engine.CreateObject("probe")->AddComponent<SelectionProbe>();
    w.Tick();

    w.PressAt(kA);
    EXPECT_EQ(probe->seen, a);
    w.ReleaseAt(kA);
    EXPECT_EQ(w.ui.CurrentSelected(), a) << "the selection outlives the release";
    w.PressAt(kEmpty);
    EXPECT_EQ(probe->seen, nullptr) << "a press on nothing clears it";
    w.ReleaseAt(kEmpty);
    // The selection is already empty from the press before, so this shows that pressing a
    // switched-off control does not fill it.
    w.PressAt(kB);
    EXPECT_EQ(probe->seen, nullptr) << "a non-interactable control is not selected";
    w.ReleaseAt(kB);

    w.ui.SetCurrentSelected(a);
    EXPECT_EQ(w.ui.CurrentSelected(), a);
    a->Owner().SetActive(false);
    EXPECT_EQ(w.ui.CurrentSelected(), nullptr) << "a control switched off leaves the selection";
    w.ui.SetCurrentSelected(off);
    // The selection is queried straight after Destroy, with no tick between, so a destroyed
    // control must not be handed out even in the same frame.
    w.engine.Destroy(&off->Owner());
    EXPECT_EQ(w.ui.CurrentSelected(), nullptr);
}

// Moves the pointer without pressing: the hover answer uses the same raycast targets as a press
// does.
TEST(UiSelectionTest, IsPointerOverUiFollowsTheRaycastTargets) {
    UiWorld w;
    w.MakeButton("A", w.canvas, kA);
    w.MakeElement("caption", w.canvas, kB, {200, 100})->AddComponent<UiLabel>();
    w.MoveTo(kA);
    EXPECT_TRUE(w.ui.IsPointerOverUi());
    w.MoveTo(kB);
    EXPECT_FALSE(w.ui.IsPointerOverUi()) << "a label alone catches nothing";
    w.MoveTo(kEmpty);
    EXPECT_FALSE(w.ui.IsPointerOverUi());
}

// Checks the tint right after the calls that change it, with no tick in between for the
// interactable switches. The image's own colour and the tint stay separate values and meet only in
// DrawColor.
TEST(UiButtonTest, TintFollowsPressAndInteractableWithoutTouchingTheImageColour) {
    UiWorld w;
    UiButton* a = w.MakeButton("A", w.canvas, kA);
    UiImage* img = a->targetImage.Get();
    img->color = {1, 0, 0, 1};
    EXPECT_EQ(img->Tint(), a->normalColor);
    w.PressAt(kA);
    EXPECT_EQ(img->Tint(), a->pressedColor);
    // The two are multiplied component by component. With the image at (1, 0, 0, 1), green and
    // blue come out as 0 whatever the tint is.
    EXPECT_EQ(img->DrawColor(), img->color * a->pressedColor);
    // Released away from A, so there is no click, yet the pressed tint must still go.
    w.ReleaseAt(kB);
    EXPECT_EQ(img->Tint(), a->normalColor);
    a->SetInteractable(false);
    EXPECT_EQ(img->Tint(), a->disabledColor);
    a->SetInteractable(true);
    // Added to the canvas, the button's parent, so the change has to travel down to a button whose
    // own switch stays on.
    auto* group = w.canvas->AddComponent<UiGroup>();
    group->SetInteractable(false);
    EXPECT_EQ(img->Tint(), a->disabledColor) << "a group's switch reaches the tints below it";
    group->SetInteractable(true);
    EXPECT_EQ(img->Tint(), a->normalColor);
    EXPECT_EQ(img->color, glm::vec4(1, 0, 0, 1));
}

// A clone must not share state with its source. If its image reference still led to A's image,
// pressing the clone would tint the wrong button.
TEST(UiButtonTest, AClonePointsAtItsOwnImageAndStartsWithoutHandlers) {
    UiWorld w;
    UiButton* a = w.MakeButton("A", w.canvas, kA);
    // Same parent and same position as A but a later sibling, so the tap below reaches the copy.
    // Had A's handler been copied along, "A" would appear in the log.
    GameObject* copy = w.engine.Instantiate(a->Owner(), w.canvas);
    auto* b = copy->GetComponent<UiButton>();
    EXPECT_EQ(b->targetImage.Get(), copy->GetComponent<UiImage>());
    EXPECT_EQ(b->OnClickCount(), 0u);
    w.TapAt(kA);
    EXPECT_TRUE(w.clicks.empty()) << "the clone is on top and has no handlers";
}

// Walks one field through its life: unfocused, typed into, emptied from the end, left, submitted,
// and set by code.
TEST(UiTextFieldTest, PressFocusesTypingGoesToTheFocusedFieldAndAPressElsewhereEndsIt) {
    UiWorld w;
    GameObject* o = w.MakeElement("name", w.canvas, kA, {400, 100});
    // Gives the field something to catch the press with, as the two labels on top of it catch
    // nothing.
    o->AddComponent<UiImage>();
    UiLabel* text = w.MakeElement("text", o, {200, 50}, {400, 100})->AddComponent<UiLabel>();
    UiLabel* hint = w.MakeElement("hint", o, {200, 50}, {400, 100})->AddComponent<UiLabel>();
    // Limit and labels are set in the setup callback, and the placeholder is checked below before
    // a tick has run.
    auto* field = o->AddComponent<UiTextField>([&](UiTextField& f) {
        f.placeholder = "Your name";
        f.characterLimit = 5;
        f.textLabel = text;
        f.placeholderLabel = hint;
    });
    std::vector<std::string> changes, submits;
    field->AddOnValueChanged([&](const std::string& s) { changes.push_back(s); });
    field->AddOnSubmit([&](const std::string& s) { submits.push_back(s); });
    EXPECT_EQ(hint->Text(), "Your name");
    EXPECT_TRUE(hint->Enabled());

    w.ui.TypeText("ignored");
    EXPECT_EQ(field->Text(), "") << "nothing is focused yet";
    w.TapAt(kA);
    ASSERT_EQ(w.ui.FocusedTextField(), field);
    w.ui.TypeText("Zoë");
    // After "Zoë" there is room for two more characters: the tab is skipped, "ab" fills the limit,
    // the line break is skipped and "cd" is lost.
    w.ui.TypeText("\tab\ncd");  // control characters are dropped; the limit is 5 characters
    EXPECT_EQ(field->Text(), "Zoëab");
    // Five characters but six bytes, since "ë" takes two in UTF-8.
    EXPECT_EQ(field->CharacterCount(), 5);
    EXPECT_EQ(text->Text(), "Zoëab");
    EXPECT_FALSE(hint->Enabled());
    w.ui.TypeBackspace();
    w.ui.TypeBackspace();
    w.ui.TypeBackspace();
    EXPECT_EQ(field->Text(), "Zo") << "backspace removes whole characters";
    // One call per edit that changed the text, not one per character: "ab" arrives as a single
    // change.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoëab", "Zoëa", "Zoë", "Zo"}));

    w.TapAt(kEmpty);
    EXPECT_FALSE(field->IsFocused());
    w.ui.TypeText("x");
    EXPECT_EQ(field->Text(), "Zo");

    w.TapAt(kA);
    // Submitting passes the current text to the handlers once and also gives up the focus.
    w.ui.TypeSubmit();
    EXPECT_EQ(submits, (std::vector<std::string>{"Zo"}));
    EXPECT_FALSE(field->IsFocused());

    // Works without the focus, and the limit holds here as well: six characters are cut to five.
    field->SetText("Jürgen");
    EXPECT_EQ(field->Text(), "Jürge") << "set text is cut to the limit";
    field->SetText("");
    EXPECT_TRUE(hint->Enabled());
    // Counted after the text is already empty, so setting it to empty once more must leave the
    // count alone.
    const size_t n = changes.size();
    field->SetText("");
    EXPECT_EQ(changes.size(), n) << "no change, no call";
}

// Guards the cheap path for labels that are set again and again: an equal text must not count as a
// change, and a number must fit into the storage already there.
TEST(UiLabelTest, SetTextCopiesOnlyOnChangeAndNumbersNeedNoTemporary) {
    UiWorld w;
    auto* label = w.MakeElement("l", w.canvas, kA, {100, 100})->AddComponent<UiLabel>();
    label->SetText("1234567890123456789012345");
    const uint64_t r = label->Revision();
    // The address of the characters is kept to show later that no new buffer was taken. It is
    // compared, not read through, so it does no harm if the storage moves.
    const char* storage = label->Text().data();
    label->SetText("1234567890123456789012345");
    EXPECT_EQ(label->Revision(), r);
    label->SetNumber(-42);
    EXPECT_EQ(label->Text(), "-42");
    EXPECT_EQ(label->Text().data(), storage) << "shorter text reuses the buffer";
    // Two calls came after `r` was read, but the first repeated the same text, so the revision
    // rises by one.
    EXPECT_EQ(label->Revision(), r + 1);
}

}  // namespace
}  // namespace platform
