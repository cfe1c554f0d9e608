#include "host/window.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "pc/machine.h"
#include "host/messages.h"
#include "host/picture.h"
#include "host/exit_codes.h"
#include "pc_facts/services.h"

namespace host {

namespace {

const auto FRAME_TIME = std::chrono::milliseconds(16);
const int IDLE_WAIT_MS = 20;   // longest rest of a poll that found nothing; an event ends it
const uint64_t PACE_SLACK_NS = 1000000;   // how far the machine's time may run ahead of the clock

// The classic arrow pointer: 'X' black outline, '.' white inside.
const char* const CURSOR[] = {
    "X",          "XX",         "X.X",        "X..X",       "X...X",      "X....X",     "X.....X",
    "X......X",   "X.......X",  "X........X", "X.....XXXXX", "X..X..X",   "X.X X..X",   "XX  X..X",
    "X    X..X",  "     X..X",  "      XX",
};

// The display is gone: one line, and the process ends at once without writing anything.
// The ordinary exit would run the window libraries' own exit handlers, which can wait for ever
// on the dead connection or on their threads.
[[noreturn]] void end_for_lost_display()
{
    fail_at_once("the connection to the display was lost; nothing was written", EXIT_WINDOW_CLOSED);
}

int connection_lost(Display*)
{
    end_for_lost_display();
}

// A request on a window that is gone: it was closed under the program (destroyed by the window
// system or another client). One line instead of Xlib's report, and the run ends.
int request_failed(Display*, XErrorEvent* error)
{
    char message[160];
    if (error->error_code == BadWindow || error->error_code == BadDrawable)   // the window, or drawing on it
        std::snprintf(message, sizeof message, "the window was closed; nothing was written");
    else
        std::snprintf(message, sizeof message, "the display refused a request (X error %d); nothing was written",
                      error->error_code);
    fail_at_once(message, EXIT_WINDOW_CLOSED);
}

// ALSA's own reports (some eight lines when there is no sound card) are not ours to show: the
// program says once that the speaker is silent.
void silent_sound_library(const char*, int, const char*, int, const char*, ...) {}

void quiet_sound_library()
{
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);   // the one SDL loads too
    auto set_handler = library != nullptr
                           ? reinterpret_cast<int (*)(ErrorHandler)>(dlsym(library, "snd_lib_error_set_handler"))
                           : nullptr;
    if (set_handler != nullptr)
        set_handler(silent_sound_library);
}

// The video driver for the display named in the environment; never an off-screen stand-in,
// which would show the program to nobody and wait for ever.
const char* display_driver()
{
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && *x != '\0' ? "x11" : "wayland";
}

}  // namespace

// Runs as the process ends. The window goes with the process, so nothing is torn down here:
// after a lost display connection (the window system then ends the process itself) a
// tear-down would wait on the dead connection for ever.
WindowFrontEnd::~WindowFrontEnd()
{
    if (window_ != nullptr && !ending_)
        end_for_lost_display();
}

void WindowFrontEnd::fail(const char* what)
{
    ending_ = true;
    host::fail(std::string(what) + ": " + SDL_GetError());
}

void WindowFrontEnd::open(pc::Machine& machine)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, display_driver());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string where = std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0'
                                ? "DISPLAY=" + excerpt(std::getenv("DISPLAY"))
                                : "WAYLAND_DISPLAY=" + excerpt(std::getenv("WAYLAND_DISPLAY"));
        ending_ = true;
        host::fail("cannot open a window on " + where + " (" + SDL_GetError() +
                   "); nothing was written. Run it headless instead: vrateset --headless --events=SCRIPT (see --help)");
    }
    XSetIOErrorHandler(connection_lost);
    XSetErrorHandler(request_failed);
    // A write to a connection the display has dropped then fails with EPIPE and reaches the
    // handler above, instead of SIGPIPE ending the process before it can say why.
    std::signal(SIGPIPE, SIG_IGN);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                               SCREEN_HEIGHT, 0);
    if (window_ == nullptr)
        fail("cannot open the window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr)
        fail("cannot draw in the window");
    SDL_ShowCursor(SDL_DISABLE);   // the emulated mouse driver's cursor is drawn instead
    started_ = std::chrono::steady_clock::now();
    bus_at_start_ns_ = machine.bus_ps / 1000;
    fit(machine);

    tones_played_ = machine.speaker.tones.size();
}

// The window for the mode: the picture at the largest whole scale that fits the display, or
// scaled down when even the mode itself does not; its title names the mode and its refresh.
void WindowFrontEnd::fit(pc::Machine& machine)
{
    const pc::Vga& vga = machine.vga;
    width_ = vga.graphics ? vga.mode.width : SCREEN_WIDTH;
    height_ = vga.graphics ? vga.mode.height : SCREEN_HEIGHT;
    SDL_Rect usable{0, 0, 1280, 960};
    SDL_GetDisplayUsableBounds(0, &usable);
    double room_w = usable.w * 0.9, room_h = usable.h * 0.9;
    scale_ = std::min(room_w / width_, room_h / height_);
    scale_ = scale_ >= 1 ? std::floor(scale_) : scale_;
    SDL_SetWindowSize(window_, std::max(1, int(width_ * scale_)), std::max(1, int(height_ * scale_)));
    char title[128];
    pc::Machine::VideoSignal signal = machine.video_signal();
    if (vga.graphics)
        std::snprintf(title, sizeof title, "%s: %dx%d, %d colours, %.1f Hz%s, %.1f kHz", title_.c_str(), width_,
                      height_, vga.mode.bits == 8 ? 256 : 16, signal.hz, vga.interlaced ? " interlaced" : "",
                      signal.khz);
    else
        std::snprintf(title, sizeof title, "%s: text, %.1f Hz, %.1f kHz", title_.c_str(), signal.hz, signal.khz);
    SDL_SetWindowTitle(window_, title);
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_ == nullptr)
        fail("cannot draw in the window");
}

void WindowFrontEnd::mode_set(pc::Machine& machine)
{
    if (window_ == nullptr && machine.vga.graphics)
        open(machine);
    else if (window_ != nullptr)
        fit(machine);
    if (window_ != nullptr)
        present(machine, true);
}

uint64_t WindowFrontEnd::real_elapsed_ns() const
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started_).count());
}

uint64_t WindowFrontEnd::now_ns(pc::Machine& machine)
{
    uint64_t bus_ns = machine.bus_ps / 1000;
    if (window_ == nullptr)
        return bus_ns;
    // Ahead of the host's clock the machine waits, showing its picture meanwhile.
    uint64_t machine_elapsed = bus_ns - bus_at_start_ns_;
    if (machine_elapsed > real_elapsed_ns() + PACE_SLACK_NS) {
        present(machine, false);
        uint64_t real = real_elapsed_ns();
        if (machine_elapsed > real)
            std::this_thread::sleep_for(std::chrono::nanoseconds(machine_elapsed - real));
    }
    return bus_ns;
}

void WindowFrontEnd::catch_up_with_the_clock(pc::Machine& machine)
{
    uint64_t machine_elapsed = machine.bus_ps / 1000 - bus_at_start_ns_;
    uint64_t real = real_elapsed_ns();
    if (real > machine_elapsed)
        machine.bus_ps += (real - machine_elapsed) * 1000;
}

void WindowFrontEnd::handle_events(pc::Machine& machine)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle_event(machine, event);
}

void WindowFrontEnd::handle_event(pc::Machine& machine, const SDL_Event& event)
{
    {
        switch (event.type) {
        case SDL_QUIT:
            ending_ = true;
            host::fail("the window was closed; nothing was written", EXIT_WINDOW_CLOSED);
        case SDL_MOUSEMOTION:
            machine.mouse.move_to(int(event.motion.x / scale_), int(event.motion.y / scale_));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                machine.mouse.press_left(int(event.button.x / scale_), int(event.button.y / scale_));
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE)
                machine.keyboard.press(KEY_ESCAPE);
            else if (key == SDLK_RETURN)
                machine.keyboard.press(KEY_ENTER);
            else if (key == SDLK_BACKSPACE)
                machine.keyboard.press(8);
            else if (key == SDLK_c && (event.key.keysym.mod & KMOD_CTRL) != 0)
                machine.keyboard.press(KEY_CTRL_C);   // no text input comes for it
            break;
        }
        case SDL_TEXTINPUT:
            for (const char* c = event.text.text; *c != '\0'; ++c)
                if (static_cast<unsigned char>(*c) < 0x80)
                    machine.keyboard.press(*c);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                present(machine, true);
            break;
        default:
            break;
        }
    }
}

void WindowFrontEnd::present(pc::Machine& machine, bool force)
{
    auto now = std::chrono::steady_clock::now();
    bool cursor = machine.mouse.cursor_shown() && machine.video_bios.display_on && machine.vga.graphics &&
                  machine.monitor_takes_signal();
    bool changed = machine.vga.changes != shown_changes_ || cursor != shown_cursor_ ||
                   (cursor && (machine.mouse.x() != shown_cursor_x_ || machine.mouse.y() != shown_cursor_y_));
    if (!force && (!changed || now - last_frame_ < FRAME_TIME))
        return;
    Picture picture = take_picture(machine);
    if (picture.width != width_ || picture.height != height_)
        return;   // a mode set is on its way here
    void* pixels;
    int pitch;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        fail("cannot draw in the window");
    for (int y = 0; y < picture.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < picture.width; ++x) {
            pc::Rgb c = picture.palette[picture.at(x, y)];
            row[x] = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
    }
    if (cursor) {
        for (int dy = 0; dy < int(sizeof CURSOR / sizeof CURSOR[0]); ++dy) {
            int y = machine.mouse.y() + dy;
            if (y >= picture.height)
                break;
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
            for (int dx = 0; CURSOR[dy][dx] != '\0'; ++dx) {
                int x = machine.mouse.x() + dx;
                if (x >= picture.width || CURSOR[dy][dx] == ' ')
                    continue;
                row[x] = CURSOR[dy][dx] == 'X' ? 0x000000 : 0xFFFFFF;
            }
        }
    }
    SDL_UnlockTexture(texture_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shown_changes_ = machine.vga.changes;
    shown_cursor_ = cursor;
    shown_cursor_x_ = machine.mouse.x();
    shown_cursor_y_ = machine.mouse.y();
    last_frame_ = now;
}

void WindowFrontEnd::open_audio()
{
    audio_tried_ = true;
    // Opened at the first tone. Without sound the program still works: a failure is only
    // reported.
    quiet_sound_library();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ != 0) {
            audio_rate_ = have.freq;
            SDL_PauseAudioDevice(audio_, 0);
        }
    }
    if (audio_ == 0)
        warn(std::string("the speaker is silent: no sound device answers (") + SDL_GetError() + ")");
}

void WindowFrontEnd::play_tones(pc::Machine& machine)
{
    auto& tones = machine.speaker.tones;
    if (tones_played_ < tones.size() && !audio_tried_)
        open_audio();
    for (; tones_played_ < tones.size(); ++tones_played_) {
        if (audio_ == 0)
            continue;
        const pc::Tone& tone = tones[tones_played_];
        size_t samples = size_t(double(tone.length_us) * audio_rate_ / 1e6);
        double half_period = audio_rate_ / tone.frequency_hz / 2;
        std::vector<int16_t> wave(samples);
        for (size_t i = 0; i < samples; ++i)
            wave[i] = (long(double(i) / half_period) % 2 == 0) ? 6000 : -6000;
        SDL_QueueAudio(audio_, wave.data(), uint32_t(wave.size() * sizeof(int16_t)));
    }
}

void WindowFrontEnd::idle(pc::Machine& machine)
{
    if (window_ == nullptr)
        return;
    play_tones(machine);
    present(machine, false);
    // The program polls without pause; with nothing to hand it, the host waits for the
    // window's next event, or a frame's time at most.
    SDL_Event event;
    if (!machine.input_pending() && SDL_WaitEventTimeout(&event, IDLE_WAIT_MS))
        handle_event(machine, event);
    handle_events(machine);
    catch_up_with_the_clock(machine);
}

uint32_t WindowFrontEnd::time_of_day(pc::Machine& machine)
{
    if (window_ != nullptr) {   // a pause keeps the window alive without spinning
        handle_events(machine);
        present(machine, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        catch_up_with_the_clock(machine);
    }
    return static_cast<uint32_t>(std::time(nullptr));
}

}  // namespace host

// The module's entry point (see window_loader.h). The front end lives until the process ends;
// its destructor runs then.
extern "C" pc::FrontEnd* vrateset_make_window_front_end(const char* title)
{
    static host::WindowFrontEnd front_end(title);
    return &front_end;
}
