// The sharing service: one screenshot kept from the last level end, shared with a challenge and the store link.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Drovane {

// Lives on the services object. Every capture replaces the one picture; a share names that file
// even before any capture, and the share sheet then gets the text with a missing attachment.
class ShareManager : public platform::Behaviour<ShareManager> {
public:
    // Message text of the share.
    std::string shareText = "Can you beat my score!!!";
    // Subject of the share.
    std::string shareSubject = "Share With";
    // The app's store link, appended to the message (the build's setting unless content sets another).
    std::string appUrl = kDefaultAppUrl;

    // The store link of this build.
    static constexpr const char* kDefaultAppUrl =
#ifdef KOMBRIX_APP_URL
        KOMBRIX_APP_URL;
#else
        "https://play.google.com/store/apps/details?id=com.drovane.kombrix";
#endif

    // The store link.
    const std::string& AppUrl() const { return appUrl; }
    // Where the one screenshot lives: Screenshot.png in the cache folder (the folder is created).
    std::filesystem::path ScreenshotFilePath() const;
    // Captures the screen at the end of this frame, once everything is drawn; the picture is encoded and
    // written in the background (WaitForScreenshot waits for it).
    void CreateScreenshot();
    // Returns once every capture asked for so far is in its file.
    void WaitForScreenshot() const;
    // Hands the screenshot, the subject and "text link" to the system's share sheet.
    void ShareScreenshot();

private:
    platform::Routine CRTakeScreenshot();
};

}  // namespace Drovane
