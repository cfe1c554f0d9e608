// The person at the emulated PC, through an SDL2 window: the mode's picture scaled to fit (by a
// whole factor where it can be), the mouse cursor, clicks and keys, the speaker as a square
// wave. The window's time is real time: the machine's bus time held to the host's clock (ahead
// of it the machine waits; whenever the program waits for input it catches up with it), so a
// second lasts a second, yet a busy host cannot make the program miss a retrace or a timer
// count that the old machine would not have missed.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <string>

#include "pc/front_end.h"

namespace host {

class WindowFrontEnd : public pc::FrontEnd {
public:
    explicit WindowFrontEnd(std::string title) : title_(std::move(title)) {}
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void idle(pc::Machine& machine) override;
    uint32_t time_of_day(pc::Machine& machine) override;
    void mode_set(pc::Machine& machine) override;
    uint64_t now_ns(pc::Machine& machine) override;
    void program_ending() override { ending_ = true; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int audio_rate_ = 0;
    bool audio_tried_ = false;
    std::string title_;
    double scale_ = 1;
    int width_ = 0, height_ = 0;   // the mode's picture
    std::chrono::steady_clock::time_point started_{};   // the host's clock when the window opened
    uint64_t bus_at_start_ns_ = 0;                       // the machine's then
    size_t tones_played_ = 0;
    uint64_t shown_changes_ = ~uint64_t(0);
    int shown_cursor_x_ = -1, shown_cursor_y_ = -1;
    bool shown_cursor_ = false;
    std::chrono::steady_clock::time_point last_frame_{};
    bool ending_ = false;   // an ending of ours, not the window system's

    void open(pc::Machine& machine);
    void fit(pc::Machine& machine);
    void handle_events(pc::Machine& machine);
    void handle_event(pc::Machine& machine, const SDL_Event& event);
    void present(pc::Machine& machine, bool force);
    uint64_t real_elapsed_ns() const;
    void catch_up_with_the_clock(pc::Machine& machine);
    void open_audio();
    void play_tones(pc::Machine& machine);
    [[noreturn]] void fail(const char* what);
};

}  // namespace host
