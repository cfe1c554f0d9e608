// The machine directory: the emulated PC's lasting state on the host.
//   DIR/C/        drive C:
//   DIR/chip      the chip's registers now, one XX=YY line per register that is not 0
//   DIR/power-on  the registers a power cycle restores (written when a chip is installed)
//   DIR/lock      held for the whole of a run, so runs on one machine take turns
#pragma once

#include <optional>
#include <string>

#include "pc/host_files.h"
#include "pc/machine.h"
#include "pc/register_image.h"

namespace pc {

// $XDG_STATE_HOME/vrateset, else ~/.local/state/vrateset; "" when neither can be found.
std::string default_machine_dir();

class MachineDir {
public:
    MachineDir() = default;
    MachineDir(const MachineDir&) = delete;
    MachineDir& operator=(const MachineDir&) = delete;
    ~MachineDir();

    // Creates the machine on first use, takes the lock, installs `new_chip` when given, and
    // loads the machine's state into `machine`. False with `error` set when the directory is
    // unusable or its files are corrupt; nothing is changed then.
    bool open(const std::string& path, const std::optional<RegisterImage>& new_chip, Machine& machine,
              std::string& error);

    // Reads DIR/chip again (after another process of this run wrote it).
    bool reload(Machine& machine, std::string& error);

    // Writes DIR/chip when the chip's registers differ from what was loaded or last saved.
    bool save(const Machine& machine, std::string& error);

    const std::string& path() const { return path_; }
    std::string chip_file() const { return path_ + "/chip"; }
    std::string power_on_file() const { return path_ + "/power-on"; }
    std::string drive_folder() const { return path_ + "/C"; }

private:
    std::string path_;
    int lock_fd_ = -1;
    RegisterImage saved_{};

    bool lock(std::string& error);
    // Writes the chip's files; a new machine also gets its drive C: with a start-up file.
    bool install_chip(const RegisterImage& chip, bool new_machine, std::string& error);
    bool load_image(const std::string& file, RegisterImage& image, std::string& error) const;
};

}  // namespace pc
