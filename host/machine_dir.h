// The machine directory: the emulated PC's lasting state on the host.
//   DIR/C/        drive C:
//   DIR/chip      the chip's registers now, one XX=YY line per register that is not 0
//   DIR/power-on  the registers a power cycle restores (written when a chip is installed)
//   DIR/lock      held for the whole of a run, so runs on one machine take turns
#pragma once

#include <optional>
#include <string>

#include "pc/machine.h"
#include "pc/register_image.h"

namespace host {

// $XDG_STATE_HOME/vrateset, else ~/.local/state/vrateset; "" when neither can be found.
std::string default_machine_dir();

class MachineDir {
public:
    MachineDir() = default;
    MachineDir(const MachineDir&) = delete;
    MachineDir& operator=(const MachineDir&) = delete;
    ~MachineDir();

    // Opens the machine at `path`, which must be new (it is created), empty or already a
    // machine: takes the lock (saying once when another run holds it), installs `new_chip` when
    // given, and loads the machine's state into `machine`. False with `error` set when the
    // directory is no machine, its files are not regular files or are corrupt, or its state
    // could not be kept; nothing is changed then.
    bool open(const std::string& path, const std::optional<pc::RegisterImage>& new_chip, pc::Machine& machine,
              std::string& error);

    // Reads DIR/chip again (after another process of this run wrote it).
    bool reload(pc::Machine& machine, std::string& error);

    // Writes DIR/chip when the chip's registers differ from what was loaded or last saved.
    bool save(const pc::Machine& machine, std::string& error);

    const std::string& path() const { return path_; }
    std::string chip_file() const { return path_ + "/chip"; }
    std::string power_on_file() const { return path_ + "/power-on"; }
    std::string drive_folder() const { return path_ + "/C"; }

private:
    std::string path_;
    int lock_fd_ = -1;
    pc::RegisterImage saved_{};

    bool lock(std::string& error);
    bool check_writable(std::string& error) const;
    // Writes the chip's files; a new machine also gets its drive C: with a start-up file.
    bool install_chip(const pc::RegisterImage& chip, bool new_machine, std::string& error);
    bool load_image(const std::string& file, pc::RegisterImage& image, std::string& error) const;
    void start_in_text_mode(pc::Machine& machine);
};

}  // namespace host
