// astrava-check view FILE [--install DIR] [--size W,H] [--scene] ACTION...: loads the map as
// `map` does and shows it as document loading does for a window without a view, on the fake
// desktop, device, fonts and sound with a clock of 20 ms per frame. One frame is rendered, then
// each action with one frame after it. At the end the viewer's state is printed (=== view) and,
// with --scene, the stellar objects of the last frame far to near (=== scene).

#include "CheckFormat.h"
#include "CheckInstall.h"
#include "Verb.h"

#include "app/Services.h"
#include "config/Settings.h"
#include "foundation/Encoding.h"
#include "foundation/Random.h"
#include "mapdoc/DocumentLoader.h"
#include "overlays/CaptionLine.h"
#include "platform/FakePlatform.h"
#include "platform/Keys.h"
#include "platform/MenuTemplate.h"
#include "platform/device/FakeDevice.h"
#include "platform/device/FakeTextureFiles.h"
#include "platform/font/FakeFontService.h"
#include "platform/sound/FakeSoundService.h"
#include "shell/ToplevelWindow.h"
#include "viewer/MapViewer.h"
#include "xml/ValueParsers.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// In StepCounter's unit, where one count is a microsecond: 50 frames make one second.
constexpr int64_t FrameMicroseconds = 20000;

// The clock of the run: moved by the verb, 20 ms per frame.
class StepCounter final : public FrameCounter {
public:
    // Holds a reference to the run's time variable, so that Run::frame moves this clock by
    // changing the variable, which has to outlive the counter.
    explicit StepCounter(int64_t& time) : now(time) {}
    bool frequency(int64_t& countsPerSecond) override
    {
        countsPerSecond = 1000000;
        return true;
    }
    int64_t counter() override { return now; }
    uint32_t milliseconds() override { return static_cast<uint32_t>(now / 1000); }
    int64_t& now;
};

CheckOutput usageError()
{
    return {"Aufruf: astrava-check view DATEI [--install ORDNER] [--size B,H] [--scene] AKTION...\n", 2};
}

std::string number(float v)
{
    // Even the largest float, with 39 digits before the point and four after it, fits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(v));
    return buffer;
}

std::string vec(const Vec3& v)
{
    return number(v.x) + "," + number(v.y) + "," + number(v.z);
}

// Splits at the first comma and parses both halves. The results are assigned only when both are
// numbers, so a failure leaves a and b as they were.
bool parsePair(const std::string& text, int& a, int& b)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    int32_t x = 0, y = 0;
    if (parseInt(text.substr(0, comma).c_str(), x) != ParseOk || parseInt(text.substr(comma + 1).c_str(), y) != ParseOk)
        return false;
    a = x;
    b = y;
    return true;
}

// A key name: F1-F11, the named keys, or one letter or digit (its character in `typed`).
bool keyCode(const std::string& name, int& vk, char& typed)
{
    // The offsets rely on the Windows key codes being consecutive: PgUp 33, PgDn 34, End 35, Home
    // 36, Left 37, Up 38, Right 39, Down 40.
    static const std::map<std::string, int> named = {
        {"Tab", VK_TAB},     {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"PgUp", VK_PRIOR},  {"PgDn", VK_PRIOR + 1},
        {"Home", VK_HOME},   {"End", VK_HOME - 1}, {"Ins", VK_INSERT}, {"Del", VK_DELETE},  {"Left", VK_LEFT},
        {"Up", VK_LEFT + 1}, {"Right", VK_LEFT + 2}, {"Down", VK_LEFT + 3},
    };
    // Zero tells the caller that the key has no character to send; only letters and digits set it.
    typed = 0;
    if (auto it = named.find(name); it != named.end()) {
        vk = it->second;
        return true;
    }
    if (name.size() >= 2 && name[0] == 'F') {
        int32_t n = 0;
        // F10 becomes VK_F1 + 9, while F0 and F12 end as unknown keys. A lone `F` is too short for
        // this branch and counts as a letter.
        if (parseInt(name.c_str() + 1, n) == ParseOk && n >= 1 && n <= 11) {
            vk = VK_F1 + n - 1;
            return true;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // The key code of a letter is its capital: `a` gives the code 65 and the typed character
        // 97.
        typed = name[0];
        vk = std::toupper(static_cast<unsigned char>(name[0]));
        return true;
    }
    return false;
}

// Drives the window by hand. frame() advances the clock, delivers waiting messages and then
// renders, while post() delivers a message at once without moving time. It holds only references,
// so the platform, the window and the time variable must outlive it.
struct Run {
    FakePlatform& fake;
    ToplevelWindow& window;
    int64_t& now;

    // Looked up on each call instead of being stored, so it follows the canvas the window holds
    // now. Null when there is none or it is of another type.
    MapViewer* viewer() const { return dynamic_cast<MapViewer*>(window.canvas.get()); }
    void pump()
    {
        Message m;
        // Repeats until nothing is waiting, which includes messages that handlers post meanwhile;
        // WM_QUIT ends the loop without being dispatched.
        while (fake.peekMessage(m) && m.message != WM_QUIT)
            fake.dispatchMessage(m);
    }
    void frame()
    {
        now += FrameMicroseconds;
        pump();
        if (MapViewer* v = viewer())
            v->render();
    }
    void post(uint32_t message, uintptr_t wParam)
    {
        fake.postMessage(window.window, message, wParam, 0);
        pump();
    }
    // Mouse input goes to this window, whereas post() addresses the toplevel window with keys,
    // characters and commands.
    WindowHandle canvasWindow() const { return viewer() ? viewer()->D3DCanvas::window() : window.window; }
};

// Applies the modifiers of "shift+ctrl+altgr+NAME" and returns NAME.
std::string withModifiers(Run& run, const std::string& spec, std::vector<int>& held)
{
    std::string rest = spec;
    const std::pair<const char*, int> mods[] = {{"shift+", VK_SHIFT}, {"ctrl+", VK_CONTROL}, {"altgr+", VK_RMENU}};
    // Passes repeat until one strips nothing, so the prefixes may come in any order. For
    // `ctrl+shift+F2` the first pass takes `ctrl+`, the second `shift+`, and `F2` remains.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, vk] : mods) {
            const std::string p(prefix);
            if (rest.rfind(p, 0) == 0) {
                rest = rest.substr(p.size());
                // The key state changes before the message goes out, so a handler that asks for it
                // during WM_KEYDOWN finds the key down.
                run.fake.setKeyDown(vk, true);
                run.post(WM_KEYDOWN, uintptr_t(vk));
                held.push_back(vk);
                found = true;
            }
        }
    }
    return rest;
}

// Lets go in the order of pressing and empties the list, so a second call sends nothing.
void releaseModifiers(Run& run, std::vector<int>& held)
{
    for (int vk : held) {
        run.fake.setKeyDown(vk, false);
        run.post(WM_KEYUP, uintptr_t(vk));
    }
    held.clear();
}

// One action; false for an action that is not understood.
bool apply(Run& run, const std::vector<std::string>& args, size_t& i)
{
    // On success i ends behind the action and its values. On failure it stays on the action, which
    // the caller then names in its message.
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    const std::string value = hasValue ? args[i + 1] : std::string();
    int32_t n = 0;
    int x = 0, y = 0;
    if (a == "--frames" && hasValue && parseInt(value.c_str(), n) == ParseOk && n >= 0) {
        // The caller renders one more frame after the action, so counting starts at 1: `--frames
        // 5` runs four here and five in all, and 0 still ends with one.
        for (int k = 1; k < n; ++k)
            run.frame();
    } else if (a == "--ms" && hasValue && parseInt(value.c_str(), n) == ParseOk && n >= 0) {
        // One frame is subtracted for the one the caller adds. `--ms 100` runs four here and
        // reaches 100 ms with the fifth; `--ms 30` runs one here and is rounded up to 40 ms.
        for (int64_t end = run.now + int64_t(n) * 1000 - FrameMicroseconds; run.now < end;)
            run.frame();
    } else if (a == "--command" && hasValue && parseInt(value.c_str(), n) == ParseOk && n >= 0) {
        run.post(WM_COMMAND, uintptr_t(n));
    } else if (a == "--char" && hasValue) {
        // The length is checked after conversion, since an umlaut has two bytes in UTF-8 but one
        // in cp1252.
        const Text c = utf8ToCp1252(value);
        if (c.length() != 1)
            return false;
        run.post(WM_CHAR, uintptr_t(static_cast<unsigned char>(c.first())));
    } else if ((a == "--key" || a == "--hold") && hasValue) {
        std::vector<int> held;
        const std::string name = withModifiers(run, value, held);
        int vk = 0;
        char typed = 0;
        // The modifiers are already down here, so each failing way out has to release them first.
        if (!keyCode(name, vk, typed)) {
            releaseModifiers(run, held);
            return false;
        }
        int32_t ms = 0;
        // The duration of `--hold` is checked before the main key goes down, so a bad value never
        // leaves that key pressed.
        if (a == "--hold" && (i + 2 >= args.size() || parseInt(args[i + 2].c_str(), ms) != ParseOk || ms < 0)) {
            releaseModifiers(run, held);
            return false;
        }
        run.fake.setKeyDown(vk, true);
        run.post(WM_KEYDOWN, uintptr_t(vk));
        if (typed != 0 && a == "--key")
            run.post(WM_CHAR, uintptr_t(static_cast<unsigned char>(typed)));
        // For `--key` ms is still 0 and the loop does not run. `--hold Up 100` renders five frames
        // with the key down; the caller's frame follows after the release.
        for (int64_t end = run.now + int64_t(ms) * 1000; run.now < end;)
            run.frame();
        run.fake.setKeyDown(vk, false);
        run.post(WM_KEYUP, uintptr_t(vk));
        releaseModifiers(run, held);
        // `--hold` has two values: this step and the common one below together pass three
        // arguments.
        if (a == "--hold")
            ++i;
    } else if ((a == "--click" || a == "--rclick" || a == "--mclick") && hasValue && parsePair(value, x, y)) {
        const int button = a == "--click" ? 0 : (a == "--rclick" ? 1 : 2);
        // Fetched once, so that press and release reach the same window even if the frame between
        // them changes the canvas.
        const WindowHandle w = run.canvasWindow();
        run.fake.mouseMove(w, x, y);
        run.fake.mouseButton(w, button, true, x, y);
        run.frame();
        run.fake.mouseButton(w, button, false, x, y);
        run.pump();
    } else if (a == "--drag" && hasValue && parsePair(value, x, y)) {
        const WindowHandle w = run.canvasWindow();
        // The value is an offset from the centre of the client area, not a target. With 800 by
        // 600, `--drag 50,-20` presses at 400,300 and releases at 450,280, with a frame rendered
        // at each of the two points.
        const int x0 = int(run.viewer() ? run.viewer()->clientWidth / 2 : 0);
        const int y0 = int(run.viewer() ? run.viewer()->clientHeight / 2 : 0);
        run.fake.mouseMove(w, x0, y0);
        run.fake.mouseButton(w, 0, true, x0, y0);
        run.frame();
        run.fake.mouseMove(w, x0 + x, y0 + y);
        run.frame();
        run.fake.mouseButton(w, 0, false, x0 + x, y0 + y);
        run.pump();
    } else if (a == "--wheel" && hasValue && parseInt(value.c_str(), n) == ParseOk) {
        // 120 is one notch of a Windows wheel, so `--wheel 2` sends 240.
        run.fake.mouseWheel(run.canvasWindow(), n * 120);
        run.pump();
    } else if (a == "--settle") {
        // Camera moves, flight moves and script waits are tasks of the frame clock.
        for (int k = 0; k < 3000; ++k) {
            // The wait is bounded at 3000 frames, 60 seconds on the run's clock, so a task that
            // never finishes cannot hang the run. It also ends when there is no viewer or no input
            // device.
            MapViewer* v = run.viewer();
            CanvasInputDevices* d = v ? CanvasInputDevices::of(v->input.get()) : nullptr;
            if (!d || (!d->clock.hasTask(1) && !d->clock.hasTask(2) && !d->clock.hasTask(3)))
                break;
            run.frame();
        }
        // This action has no value, so it moves on by one and returns before the common step of
        // two.
        ++i;
        return true;
    } else {
        return false;
    }
    i += 2; // the action and its value
    return true;
}

void printView(std::string& out, MapViewer& v, FakePlatform& fake)
{
    const auto t = [](const Text& text) { return escapeForCheck(text); };
    out += "=== view\n";
    Text title;
    v.titleText(title);
    out += "Titel: " + t(title) + "\n";
    out += "Markiert: " + (v.marked ? escapeForCheck(Text(v.marked->displayName())) : std::string("-")) + "\n";
    out += std::string("Info: ") + (v.infoDisplayShown ? "an" : "aus") + "\n";
    out += "Caption: " + (v.captionShown && v.caption ? t(v.caption->text()) : std::string("-")) + "\n";
    out += "Phasencaption: " + (v.phaseCaptionShown ? t(v.phaseCaptionText) : std::string("-")) + "\n";
    for (const Text& d : v.distanceTexts)
        out += "Abstand: " + t(d) + "\n";
    out += "Textdisplay: " + (v.textDisplayShown ? t(v.textDisplayTitle) : std::string("-")) + "\n";
    const MapDocument& m = v.map();
    // Phases are stored from 0 and shown from 1; a map with a phase count of 0 is shown as having
    // one, giving `1 von 1`.
    out += "Stufen: Detail " + std::to_string(v.detailLevel) + ", Szenerie " + std::to_string(v.sceneryLevel) +
           ", Beschriftung " + number(v.labelLevel) + ", Linien " + number(v.lineBrightness) + ", Volumen " +
           number(v.volumeBrightness) + ", Sternskala " + number(v.starScale) + ", Phase " +
           std::to_string(v.phase + 1) + " von " + std::to_string(std::max(m.phases, 1)) + "\n";
    out += std::string("Flug: ") + (v.flightMode ? "an" : "aus") + ", Tempo " + number(v.flightSpeed) +
           ", Autopilot " + (v.autopilot ? "an" : "aus") + "\n";
    out += "Skript: -\n";
    out += "Kamera: Auge " + vec(v.eye) + " Ziel " + vec(v.target) + "\n";
    out += "Einstellungen:";
    for (int k = 0; k < BoolSettingCount; ++k)
        out += std::string(" ") + BoolKeys[k].name + "=" + (v.viewerSettings.getBool(k) ? "1" : "0");
    out += "\n";
    // Keyed by id, so the numbers come out ascending whatever the menu order, and an id used twice
    // shows the state of its last entry. Entries with id 0 or an empty label are left out.
    std::map<uint32_t, uint32_t> items;
    for (const MenuTop& top : v.menu.tops)
        for (const MenuItem& item : top.items)
            if (item.id != 0 && !item.label.isEmpty())
                items[item.id] = item.state;
    out += "Men\xC3\xBC:";
    for (const auto& [id, state] : items) {
        out += " " + std::to_string(id);
        // One item can carry both marks: id 101, greyed and checked, prints as `101-*`.
        if ((state & MF_GRAYED) == MF_GRAYED)
            out += "-";
        if (state & MF_CHECKED)
            out += "*";
    }
    out += "\n";
    for (const RecordedMessageBox& box : fake.messageBoxes)
        out += "Meldung: " + t(box.title) + ": " + t(box.text) + "\n";
}

// Reads the options, loads the map, builds the services over the fakes, plays the actions and
// prints the state. Loading comes first, so a file that yields no map ends with the loader's
// messages and exit code 1 before a window exists.
CheckOutput runViewVerb(const std::vector<std::string>& args)
{
    std::string file, install;
    int width = 800, height = 600;
    bool scene = false;
    // Without any action this stays at the end, so the action loop does nothing and the state
    // after the first frame is printed.
    size_t firstAction = args.size();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--install" && i + 1 < args.size()) {
            install = args[++i];
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!parsePair(args[++i], width, height) || width < 1 || height < 1)
                return usageError();
        } else if (args[i] == "--scene") {
            scene = true;
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            // The first argument that fits no option starts the actions, and the rest is left to
            // apply(). `--scene` therefore has to stand before them; later it is an unknown
            // action.
            firstAction = i;
            break;
        }
    }
    if (file.empty())
        return usageError();
    std::filesystem::path absoluteFile;
    CheckOutput failure;
    if (!enterInstallFolder(file, install, absoluteFile, failure))
        return failure;

    FakePlatform fake;
    DocumentLoad load = loadDocumentFile(utf8ToCp1252(absoluteFile.string()), globalSettings());
    CheckOutput out;
    out.text = cp1252ToUtf8(std::string_view(load.messages.c_str(), size_t(load.messages.length())));
    if (load.outcome != DocumentOutcome::MapLoaded) {
        out.exitCode = 1;
        return out;
    }

    // The program's services over the fakes.
    int64_t now = 0;
    ServiceDrivers drivers;
    drivers.direct3D = []() -> std::unique_ptr<Direct3D> { return std::make_unique<FakeDirect3D>(); };
    drivers.textureFiles = std::make_unique<FakeTextureFiles>();
    drivers.fonts = std::make_unique<FakeFontService>();
    drivers.sound = std::make_unique<FakeSoundService>();
    // Each counter made here shares the one time variable, which is declared outside the block
    // below and so outlives the services.
    drivers.frameCounters = [&now]() -> std::unique_ptr<FrameCounter> { return std::make_unique<StepCounter>(now); };
    drivers.fatalError = [](const char*) {};
    // Sleeping returns at once, because the run's time moves only in Run::frame.
    drivers.sleeper = [](int) {};
    // Declared outside the block because it is read after the services are gone.
    std::string actionError;
    {
        Services services(std::move(drivers));
        // The built-in images, drawn as at start-up.
        seedRandom(1);
        services.shell.prepareBuiltinImages();
        ToplevelWindow* window = ToplevelWindow::open(services.shell, false, false, EmptyText);
        if (window == nullptr)
            return {out.text + "Fenster kann nicht ge\xC3\xB6" "ffnet werden\n", 1};
        // Sized, and the messages of that delivered, before the document is shown, so showDocument
        // meets a window of the requested size.
        fake.moveWindow(window->window, 0, 0, width, height);
        Run run{fake, *window, now};
        run.pump();
        window->showDocument(load);
        if (window->canvas)
            window->canvas->showMapCaption();
        run.frame();
        // The loop header has no step because apply() moves i itself.
        for (size_t i = firstAction; i < args.size();) {
            if (!apply(run, args, i)) {
                actionError = args[i];
                break;
            }
            run.frame();
        }
        // Fetched again after the actions; without a viewer neither section is printed.
        MapViewer* v = run.viewer();
        if (actionError.empty() && v != nullptr) {
            startLine(out.text);
            printView(out.text, *v, fake);
            if (scene) {
                out.text += "=== scene\n";
                for (const DrawnObject& d : v->drawnObjects)
                    out.text += escapeForCheck(Text(d.object->displayName())) + "\t" + std::to_string(d.x) + "," +
                                std::to_string(d.y) + "\t" + std::to_string(d.pixelRadius) + "\n";
            }
        }
        // The canvas goes before the window classes are shut down, and all of this happens while
        // the services still live; they end with the block.
        window->canvas.reset();
        ToplevelWindow::windowClass().shutdown();
        D3DCanvas::windowClass().shutdown();
    }
    // An action that is not understood replaces the whole output, including the loader's messages,
    // and gives exit code 2.
    if (!actionError.empty())
        return {"unbekannte Aktion: " + actionError + "\n", 2};
    return out;
}

} // namespace

ASTRAVA_CHECK_VERB("view", "DATEI [--install ORDNER] [--size B,H] [--scene] AKTION...", runViewVerb);
