// UI elements: button clicks and their bindings, slider values and notification, clamped 0..1
// values, and image assets named in scene data.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RawImage.h"
#include "engine/core/SceneBuilder.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using engine::json;
using engine::Object;
using engine::World;
using enginetest::journal;
using enginetest::Recorder;

namespace {

// Exercises the UI components by loading small JSON scenes into a World, acting on the components
// the way game code would, and reading the outcome from Recorder fields, the shared journal or a
// captured log. The first fixture starts from a panel whose buttons and slider are bound to a
// Recorder; several tests then load a scene of their own over it. The second fixture writes image
// files into a temporary folder, which a World uses as its data folder or the image reader opens
// directly. Scene paths go through one lookup helper or straight to the active scene; the helper
// reports a path that finds nothing and still returns the null.
Object* at(World& world, const std::string& path) {
    Object* o = world.activeScene()->findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
}

// A panel with a button bound to a recorder's methods, and a slider bound to pass its value.
const char* kPanel = R"({"objects": [
  {"name": "Target", "components": [{"type": "Recorder", "tag": "target"}]},
  {"name": "Bystander", "components": [{"type": "Recorder", "tag": "bystander"}]},
  {"name": "Panel", "children": [
    {"name": "Ping", "components": [{"type": "Button", "onClick": [
      {"target": "/Target", "component": "Recorder", "method": "Ping"}]}]},
    {"name": "Seven", "components": [{"type": "Button", "onClick": [
      {"target": "/Target", "component": "Recorder", "method": "SetValue", "argument": 7},
      {"target": "/Target", "component": "Recorder", "method": "SetWord", "argument": "seven"}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
      "onValueChanged": [{"target": "/Target", "component": "Recorder", "method": "SetAmount", "value": true}]}]}
  ]}
]})";

// The two Recorder pointers are looked up once, in the scene the constructor loads. A test that
// loads another scene finds its objects again with at() and does not go on using these pointers.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // The journal is reached through a free function and is not part of the fixture, so
        // entries left by an earlier test have to be dropped here. Tests that check it clear it
        // again just before the click they are about.
        journal().clear();
        world.loadSceneNow(json::parse(kPanel), "Test");
        target = at(world, "/Target")->get<Recorder>();
        bystander = at(world, "/Bystander")->get<Recorder>();
    }
    World world;
    Recorder* target = nullptr;
    Recorder* bystander = nullptr;
};

TEST_F(UiTest, AClickRunsItsBindingsInOrderWithTheirFixedArguments) {
    auto* seven = at(world, "/Panel/Seven")->get<engine::Button>();
    ASSERT_NE(seven, nullptr);
    EXPECT_TRUE(seven->click());
    EXPECT_EQ(target->value, 7);
    EXPECT_EQ(target->word, "seven");
    // The bystander carries the same component type as the target, so its untouched fields show
    // that the binding's path, not the type alone, picks the receiver.
    EXPECT_EQ(bystander->value, 0);
    EXPECT_EQ(bystander->word, "");

    // A listener added by code runs after the data's bindings.
    std::vector<std::string> order;
    seven->onClick.addListener([&](const json&) { order.push_back(target->word); });
    // Emptied so that the word the listener records can only come from this second click: it reads
    // "seven" only if the SetWord binding has run before the listener.
    target->word.clear();
    seven->click();
    EXPECT_EQ(order, std::vector<std::string>{"seven"});
}

// A click walks the listeners that were there when it began, so changes made by a listener take
// effect from the following click.
TEST_F(UiTest, ListenersAddedOrClearedDuringAClickChangeTheNextClickOnly) {
    auto* ping = at(world, "/Panel/Ping")->get<engine::Button>();
    int outer = 0;
    int added = 0;
    // Enough new listeners to make the list grow while it is being walked.
    ping->onClick.addListener([&](const json&) {
        ++outer;
        for (int i = 0; i < 64; ++i) ping->onClick.addListener([&](const json&) { ++added; });
    });
    ping->click();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(added, 0);
    ping->click();
    EXPECT_EQ(outer, 2);
    // The second click runs the 64 listeners the first one added. The 64 added during the second
    // click are not heard, or the count would be 128.
    EXPECT_EQ(added, 64);

    // A listener that clears the list goes on running, and the ones after it still hear this click.
    ping->onClick.clearListeners();
    std::vector<std::string> heard;
    const std::string word = "cleared";
    // The word is captured by copy, so it lives inside the listener itself. Reading it after the
    // list has been cleared checks that the running listener is kept alive until it returns; were
    // it destroyed by the clear, this would read a dead string.
    ping->onClick.addListener([&heard, ping, word](const json&) {
        ping->onClick.clearListeners();
        heard.push_back(word);
    });
    ping->onClick.addListener([&](const json&) { heard.push_back("second"); });
    ping->click();
    // The list is empty by now, so this click adds nothing and the expected words stay at two.
    ping->click();
    EXPECT_EQ(heard, (std::vector<std::string>{"cleared", "second"}));
}

TEST_F(UiTest, ACopiedButtonTakesTheDataBindingsButNotTheListenersCodeAdded) {
    Object* original = at(world, "/Panel/Seven");
    int heard = 0;
    original->get<engine::Button>()->onClick.addListener([&](const json&) { ++heard; });
    Object* copy = world.clone(*original);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->get<engine::Button>()->click());
    // The original has not been clicked yet, so the 7 and the word come from the copy's own
    // bindings. Their target is an absolute path, which leads the copy to the same Recorder.
    EXPECT_EQ(target->value, 7);
    EXPECT_EQ(target->word, "seven");
    EXPECT_EQ(heard, 0);
    original->get<engine::Button>()->click();
    EXPECT_EQ(heard, 1);
}

// Two exception types are thrown, one from a button's listener and one from a slider's, and
// neither may escape from click() or setValue().
TEST_F(UiTest, AFailingListenerIsNamedByItsObjectComponentAndEvent) {
    at(world, "/Panel/Ping")->get<engine::Button>()->onClick.addListener([](const json&) {
        throw std::runtime_error("no panel");
    });
    at(world, "/Panel/Volume")->get<engine::Slider>()->onValueChanged.addListener([](const json&) {
        throw engine::SceneDataError("no bar");
    });
    engine::LogCapture capture;
    journal().clear();
    EXPECT_TRUE(at(world, "/Panel/Ping")->get<engine::Button>()->click());
    // The value has to differ from the 0.5 in the scene data, since a slider that does not change
    // tells nobody and the listener would never get to throw.
    at(world, "/Panel/Volume")->get<engine::Slider>()->setValue(0.75f);
    EXPECT_EQ(journal(), std::vector<std::string>{"target:ping"});  // the bindings ran first
    EXPECT_FLOAT_EQ(target->amount, 0.75f);
    ASSERT_EQ(capture.count(engine::LogLevel::Error), 2);
    const auto lines = capture.lines();
    std::vector<std::string> errors;
    for (const auto& line : lines)
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    // Each line is made of the scene's name, the object's path, the component and event, and then
    // the exception's own text. The order is that of the two calls above.
    EXPECT_EQ(errors, (std::vector<std::string>{"Test:/Panel/Ping Button.onClick listener: no panel",
                                                "Test:/Panel/Volume Slider.onValueChanged listener: no bar"}));
}

TEST_F(UiTest, AButtonThatAPlayerCouldNotPressDoesNotFire) {
    struct Case {
        const char* what;
        // Takes the panel as well as the button, because one case hides the parent and leaves the
        // button itself alone.
        std::function<void(Object& button, Object& panel)> make;
    };
    const std::vector<Case> cases = {
        {"not interactable", [](Object& b, Object&) { b.get<engine::Button>()->interactable = false; }},
        {"its own object hidden", [](Object& b, Object&) { b.setOwnActive(false); }},
        {"its parent hidden", [](Object&, Object& p) { p.setOwnActive(false); }},
        {"the button component disabled", [](Object& b, Object&) { b.get<engine::Button>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so that what one case switched off cannot be the reason the
        // next one does not fire.
        world.loadSceneNow(json::parse(kPanel), "Test");
        Object* button = at(world, "/Panel/Ping");
        c.make(*button, *at(world, "/Panel"));
        // Cleared after the load and the change, so an entry found below could only come from the
        // click.
        journal().clear();
        EXPECT_FALSE(button->get<engine::Button>()->click());
        EXPECT_TRUE(journal().empty());
    }
    // The same button, pressable, fires: the cases above fail for their reason alone.
    world.loadSceneNow(json::parse(kPanel), "Test");
    journal().clear();
    EXPECT_TRUE(at(world, "/Panel/Ping")->get<engine::Button>()->click());
    EXPECT_EQ(journal(), std::vector<std::string>{"target:ping"});
}

// Bindings fail one by one: the first method's error is logged and the second binding still runs,
// which the journal's "ping" shows. The click returns true because the button was pressable,
// whatever its bindings did.
TEST_F(UiTest, AFailingBindingLogsOneErrorAndTheClickStillCounts) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Target", "components": [{"type": "Recorder", "tag": "target"}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [
        {"target": "/Target", "component": "Recorder", "method": "UseMissing"},
        {"target": "/Target", "component": "Recorder", "method": "Ping"}]}]}
    ]})"), "Test");
    engine::LogCapture capture;
    journal().clear();
    EXPECT_TRUE(at(world, "/Go")->get<engine::Button>()->click());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
    EXPECT_EQ(journal(), std::vector<std::string>{"target:ping"});
}

TEST_F(UiTest, ASliderTellsItsBindingsTheClampedValueOnlyWhenItChanges) {
    auto* slider = at(world, "/Panel/Volume")->get<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    int heard = 0;
    // Outside the slider's range of 0 to 1, so it cannot be mistaken for a value that was heard.
    float last = -1.0f;
    slider->onValueChanged.addListener([&](const json& v) {
        ++heard;
        last = v.get<float>();
    });

    slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(target->amount, 0.25f);
    EXPECT_EQ(heard, 1);

    slider->setValue(3.0f);  // above the range: the binding hears the clamped value
    EXPECT_FLOAT_EQ(slider->value, 1.0f);
    EXPECT_FLOAT_EQ(target->amount, 1.0f);
    EXPECT_EQ(heard, 2);

    slider->setValue(1.5f);  // clamps to the value it already holds: no change, no notice
    EXPECT_EQ(heard, 2);

    // The quiet setter stores the value but tells neither the data's bindings nor the listeners:
    // the target keeps the 1.0 it heard last and the count stays at 2.
    slider->setValueQuietly(0.1f);
    EXPECT_FLOAT_EQ(slider->value, 0.1f);
    EXPECT_FLOAT_EQ(target->amount, 1.0f);
    EXPECT_EQ(heard, 2);
    // The quiet way clamps too: -4 is held as the minimum, 0.
    slider->setValueQuietly(-4.0f);
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_EQ(heard, 2);

    // A slider on a hidden panel still tells its listeners, as code that sets it up expects.
    at(world, "/Panel")->setOwnActive(false);
    // The slider holds 0 from the quiet call, so 0.75 is a change and raises the count to 3. A
    // button differs here: under a hidden parent its click does nothing.
    slider->setValue(0.75f);
    EXPECT_EQ(heard, 3);
    EXPECT_FLOAT_EQ(last, 0.75f);
    EXPECT_FLOAT_EQ(target->amount, 0.75f);
}

TEST_F(UiTest, ASliderOfWholeNumbersRoundsAndHoldsItsRangeFromData) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Level", "components": [{"type": "Slider", "minValue": 1, "maxValue": 10, "value": 40, "wholeNumbers": true}]},
      {"name": "Backwards", "components": [{"type": "Slider", "minValue": 5, "maxValue": -5, "value": 0}]}
    ]})"), "Test");
    auto* level = at(world, "/Level")->get<engine::Slider>();
    EXPECT_FLOAT_EQ(level->value, 10.0f);  // the data's 40 is brought into range when it comes to life
    level->setValue(3.4f);
    EXPECT_FLOAT_EQ(level->value, 3.0f);
    // Rounding alone would give 0, which is below the minimum; the range has the last word and the
    // slider holds 1.
    level->setValue(0.2f);
    EXPECT_FLOAT_EQ(level->value, 1.0f);
    // NaN compares false with everything and can slip through a plain range check. The slider ends
    // at 1, which is both the value it held and its minimum.
    level->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(level->value, 1.0f);

    // With minValue 5 above maxValue -5 the range is taken as -5 to 5, whichever end is named
    // first. Handing such bounds to std::clamp in the order given would be undefined behaviour.
    auto* backwards = at(world, "/Backwards")->get<engine::Slider>();
    backwards->setValue(9.0f);
    EXPECT_FLOAT_EQ(backwards->value, 5.0f);
    backwards->setValue(-9.0f);
    EXPECT_FLOAT_EQ(backwards->value, -5.0f);
}

TEST_F(UiTest, ZeroToOneValuesClampFromCodeAndFromData) {
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "Over", "components": [{"type": "Image", "fillAmount": 1.5}, {"type": "ScrollView", "horizontalPosition": 7}]},
      {"name": "Under", "components": [{"type": "Image", "fillAmount": -0.25}, {"type": "ScrollView", "horizontalPosition": -1}]},
      {"name": "Default", "components": [{"type": "Image"}, {"type": "ScrollView"}]}
    ]})"), "Test");
    auto* over = at(world, "/Over")->get<engine::Image>();
    auto* under = at(world, "/Under")->get<engine::Image>();
    EXPECT_FLOAT_EQ(over->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(under->fillAmount, 0.0f);
    // An image whose data names no fill amount is full.
    EXPECT_FLOAT_EQ(at(world, "/Default")->get<engine::Image>()->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(at(world, "/Over")->get<engine::ScrollView>()->horizontalPosition, 1.0f);
    EXPECT_FLOAT_EQ(at(world, "/Under")->get<engine::ScrollView>()->horizontalPosition, 0.0f);

    const struct {
        float set;
        // What the field reads back after the assignment. NaN becomes 0, the empty end, and is not
        // stored.
        float held;
    } cases[] = {{0.73f, 0.73f}, {1.0001f, 1.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}, {1e30f, 1.0f}};
    for (const auto& c : cases) {
        over->fillAmount = c.set;
        EXPECT_FLOAT_EQ(over->fillAmount, c.held) << c.set;
    }
    over->fillAmount = 0.9f;
    // The compound operators clamp as well: 0.9 + 0.5 would be 1.4 and is held as 1, then 1 - 3
    // would be -2 and is held as 0.
    over->fillAmount += 0.5f;
    EXPECT_FLOAT_EQ(over->fillAmount, 1.0f);
    over->fillAmount -= 3.0f;
    EXPECT_FLOAT_EQ(over->fillAmount, 0.0f);

    // What the inspection side of reflection (the scenario runner's `expect field`) reads.
    const auto* field = over->classInfo().findField("fillAmount");
    ASSERT_NE(field, nullptr);
    over->fillAmount = 0.5f;
    // The field is written as a plain JSON number although its type clamps. 0.5 has an exact
    // binary form, so comparing for equality is sound here.
    EXPECT_EQ(field->type->write(field->address(over)), json(0.5f));
    // Comparison against a scenario's number allows a small difference, here 0.00001, so decimals
    // need not match the stored float exactly.
    EXPECT_TRUE(field->type->equals(field->address(over), json(0.50001)));
}

TEST_F(UiTest, AValueOfTheWrongKindIsRefusedWithTheFileObjectAndField) {
    try {
        world.loadSceneNow(json::parse(R"({"objects": [{"name": "Bar", "children": [
          {"name": "Fill", "components": [{"type": "Image", "fillAmount": "full"}]}]}]})"), "Test", "scenes/Bad.json");
        // FAIL() records the failure and returns from the test; it does not throw, so the handler
        // below sees only what the loader threw.
        FAIL() << "loaded";
    } catch (const engine::SceneFileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/Bar/Fill"), std::string::npos) << what;
        EXPECT_NE(what.find("fillAmount"), std::string::npos) << what;
    }
}

// A data folder with image files written by the test.
class ImageAssetTest : public ::testing::Test {
protected:
    ImageAssetTest() {
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the fixtures within one process.
        root = fs::temp_directory_path() / ("ui-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root / "images");
    }
    // Runs after a failed assertion too. The Worlds are locals of the test bodies, so they are
    // gone before their data folder is.
    ~ImageAssetTest() override { fs::remove_all(root); }
    void write(const std::string& path, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and opening replaces an earlier file of the same
        // name. The temporary stream is closed at the end of the statement, so the file is
        // complete when a reader opens it next.
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
    // A PNG file of w x h pixels: its signature, header chunk, a chunk of image data (not decoded here,
    // so any bytes) and end chunk, each chunk with its checksum.
    static std::string png(std::uint32_t w, std::uint32_t h) {
        std::string s("\x89PNG\r\n\x1a\n", 8);
        // Appends the number with its highest byte first, as PNG stores it: 64 becomes 00 00 00
        // 40.
        auto be32 = [](std::string& to, std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<char>((v >> shift) & 0xff));
        };
        auto chunk = [&](const std::string& type, const std::string& data) {
            // The length counts the data alone, while the checksum below covers the type and the
            // data but not the length.
            be32(s, static_cast<std::uint32_t>(data.size()));
            const std::string body = type + data;
            s += body;
            std::uint32_t crc = 0xFFFFFFFFu;
            // The byte must be unsigned: a char of 0x80 or more could be negative, and its
            // extended sign would flip the checksum's upper bits.
            for (unsigned char c : body) {
                crc ^= c;
                // One bit of CRC-32 at a time. 0 - (crc & 1) is all ones when the low bit is set
                // and zero otherwise, so the polynomial is applied only then, without a branch.
                for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            be32(s, crc ^ 0xFFFFFFFFu);
        };
        std::string header;
        be32(header, w);
        be32(header, h);
        // The explicit length is needed because the literal holds zero bytes, at the first of
        // which a string built from a bare pointer would end. With the two sizes the header comes
        // to 13 bytes.
        header += std::string("\x08\x06\x00\x00\x00", 5);
        chunk("IHDR", header);
        chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9));
        chunk("IEND", "");
        return s;
    }
    fs::path root;
};

TEST_F(ImageAssetTest, ImagesInDataLoadOncePerPathWithTheirSize) {
    write("images/lock.png", png(64, 32));
    write("images/plain.json", R"({"width": 4, "height": 2, "color": [1, 0, 0]})");
    World world(engine::WorldOptions{.dataDir = root});
    world.loadSceneNow(json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Image", "sprite": "images/lock.png"}]},
      {"name": "B", "components": [{"type": "Image", "sprite": "images/lock.png"}]},
      {"name": "C", "components": [{"type": "RawImage", "texture": "images/plain.json"}]},
      {"name": "D", "components": [{"type": "Image", "sprite": null}]}
    ]})"), "Test");
    const auto& a = world.activeScene()->findPath("/A")->get<engine::Image>()->sprite;
    const auto& b = world.activeScene()->findPath("/B")->get<engine::Image>()->sprite;
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);  // one asset per path
    EXPECT_EQ(a->path, "images/lock.png");
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(a->height(), 32);
    // Tells an image read from a picture file from one described by a JSON file, such as the
    // texture below.
    EXPECT_FALSE(a->image.described);

    const auto& c = world.activeScene()->findPath("/C")->get<engine::RawImage>()->texture;
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width(), 4);
    EXPECT_EQ(c->height(), 2);
    EXPECT_TRUE(c->image.described);
    EXPECT_FLOAT_EQ(c->image.color[1], 0.0f);
    // The description gives three numbers for its colour; the fourth is filled in as 1.
    EXPECT_FLOAT_EQ(c->image.color[3], 1.0f);
    EXPECT_FALSE(world.activeScene()->findPath("/D")->get<engine::Image>()->sprite);
}

// The reader refuses a broken or missing image; in a scene, a sprite or texture becomes an empty image
// with one error line naming it, and the rest of the scene loads.
TEST_F(ImageAssetTest, ABadOrMissingImageIsRefusedByTheReaderAndEmptyInAScene) {
    write("images/empty.png", "");
    // The cut falls inside the header chunk: 8 bytes of signature, 4 of length, 4 of type and the
    // width make 20, so the height is missing.
    write("images/short.png", png(1, 1).substr(0, 20));
    write("images/huge.png", png(0x7fffffff, 4));
    write("images/zero.png", png(0, 4));
    // One more than the largest side allowed; 8192 is accepted in the last test. The next file
    // tries the same for the height.
    write("images/wide.png", png(8193, 1));
    write("images/tall.png", png(1, 8193));
    // At 4 bytes a pixel this is 2^15 * 2^15 * 4 = 2^32 bytes, which wraps to 0 in 32 bits, so a
    // limit checked on such a product would let it through.
    write("images/vast.png", png(32768, 32768));
    write("images/vast.json", R"({"width": 8193, "height": 1})");
    write("images/headless.png", png(4, 4).substr(0, 33));  // the header chunk whole, the rest cut off
    write("images/words.txt", "a picture of a door");
    write("images/nosize.json", R"({"width": 4})");
    // A key the description does not know is refused, not ignored.
    write("images/extra.json", R"({"width": 4, "height": 4, "alpha": 1})");
    for (const char* name :
         {"images/missing.png", "images/empty.png", "images/short.png", "images/huge.png", "images/zero.png",
          "images/wide.png", "images/tall.png", "images/vast.png", "images/vast.json", "images/headless.png",
          "images/words.txt", "images/nosize.json", "images/extra.json"}) {
        SCOPED_TRACE(name);
        const std::string file = (root / name).string();
        EXPECT_THROW(engine::ImageFile::read(file), std::runtime_error);
        engine::LogCapture log;
        World world(engine::WorldOptions{.dataDir = root});
        // The same file is named by an Image and by a RawImage, which is why two error lines are
        // expected below.
        json doc = {{"objects", {{{"name", "Picture"}, {"components", {{{"type", "Image"}, {"sprite", name}}}}},
                                 {{"name", "Screen"}, {"components", {{{"type", "RawImage"}, {"texture", name}}}}}}}};
        ASSERT_NO_THROW(world.loadSceneNow(doc, "Test", "scenes/Pictures.json"));
        const auto& sprite = world.activeScene()->findPath("/Picture")->get<engine::Image>()->sprite;
        const auto& texture = world.activeScene()->findPath("/Screen")->get<engine::RawImage>()->texture;
        // The handle is set even though the file was refused: it keeps the path from the data,
        // with sizes of 0 and no bytes. A null sprite in the data gives an unset handle instead.
        ASSERT_TRUE(sprite);
        ASSERT_TRUE(texture);
        EXPECT_EQ(sprite->path, name);
        EXPECT_EQ(texture->path, name);
        EXPECT_EQ(sprite->width(), 0);
        EXPECT_EQ(texture->height(), 0);
        EXPECT_TRUE(sprite->image.bytes.empty());
        // One line for each kind of asset made from the file, each naming it.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
        for (const engine::LogLine& line : log.lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            EXPECT_NE(line.text.find(file), std::string::npos) << line.text;
        }
    }
}

// Headless runs read no pixels, yet a PNG file cut short anywhere, or with any one byte damaged, is
// refused by its chunks' lengths and checksums; the largest side allowed reads.
TEST_F(ImageAssetTest, APngFileCutShortOrDamagedAnywhereIsRefused) {
    const std::string whole = png(4, 3);
    const std::string file = (root / "images/spoilt.png").string();
    // Covers each shorter length from 0 to 65 bytes, so cuts between two chunks are tried as well
    // as cuts inside one.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        write("images/spoilt.png", whole.substr(0, cut));
        EXPECT_THROW(engine::ImageFile::read(file), std::runtime_error);
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at) + " changed");
        std::string spoilt = whole;
        // XOR with a non-zero mask always changes the byte, so no round writes the whole file by
        // accident. The damage falls in turn on the signature and on each chunk's length, type,
        // data and checksum.
        spoilt[at] = static_cast<char>(spoilt[at] ^ 0x10);
        write("images/spoilt.png", spoilt);
        EXPECT_THROW(engine::ImageFile::read(file), std::runtime_error);
    }
    // The undamaged bytes under the same name do read, so the refusals above come from the damage.
    write("images/spoilt.png", whole);
    EXPECT_EQ(engine::ImageFile::read(file).width, 4);
    // The image data is the same few bytes as for a small picture, so this passes only because the
    // reader takes the size from the header and does not unpack the pixels.
    write("images/spoilt.png", png(8192, 8192));
    EXPECT_EQ(engine::ImageFile::read(file).height, 8192);
}

}  // namespace
