#include "PageInspector.h"

#include "app/Application.h"
#include "app/EngineServices.h"
#include "core/Scene.h"
#include "input/TouchControls.h"
#include "ui/Text.h"
#include "ui/UiPlacement.h"
#include "ui/UiSystem.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lj {

namespace {

Application* s_app = nullptr;
// The figures since the page last read them.
int s_frames = 0;
double s_workMs = 0.0;
double s_longestMs = 0.0;

// JSON strings for what the game shows: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& inText) {
    std::string out = "\"";
    for (const char c : inText) {
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", c);
        else if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

void InstallPageInspector(Application& inApp) { s_app = &inApp; }

void CountFrameWork(double inMilliseconds) {
    ++s_frames;
    s_workMs += inMilliseconds;
    s_longestMs = std::max(s_longestMs, inMilliseconds);
}

// What the page learns of the shown object named inName (the first one shown when several share
// the name): {"shown":true,"x":..,"y":..,"text":".."} with the centre of its rectangle in drawable
// pixels from the top left, and the first text on it or under it; {"shown":false} when none is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ledgejet_inspect(const char* inName) {
    static std::string answer;
    answer = "{\"shown\":false}";
    if (s_app == nullptr || inName == nullptr) return answer.c_str();
    std::vector<SceneObject*> found;
    s_app->GetScene().FindAll(inName, found);
    const auto shown = std::find_if(found.begin(), found.end(), [](SceneObject* o) { return o->IsActiveInScene(); });
    if (shown == found.end()) return answer.c_str();
    const UiSystem& ui = s_app->Services().Ui();
    const Vec2 centre = UiPlacement::Of(**shown, ui.ScreenSize()).ScreenRect().Center();
    const Text* text = (*shown)->GetComponentInChildren<Text>();
    answer = fmt::format(
        R"({{"shown":true,"x":{:.1f},"y":{:.1f},"screenWidth":{:.0f},"screenHeight":{:.0f},"text":{}}})", centre.x,
        centre.y, ui.ScreenSize().x, ui.ScreenSize().y, Quoted(text != nullptr ? text->GetText() : std::string()));
    return answer.c_str();
}

// {"away":..,"gameTime":..,"vertical":..}: whether the game is paused for the player being away,
// its clock in seconds, and what the stick's forward axis reads.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ledgejet_state() {
    static std::string answer;
    if (s_app == nullptr) return "{}";
    answer = fmt::format(R"({{"away":{},"gameTime":{:.3f},"vertical":{:.3f}}})", s_app->IsAway(),
                         s_app->GetScene().Time().time, s_app->Services().Input().GetAxis("Vertical"));
    return answer.c_str();
}

// "frames mean-ms longest-ms" of the game's own work per frame since the last call, then starts over.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ledgejet_frame_work() {
    static std::string answer;
    answer = fmt::format("{} {:.2f} {:.2f}", s_frames, s_frames > 0 ? s_workMs / s_frames : 0.0, s_longestMs);
    s_frames = 0;
    s_workMs = 0.0;
    s_longestMs = 0.0;
    return answer.c_str();
}

} // namespace lj
