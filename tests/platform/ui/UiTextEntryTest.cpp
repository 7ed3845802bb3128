// Keyboard text entry through the engine's input phase: whole characters, the length cap, paste, the caret.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/ScriptedKeyboard.h"
#include "tests/platform/ui/UiWorld.h"

namespace platform {
namespace {

using uitest::UiWorld;

// Sends scripted keys through engine ticks into a focused text field and reads back both the
// field's text and the label that shows it. Pressing kField gives the field the focus and pressing
// kEmpty takes it away. Keys wait in the keyboard script until the next tick, and that tick
// handles the pointer before the typing, so the order of taps and ticks decides which keys arrive.
// The field spans y 900 to 1020, well below kEmpty at 1700.
const glm::vec2 kField{540, 960}, kEmpty{540, 1700};

// A focused 20-character field like the name panel's, with a label that shows the text.
struct TypingWorld : UiWorld {
    // Built from the engine of the base class, which is complete by the time this member is
    // initialised.
    ScriptedKeyboard keys{engine};
    UiLabel* text = nullptr;
    UiTextField* field = nullptr;

    TypingWorld() {
        GameObject* o = MakeElement("field", canvas, kField, {600, 120});
        // Without an image the tap at kField would hit nothing, since labels catch no presses, and
        // the field would not get the focus.
        o->AddComponent<UiImage>();
        text = MakeElement("text", o, {300, 60}, {600, 120})->AddComponent<UiLabel>();
        field = o->AddComponent<UiTextField>([&](UiTextField& f) {
            f.characterLimit = 20;
            f.textLabel = text;
        });
    }
};

// The script only queues keys; the test body focuses the field before it and ticks after it.
struct TypingCase {
    const char* name;
    std::function<void(ScriptedKeyboard&)> script;
    std::string expected;
};

class UiTextEntry : public ::testing::TestWithParam<TypingCase> {};

// A whole script is applied in one tick, so typing, backspaces and pastes must take effect in the
// order they were queued.
TEST_P(UiTextEntry, KeysReachTheFocusedField) {
    TypingWorld w;
    w.TapAt(kField);
    // Stops here if the focus is missing, because the keys would then be lost and the text checks
    // would point at the wrong cause.
    ASSERT_EQ(w.ui.FocusedTextField(), w.field);
    GetParam().script(w.keys);
    w.Tick();
    EXPECT_EQ(w.field->Text(), GetParam().expected);
    EXPECT_EQ(w.text->Text(), GetParam().expected);
}

// One short of the limit of 20, so the next character is the last that fits.
const std::string k19(19, 'a');

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, UiTextEntry,
                         ::testing::Values(TypingCase{"BackspaceRemovesATwoByteCharacter",
                                                      [](ScriptedKeyboard& k) {
                                                          // The "é" takes two bytes in UTF-8. Removing a
                                                          // single byte would leave a broken sequence behind
                                                          // "Zo".
                                                          k.Type("Zoé");
                                                          k.Backspace();
                                                      },
                                                      "Zo"},
                                           TypingCase{"BackspaceRemovesAFourByteEmoji",
                                                      [](ScriptedKeyboard& k) {
                                                          k.Type("ab\xF0\x9F\x98\x80");
                                                          k.Backspace();
                                                      },
                                                      "ab"},
                                           TypingCase{"BackspaceOnEmptyTextDoesNothing",
                                                      [](ScriptedKeyboard& k) {
                                                          // Comes before the typing, so the "x" also shows
                                                          // that the field still accepts input after a
                                                          // backspace with nothing to remove.
                                                          k.Backspace();
                                                          k.Type("x");
                                                      },
                                                      "x"},
                                           TypingCase{"TheCapCountsCharactersNotBytes",
                                                      [](ScriptedKeyboard& k) { k.Type(k19 + "éé"); }, k19 + "é"},
                                           TypingCase{"AnEmojiAtTheCapIsKeptWhole",
                                                      [](ScriptedKeyboard& k) { k.Type(k19 + "\xF0\x9F\x98\x80z"); },
                                                      k19 + "\xF0\x9F\x98\x80"},
                                           TypingCase{"BackspaceAtTheCapMakesRoomForOneMore",
                                                      [](ScriptedKeyboard& k) {
                                                          // The "b" is the 20th character and "c" is dropped.
                                                          // The backspace removes "b", "d" takes its place and
                                                          // "e" is dropped again.
                                                          k.Type(k19 + "bc");
                                                          k.Backspace();
                                                          k.Type("de");
                                                      },
                                                      k19 + "d"},
                                           TypingCase{"PasteTypesTheClipboardWithoutItsLineBreak",
                                                      [](ScriptedKeyboard& k) {
                                                          k.Type("x");
                                                          // The trailing line break is a control character and
                                                          // must not reach a single-line field.
                                                          k.SetClipboard("Ann Lee\n");
                                                          k.Paste();
                                                      },
                                                      "xAnn Lee"},
                                           TypingCase{"PasteIsCutAtTheCap",
                                                      [](ScriptedKeyboard& k) {
                                                          // 15 characters leave room for 5, which "bcdéf"
                                                          // fills exactly; counted in bytes, the cut would
                                                          // come one character earlier.
                                                          k.Type(std::string(15, 'a'));
                                                          k.SetClipboard("bcdéfgh");
                                                          k.Paste();
                                                      },
                                                      std::string(15, 'a') + "bcdéf"},
                                           TypingCase{"AnEmptyClipboardPastesNothing",
                                                      [](ScriptedKeyboard& k) {
                                                          k.Type("ann");
                                                          // No clipboard text was set in this script, so the
                                                          // paste has nothing to add and must leave "ann" as
                                                          // it is.
                                                          k.Paste();
                                                      },
                                                      "ann"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Typing is not stored for later: neither keys from before the focus nor keys after it may turn up
// in the field.
TEST(UiTextEntryFocus, KeysTypedWhileNothingIsFocusedAreLost) {
    TypingWorld w;
    w.keys.Type("lost");
    // Uses up the queued keys while nothing has the focus, so they cannot arrive after the tap
    // below.
    w.Tick();
    EXPECT_EQ(w.field->Text(), "");
    w.TapAt(kField);
    w.keys.Type("ann");
    w.TapAt(kEmpty);  // the tap lands before the typing of the same frame, so the typing is lost too
    w.keys.Type("x");
    w.Tick();
    EXPECT_EQ(w.field->Text(), "");
}

// Measures the blinking in ticks. The frame time of 1/64 s is a power of two, so summing it adds
// no rounding error that could move a switch by a frame.
TEST(UiTextEntryFocus, TheCaretBlinksWhileFocusedRelightsOnEachEditAndGoesWithTheFocus) {
    TypingWorld w;
    // Frames (of 1/64 s) that pass until the caret changes from `lit`.
    auto framesWhile = [&](bool lit) {
        // The state is checked before each tick, so the result is 0 if the caret is not in state
        // `lit` to begin with. The limit of 1000 ends the loop for a caret that does not change.
        int n = 0;
        for (; w.text->CaretShown() == lit && n < 1000; ++n) w.Tick();
        return n;
    };
    const int half = static_cast<int>(UiTextField::kCaretHalfPeriod / UiWorld::kDt);
    EXPECT_FALSE(w.text->CaretShown());
    w.TapAt(kField);  // the frame of the tap is the first lit one
    // The tap's own tick already counts towards the lit half, so one tick fewer remains. If the
    // half period were 32 frames, the caret would go dark after 31 more.
    EXPECT_EQ(framesWhile(true), half - 1);
    EXPECT_EQ(framesWhile(false), half);
    EXPECT_EQ(framesWhile(true), half);
    // The caret has just gone dark, and this moves to the middle of the dark half. Without the
    // relight on an edit, the count after the "a" would be 0.
    for (int i = 0; i < half / 2; ++i) w.Tick();
    w.keys.Type("a");
    w.Tick();
    EXPECT_EQ(framesWhile(true), half - 1) << "an edit starts a whole lit half again";
    w.TapAt(kEmpty);
    EXPECT_FALSE(w.text->CaretShown());
    // Reaching the loop's limit means that the caret stayed dark throughout.
    EXPECT_EQ(framesWhile(false), 1000) << "no blinking without the focus";
}

}  // namespace
}  // namespace platform
