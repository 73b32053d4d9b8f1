#pragma once
// What the game asks of the application: links, quit, its identifier, graphics quality and the screen.

#include <string>
#include <vector>

namespace engine {

class World;

class AppServices {
public:
    AppServices() = default;
    // The world's app services: the identifier and quality names come from the build document's
    // "app" section whenever the world reads its build list.
    explicit AppServices(World& world);

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    // Records the link; with a window, hands http and https links to the desktop's opener
    // (started directly, never through a shell). Other schemes are recorded and refused.
    void openLink(const std::string& url);
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }
    void setWindowed(bool windowed) { windowed_ = windowed; }
    bool windowed() const { return windowed_; }

    // Asks the app to end. The loop that runs the frames (the headless runner, later the window) reads
    // it after each frame and each of its own commands: it saves the store and ends the run there.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The application identifier, from the game's data.
    std::string identifier = "com.example.game";

    // The app store that lists the application. A placeholder host: this build is listed nowhere.
    std::string storeHost = "store.example";
    // The store's details page of the application: https://<storeHost>/store/apps/details?id=<identifier>,
    // the identifier percent-encoded where it holds anything but letters, digits, '.', '_', '-' and '~'.
    std::string storeDetailsLink() const;
    // Opens that page as openLink does; nothing is reported back.
    void openStorePage() { openLink(storeDetailsLink()); }

    // Graphics quality: an index into the level names.
    std::vector<std::string> qualityNames{"Low", "Medium", "High"};
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level);  // clamped to the names

    int sleepTimeout = kSystemSleepSetting;
    // The screen's reported density in dots per inch; 0 when the platform does not know it. Set
    // from the app's "screenDpi" setting in the build list.
    float density = 0.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

private:
    std::vector<std::string> openedLinks_;
    bool windowed_ = false;
    bool quitRequested_ = false;
    int qualityLevel_ = 2;
};

}  // namespace engine
