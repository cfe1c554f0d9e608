// The person at the emulated PC, through an SDL2 window: the 640x480 picture scaled by a whole
// factor, the mouse cursor, clicks and keys, and the speaker as a square wave.
#pragma once

#include <SDL2/SDL.h>

#include <chrono>

#include "pc/front_end.h"

namespace host {

class WindowFrontEnd : public pc::FrontEnd {
public:
    WindowFrontEnd() = default;
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    void idle(pc::Machine& machine) override;
    uint32_t time_of_day(pc::Machine& machine) override;
    void mode_set(pc::Machine& machine) override;
    void program_ending() override { ending_ = true; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    int audio_rate_ = 0;
    bool audio_tried_ = false;
    int scale_ = 1;
    size_t tones_played_ = 0;
    uint64_t shown_changes_ = ~uint64_t(0);
    int shown_cursor_x_ = -1, shown_cursor_y_ = -1;
    bool shown_cursor_ = false;
    std::chrono::steady_clock::time_point last_frame_{};
    bool ending_ = false;   // an ending of ours, not the window system's

    void open(pc::Machine& machine);
    void handle_events(pc::Machine& machine);
    void handle_event(pc::Machine& machine, const SDL_Event& event);
    void present(pc::Machine& machine, bool force);
    void open_audio();
    void play_tones(pc::Machine& machine);
    [[noreturn]] void fail(const char* what);
};

}  // namespace host
